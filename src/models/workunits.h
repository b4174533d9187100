// Units of work, the measure of what a yearly step did that a run's budget counts: one unit for a
// curve point evaluated or traced, for a unit (well, mine) stepped or moved, for a list entry
// written; a sort of n units counts n times the bits of n; a call of a step counts `stepunits`.
// A count, never a clock, so that where a run stops does not depend on the machine.
#pragma once

#include <bit>
#include <cstddef>

namespace supplysim {

// The units of one call of a field's or a deposit's step beyond what it counts: taking its state
// in and handing it back, setting the call up. About what tracing a few dozen curve points costs.
constexpr long long stepunits = 16;

// The units of sorting (or choosing among) n units.
inline long long sortunits(std::size_t n)
{
    return static_cast<long long>(n) * (1 + static_cast<long long>(std::bit_width(n)));
}

}  // namespace supplysim
