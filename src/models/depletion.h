// What the yearly steps of a field (its wells) and of a deposit (its mines) do alike with their
// producing units: the year's depletion, the runs of units of one curve, and the cumulative
// production that the bookkeeping keeps of what they produced.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "models/wholenumbers.h"

namespace supplysim {

// One year of depletion. `prevonline` takes `online` as it stands, and `online` is rebuilt from it
// in the old prevonline's storage (given room first by `makeroom(online, count)`), so that no unit
// is copied twice. Each unit still `producing` stays, its `remaining` lowered by `production(unit)`,
// this year's production of its curve; the others leave. Units put on line together follow each
// other with one curve: `production` is evaluated once for each run of units of which
// `onecurve(a, b)` holds. With `online` empty nothing changes (`prevonline` keeps its value).
template <typename Unit, typename Makeroom, typename Producing, typename Production, typename Onecurve>
void depleteunits(std::vector<Unit>& prevonline, std::vector<Unit>& online, Makeroom makeroom, Producing producing,
                  Production production, Onecurve onecurve)
{
    if (online.empty()) {
        return;
    }
    std::swap(prevonline, online);
    online.clear();
    makeroom(online, prevonline.size());
    const Unit* evaluated = nullptr;
    double produced = 0.0;
    for (const Unit& unit : prevonline) {
        if (producing(unit)) {
            if (evaluated == nullptr || !onecurve(*evaluated, unit)) {
                produced = production(unit);
                evaluated = &unit;
            }
            online.push_back(unit);
            online.back().remaining = unit.remaining - produced;
        }
    }
}

// How many units of `units` from position `first` on (at least 1) follow each other with
// `alike(units[first], unit)`: units of one curve and one life, whose productions are the same.
template <typename Unit, typename Alike>
std::size_t runof(const std::vector<Unit>& units, std::size_t first, Alike alike)
{
    std::size_t run = 1;
    while (first + run < units.size() && alike(units[first], units[first + run])) {
        ++run;
    }
    return run;
}

// Brings `cumprod` of a field or deposit state up to the end of last year: 0 in the first year
// (year index 1), else last year's production added, the profile entry of year index
// `yearindex` - 1 (0 where the profile does not reach it). Returns that production (0 in the
// first year).
template <typename State>
double addlastyear(State& state, double yearindex)
{
    const double lastyearproduction = yearindex == 1 ? 0.0 : entryor0(state.profile, yearindex - 2);
    if (yearindex == 1) {
        state.cumprod = 0;
    } else {
        state.cumprod += lastyearproduction;
    }
    return lastyearproduction;
}

// The increase of `cumprod` since the last bookkeeping, last year's production as the books have
// it; `cumprodprev` is brought up to `cumprod`.
template <typename State>
double takecumprodincrease(State& state)
{
    const double increase = state.cumprod - state.cumprodprev;
    state.cumprodprev = state.cumprod;
    return increase;
}

// After a change record: `cumprod` carried over from the rate it was counted at (`oldrate`) to
// `newrate`, and `cumprodprev` set so that the year's increase is still `lastyearproduction`.
template <typename State>
void rescalecumprod(State& state, double oldrate, double newrate, double lastyearproduction)
{
    state.cumprod = oldrate * state.cumprod / newrate;
    state.cumprodprev = state.cumprod - lastyearproduction;
}

}  // namespace supplysim
