// Units of work, the measure of what a yearly step did that a run's budget counts: one unit for a
// curve point evaluated or traced, for a unit (well, mine) stepped or moved, for a list entry
// written; a sort of n units counts n times the bits of n. A count, never a clock, so that where a
// run stops does not depend on the machine.
#pragma once

#include <bit>
#include <cstddef>

namespace supplysim {

// The units of sorting (or choosing among) n units.
inline long long sortunits(std::size_t n)
{
    return static_cast<long long>(n) * (1 + static_cast<long long>(std::bit_width(n)));
}

}  // namespace supplysim
