// The production cap that both yearly steps apply to a new unit (a well, a mine, a mine's
// upgrade): when the cap is on, when a peak is over it, what a rejection puts back, and what the
// rejected units take off next year's counts. How each step builds the peak it tests (the field
// step from the set's capprofile, the deposit step from its own profile) stays with the step.
#pragma once

namespace supplysim {

// The cap test runs only while capfactor is above 0 (NaN: off).
inline bool capon(double capfactor)
{
    return capfactor > 0;
}

// A peak whose weight passes the cap limit: no unit is accepted with it. Written as "not at or
// below" so that a NaN anywhere counts as over the cap.
inline bool overcap(double caplimit, double capfactor, double peak)
{
    return !(caplimit >= peak * capfactor);
}

// The verdict on a unit once its trial totals have raised the running peak of a step's carried
// state (`State`, with its peaktrial and peakaccepted): a peaktrial not over the cap becomes
// peakaccepted, and the unit passes.
template <typename State>
bool passesatpeak(State& state, double caplimit, double capfactor)
{
    if (overcap(caplimit, capfactor, state.peaktrial)) {
        return false;
    }
    state.peakaccepted = state.peaktrial;
    return true;
}

// A rejected unit leaves the running peak of the trial totals where the last accepted unit left
// it. `State` is a step's carried state, with its peaktrial and peakaccepted.
template <typename State>
void restoreacceptedpeak(State& state)
{
    state.peaktrial = state.peakaccepted;
}

// The `rejected` units of a call (when there are any) taken off the target and this year's
// count, so that the next year starts from the units actually reached; true when it took any off.
inline bool takeoffrejectedcount(double& target, double& thisyearcount, double rejected)
{
    if (!(rejected > 0)) {
        return false;
    }
    target -= rejected;
    thisyearcount -= rejected;
    return true;
}

}  // namespace supplysim
