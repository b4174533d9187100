// Units of work, the measure of what a yearly step did that a run's budget counts. The steps count
// their work by kind, and each kind weighs the units it was measured to cost, so that work of every
// kind reaches the budget after about the same time; a unit is about a nanosecond of the machine
// the weights were measured on (README, Performance). A count, never a clock: where a run stops
// does not depend on the machine. The kinds:
// - step: a unit (well, mine) stepped or moved, a list entry written or read, an addition of
//   repeatedsum, a comparison of a sort (n times one more than the bits of n for a sort of n);
// - wellpoint: a well's curve evaluated (its production in a year, or its life);
// - minepoint: a mine's curve evaluated (its production in a year, or its life), a cheaper curve;
// - minecarried: a mine carried from last year's list into this year's by the depletion, its
//   record (80 bytes, two and a half a well's) read and written again: on a long list the cost is
//   the memory traffic, which a step of a well (32 bytes) measures at 7 units;
// - call: a call of a field's or a deposit's step beyond what it counts: taking its state in and
//   handing it back, setting the call up;
// - fieldvisit: a field visited by its set's step, created or rescaled, or the set's call itself.
// The run adds its own: a record's turn in a pass, and the cells and files of its outputs
// (runs/runlimits.h, runs/outputcharge.h).
#pragma once

#include <bit>
#include <cstddef>

namespace supplysim {

enum class workkind { step, wellpoint, minepoint, minecarried, call, fieldvisit };

// The units a piece of work of each kind weighs.
constexpr long long unitsper(workkind kind)
{
    switch (kind) {
    case workkind::step:
        return 7;
    case workkind::wellpoint:
        return 50;
    case workkind::minepoint:
        return 5;
    case workkind::minecarried:
        return 17;
    case workkind::call:
        return 290;
    case workkind::fieldvisit:
        return 160;
    }
    return 1;
}

// The units of `count` pieces of work of `kind`.
constexpr long long workof(workkind kind, long long count)
{
    return count * unitsper(kind);
}

// The work of sorting (or choosing among) n units: n times one more than the bits of n steps.
inline long long sortunits(std::size_t n)
{
    return workof(workkind::step, static_cast<long long>(n) * (1 + static_cast<long long>(std::bit_width(n))));
}

}  // namespace supplysim
