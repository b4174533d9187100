#include "runs/wellingmodel.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "models/wholenumbers.h"
#include "runs/demand.h"
#include "runs/runrecords.h"
#include "runs/yearframe.h"

namespace supplysim {

namespace {

// The wells-only run's one demand: it grows by exp(growthrate - demandresponse * shortage) every
// pass, with no ceiling, floor or scale, and its shortage is the one signal the sets receive.
struct wellsdemand {
    const wellingparams& params;
    double growthrate = 0.0;   // the running growth rate; the growth-rate change replaces it
    double demand = 0.0;       // the demand of the year computed last
    double shortage = 0.0;     // next year's demand against this year's supply, as of the last pass
    std::vector<mypair> series;  // one point for the first year, then one per pass

    wellsdemand(const wellingparams& p, double firstyear)
        : params(p), growthrate(p.growthrate), demand(p.initialdemand)
    {
        series.push_back(mypair{static_cast<float>(firstyear), static_cast<float>(p.initialdemand)});
    }

    // The demand of yearnext, first thing in a pass, with the shortage the previous pass left.
    void grow(const passframe& frame)
    {
        demand = demand * std::exp(growthrate - params.demandresponse * shortage);
        series.push_back(mypair{static_cast<float>(frame.yearnext), static_cast<float>(demand)});
    }

    // The growth arguments every running set receives in the pass: the factors times the shortage
    // and the dead-banded shortage.
    fieldgrowtharguments growth() const
    {
        return fieldgrowtharguments{params.wellgrowthfactor * shortage,
                                    params.fieldgrowthfactor * bandedof(shortage, params.deadbandwidth)};
    }
};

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
    const runyears years = runyearsof(fieldsets, {}, params.yearoffset, fieldsetseriesstart::truncated);
    const double firstyear = years.firstyear;
    runspan span = runspanfrom(years.earlieststart, limits.horizon);

    runrecords slots;
    slots.fieldsets = setupfieldsets(fieldsets, params.finalfrac, params.yearoffset, out);
    runmeter meter;
    meter.fixedbytes = fixedrunbytes(fieldsets, {}, params.finalfrac);

    wellsdemand demand(params, firstyear);
    bool keeprunning = true;
    for (int passindex = 1; keeprunning; ++passindex) {
        const passframe frame = passframeof(firstyear, passindex);
        demand.grow(frame);
        double supply = 0.0;
        const fieldgrowtharguments growth = demand.growth();
        keeprunning = stepslots(slots.fieldsets, meter, [&](fieldsetslot& slot) {
            const bool keep = stepfieldset(slot, frame, demand.growthrate, growthchanges,
                                           [&growth](const fieldsetslot&) { return growth; }, models, out);
            supply += slot.recordproduction;
            return keep;
        });
        meter.runbytes = listbytes(demand.series.size());
        if (keeprunning) {
            stopatreachedlimit(slots, meter, limits, span, firstyear, passindex);
        }
        demand.shortage = updatedshortage(demand.shortage, demand.demand, supply, passindex, params.spinupyears);
        printprogress(out, frame);
    }

    std::vector<returningwells> results;
    for (const fieldsetslot& slot : slots.fieldsets) {
        results.push_back(returningwells{wellsetseries(slot), slot.title});
        notestopped(stopped, slot, firstyear, limits);
    }
    results.push_back(returningwells{std::move(demand.series), "demand"});
    return results;
}

std::vector<returningwells> wellingmodel(std::vector<reservwelldata> fieldsets, wellingparams params,
                                         std::vector<changer> growthchanges, std::ostream& out)
{
    std::vector<stoppedrecord> stopped;
    return wellingmodel(std::move(fieldsets), params, std::move(growthchanges), out, stopped);
}

}  // namespace supplysim
