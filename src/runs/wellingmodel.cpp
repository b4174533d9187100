#include "runs/wellingmodel.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "models/wholenumbers.h"
#include "runs/demand.h"
#include "runs/yearframe.h"

namespace supplysim {

namespace {

// Whole years from runstart truncated; year y carries the history entry y - runstart truncated,
// so a fractional runstart gives its first entry twice.
std::vector<mypair> wellsetseries(const fieldsetslot& slot)
{
    std::vector<mypair> series;
    const std::vector<double>& history = slot.state.prodhistory;
    const double end = slot.runstart + static_cast<double>(history.size());
    for (std::int64_t y = truncatedint(slot.runstart); static_cast<double>(y) < end; ++y) {
        const double value = entryor0(history, static_cast<double>(y) - slot.runstart);
        series.push_back(mypair{static_cast<float>(y), static_cast<float>(value)});
    }
    return series;
}

}  // namespace

std::vector<returningwells> wellingmodel(std::vector<reservwelldata> fieldsets, wellingparams params,
                                         std::vector<changer> growthchanges, std::ostream& out,
                                         std::vector<stoppedrecord>& stopped, const productionmodels& models,
                                         const runlimits& limits)
{
    std::vector<returningwells> results;
    double firstyear = 0.0;
    bool found = false;
    lowerfirstyear(fieldsets, firstyear, found);
    // A set's series starts in its runstart truncated, the demand series in the first year.
    double earlieststart = firstyear;
    for (const reservwelldata& f : fieldsets) {
        earlieststart = std::fmin(earlieststart, std::trunc(fieldsetrunstart(f.startyear, params.yearoffset)));
    }
    const runspan span = runspanfrom(earlieststart, limits.horizon);

    std::vector<fieldsetslot> slots;
    slots.reserve(fieldsets.size());
    for (std::size_t i = 0; i < fieldsets.size(); ++i) {
        slots.push_back(setupfieldset(fieldsets[i], static_cast<int>(i + 1), params.finalfrac, params.yearoffset, out));
    }
    runmeter meter;
    meter.fixedbytes = fixedrunbytes(fieldsets, {}, params.finalfrac);

    bool keeprunning = true;
    double shortage = 0.0;
    double demand = params.initialdemand;
    double growthrate = params.growthrate;
    std::vector<mypair> demandseries;
    demandseries.push_back(mypair{static_cast<float>(firstyear), static_cast<float>(params.initialdemand)});

    for (int passindex = 1; keeprunning; ++passindex) {
        keeprunning = false;
        const passframe frame = passframeof(firstyear, passindex);
        demand = demand * std::exp(growthrate - params.demandresponse * shortage);
        demandseries.push_back(mypair{static_cast<float>(frame.yearnext), static_cast<float>(demand)});
        double supply = 0.0;
        const double bandedshortage = bandedof(shortage, params.deadbandwidth);
        const fieldgrowtharguments growth{params.wellgrowthfactor * shortage,
                                          params.fieldgrowthfactor * bandedshortage};
        for (fieldsetslot& slot : slots) {
            const long long before = slot.grownbytes;
            keeprunning = stepfieldset(slot, frame, growthrate, growthchanges,
                                       [&growth](const fieldsetslot&) { return growth; }, models, out) ||
                          keeprunning;
            meterrecord(meter, slot, before);
            supply += slot.recordproduction;
        }
        meter.runbytes = listbytes(demandseries.size());
        if (keeprunning) {
            const passframe next = passframeof(firstyear, passindex + 1);
            const runlimit limit = reachedlimit(meter, limits, passfits(span, firstyear, passindex + 2));
            for (fieldsetslot& slot : slots) {
                stopatlimit(slot, next, limit);
            }
        }
        shortage = updatedshortage(shortage, demand, supply, passindex, params.spinupyears);
        printprogress(out, frame);
    }

    for (const fieldsetslot& slot : slots) {
        results.push_back(returningwells{wellsetseries(slot), slot.title});
        if (slot.watch.stopped) {
            stopped.push_back({slot.title, stopreason(slot.watch, firstyear, limits)});
        }
    }
    results.push_back(returningwells{std::move(demandseries), "demand"});
    return results;
}

std::vector<returningwells> wellingmodel(std::vector<reservwelldata> fieldsets, wellingparams params,
                                         std::vector<changer> growthchanges, std::ostream& out)
{
    std::vector<stoppedrecord> stopped;
    return wellingmodel(std::move(fieldsets), params, std::move(growthchanges), out, stopped);
}

}  // namespace supplysim
