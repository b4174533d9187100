// The disruptions of a field or a deposit as the input records carry them and both yearly steps
// apply them: the record of one disruption, the list with its years indexed for the lookups by
// year, the disruption in force, the year's turn at the start of the bookkeeping (the one in force
// ends, new ones start) and the factor a disruption has reached in a year. Below the models and
// the runs: it includes nothing of either.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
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

// A record's disruptions as the steps read them: the list in its order (a disruption is named by
// its 1-based position in it) and its years indexed once, when it is built, so that a year's
// lookup is a binary search rather than a walk through the list. The years are compared as the
// doubles they are, with == and <= (-0.0 is 0.0; a year or a disruption year that is not a number
// matches nothing). It never changes once built: its copies share the list and the index, so the
// field steps' settings take it from the set's without copying the list.
class disruptionschedule {
public:
    disruptionschedule() = default;  // no disruptions
    explicit disruptionschedule(std::vector<disr> list);
    disruptionschedule(std::initializer_list<disr> list);

    std::size_t size() const;
    // The disruption at the 1-based position `disruptionindex` (truncated), or nullptr where the
    // list does not reach it.
    const disr* at(double disruptionindex) const;
    // The 1-based position of the last disruption of the list whose startyear == year, 0 when none.
    std::size_t laststarting(double year) const;
    // The 1-based position of the last disruption of the list with startyear <= year and
    // endyear > year, 0 when none covers the year.
    std::size_t lastcovering(double year) const;

private:
    struct index;
    std::shared_ptr<const index> shared;  // null for no disruptions
};

// The disruption in force of a field or deposit state (see below), or nullptr when none is or
// the list does not reach its position.
template <typename State>
const disr* disruptioninforce(const State& state, const disruptionschedule& disruptions)
{
    return state.indisruption ? disruptions.at(state.disruptionindex) : nullptr;
}

// The year's turn of the disruptions of a field (State `wellpainful`, in its disruption year) or
// of a deposit (`painful`, in its deposit year), which carry the disruption members under the
// same names: `indisruptionprev` keeps `indisruption`; the disruption in force ends in the year
// after its end year; then the disruptions that start in `year` come into force, the last of them
// in the list winning, with `target` (the unit target as it stands) recorded as the target at its
// start. Returns the 1-based position of the disruption that came into force, 0 when none did.
// A disruption is thus in force through its end year, while a field born in its end year is not
// in it (lastcovering leaves the end year out).
template <typename State>
std::size_t turndisruptions(State& state, const disruptionschedule& disruptions, double year, double target)
{
    state.indisruptionprev = state.indisruption;
    if (state.indisruption) {
        const disr* inforce = disruptions.at(state.disruptionindex);
        if (inforce != nullptr && inforce->endyear == year - 1) {
            state.indisruption = false;
        }
    }
    const std::size_t started = disruptions.laststarting(year);
    if (started != 0) {
        state.indisruption = true;
        state.disruptionflag = false;
        state.targetatdisruption = target;
        state.disruptionindex = static_cast<double>(started);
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
