// The disruptions of a field or a deposit as the input records carry them and both yearly steps
// apply them: the record of one disruption, the disruption in force, the year's turn at the start
// of the bookkeeping (the one in force ends, new ones start) and the factor a disruption has
// reached in a year. Below the models and the runs: it includes nothing of either.
#pragma once

#include <cstddef>
#include <vector>

#include "models/wholenumbers.h"

namespace supplysim {

// One disruption of a resource set or deposit: the factor moves linearly from startfactor at
// startyear to endfactor at endyear.
struct disr {
    double startyear = 0.0;
    double endyear = 0.0;
    double startfactor = 0.0;
    double endfactor = 0.0;
};

// The disruption at the 1-based position `disruptionindex` (truncated), or nullptr where the list
// does not reach it.
inline const disr* disruptionat(const std::vector<disr>& disruptions, double disruptionindex)
{
    std::size_t index = 0;
    return wholeindex(disruptionindex - 1, disruptions.size(), index) ? &disruptions[index] : nullptr;
}

// The disruption in force of a field or deposit state (see below), or nullptr when none is or
// the list does not reach its position.
template <typename State>
const disr* disruptioninforce(const State& state, const std::vector<disr>& disruptions)
{
    return state.indisruption ? disruptionat(disruptions, state.disruptionindex) : nullptr;
}

// The year's turn of the disruptions of a field (State `wellpainful`, in its disruption year) or
// of a deposit (`painful`, in its deposit year), which carry the disruption members under the
// same names: `indisruptionprev` keeps `indisruption`; the disruption in force ends in the year
// after its end year; then every disruption that starts in `year` comes into force, in list order
// so that the last of them wins, with `target` (the unit target as it stands) recorded as the
// target at its start. Returns the 1-based position of the disruption that came into force, 0
// when none did.
template <typename State>
std::size_t turndisruptions(State& state, const std::vector<disr>& disruptions, double year, double target)
{
    state.indisruptionprev = state.indisruption;
    if (state.indisruption) {
        const disr* inforce = disruptionat(disruptions, state.disruptionindex);
        if (inforce != nullptr && inforce->endyear == year - 1) {
            state.indisruption = false;
        }
    }
    std::size_t started = 0;
    for (std::size_t j = 0; j < disruptions.size(); ++j) {
        if (disruptions[j].startyear == year) {
            state.indisruption = true;
            state.disruptionflag = false;
            state.targetatdisruption = target;
            state.disruptionindex = static_cast<double>(j + 1);
            started = j + 1;
        }
    }
    return started;
}

// The factor of disruption d in `year`: linear from its start factor in its start year to its end
// factor in its end year.
inline double disruptionfactor(const disr& d, double year)
{
    return d.startfactor + (year - d.startyear) * (d.endfactor - d.startfactor) / (d.endyear - d.startyear);
}

}  // namespace supplysim
