#include "runs/completemodel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <utility>

#include "models/wholenumbers.h"
#include "runs/demand.h"
#include "runs/depositslot.h"
#include "runs/fieldsetslot.h"
#include "runs/runrecords.h"

namespace supplysim {

namespace {

// The shortage values the last record that ran selected; 0 before any has.
struct shortageselection {
    double shortage = 0.0;
    double banded = 0.0;
    double excess = 0.0;
};

// The values of one call that every step reads or writes.
struct integratedrun {
    const modelparams& p;
    const demandtypereading demandtype;  // read once, at the start of the run
    const std::vector<changer>& growthchanges;
    std::ostream& out;
    const productionmodels& models;
    demandstate demand;
    shortageselection selected;
    choosingbuffers choosing;  // the lists every deposit call fills and empties, kept from call to call
};

double recycleparam(const std::vector<double>& recycleparams, std::size_t index)
{
    // A list too short for the index reads 0 there, which switches a missing lag's recycling off.
    return index < recycleparams.size() ? recycleparams[index] : 0.0;
}

// Where field sets and deposits meet the demand side differently: a field set takes the
// dead-banded shortage as its banded one and supplies its kind alone in the fuel-component mode;
// a deposit takes the excess shortage as its banded one (a field set of no kind after it keeps
// that selection) and supplies its kind and the kind all.
enum class bandedsignal { deadbanded, excess };
enum class componentsupply { kindonly, kindandall };
struct demandside {
    bandedsignal banded;
    componentsupply supply;
    demandtypesite shortagesite;
    demandtypesite supplysite;
};
constexpr demandside fieldsetside{bandedsignal::deadbanded, componentsupply::kindonly,
                                  demandtypesite::fieldsetshortage, demandtypesite::fieldsetsupply};
constexpr demandside depositside{bandedsignal::excess, componentsupply::kindandall, demandtypesite::depositshortage,
                                 demandtypesite::depositsupply};

// The shortage values of the kind a record of `type` takes them from; left as they were when it
// has none.
void selectshortages(integratedrun& run, const std::string& type, const demandside& side)
{
    const demandkind* kind = nullptr;
    demandkind typed = demandkind::all;
    switch (run.demandtype.mode) {
    case demandmode::all:
        kind = &typed;
        break;
    case demandmode::components:
        if (const std::optional<demandkind> k = kindoftype(type)) {
            typed = *k;
            kind = &typed;
        }
        break;
    case demandmode::unknown:
        reportdemandtype(run.out, side.shortagesite, run.demandtype.text);
        break;
    }
    if (kind != nullptr) {
        const kinddemand& k = run.demand.of(*kind);
        run.selected.shortage = k.shortage;
        run.selected.banded = side.banded == bandedsignal::excess ? k.excessshortage : k.bandedshortage;
        run.selected.excess = k.excessshortage;
    }
}

// A record's production added to the supply of its kind.
void addsupply(integratedrun& run, const std::string& type, double production, const demandside& side)
{
    switch (run.demandtype.mode) {
    case demandmode::all:
        run.demand.of(demandkind::all).supply += production;
        break;
    case demandmode::components:
        if (const std::optional<demandkind> k = kindoftype(type)) {
            run.demand.of(*k).supply += production;
        }
        if (side.supply == componentsupply::kindandall) {
            run.demand.of(demandkind::all).supply += production;
        }
        break;
    case demandmode::unknown:
        reportdemandtype(run.out, side.supplysite, run.demandtype.text);
        break;
    }
}

bool stepfieldsetofrun(integratedrun& run, fieldsetslot& slot, const passframe& frame)
{
    const bool keep = stepfieldset(slot, frame, run.demand.growthrate, run.growthchanges,
                                   [&run](const fieldsetslot& s) {
                                       selectshortages(run, s.type, fieldsetside);
                                       return fieldgrowtharguments{
                                           run.p.wellgrowthfactor * run.selected.shortage * s.typefactor,
                                           run.p.fieldgrowthfactor * run.selected.banded * s.typefactor};
                                   },
                                   run.models, run.out);
    addsupply(run, slot.type, slot.recordproduction, fieldsetside);
    return keep;
}

bool stepdepositofrun(integratedrun& run, depositslot& slot, const passframe& frame)
{
    const bool keep = stepdeposit(slot, frame, run.demand.growthrate, run.growthchanges,
                                  [&run](const depositslot& s) {
                                      selectshortages(run, s.type, depositside);
                                      return depositgrowtharguments{
                                          s.typefactor * run.selected.excess,
                                          run.p.reservegrowthfactor * run.selected.shortage * s.typefactor};
                                  },
                                  run.models, run.choosing, run.out);
    addsupply(run, slot.type, slot.recordproduction, depositside);
    return keep;
}

// The word of the recycling series' title, six times over.
constexpr const char* recycletitleword = "recycle";

struct recycling {
    double lag = 0.0;
    double early = 0.0;
    double late = 0.0;
    double rate = 0.0;
    double midyear = 0.0;
};

recycling recyclingof(const std::vector<double>& recycleparams)
{
    return recycling{recycleparam(recycleparams, 1), recycleparam(recycleparams, 2), recycleparam(recycleparams, 3),
                     recycleparam(recycleparams, 4), recycleparam(recycleparams, 5)};
}

// A run returns its recycling series when it returns its demand series and recycling is on (a
// lag that is not a number counts as on).
bool returnsrecycling(demandmode mode, const recycling& r)
{
    return mode != demandmode::unknown && !(r.lag == 0.0);
}

// Recycling, after every record of the pass has supplied: part of the supply of `lag` passes
// back comes back as supply of the kind all.
void recycle(const recycling& r, const std::vector<double>& supplyhistory, const passframe& frame,
             kinddemand& all, std::vector<mypair>& recycleseries)
{
    const double n = static_cast<double>(supplyhistory.size());
    if (!(n >= r.lag)) {
        recycleseries.push_back(mypair{static_cast<float>(frame.currentyear), 0.0f});
        return;
    }
    if (r.lag == 0.0) {
        return;
    }
    const double k = n - r.lag;
    // A negative lag would point past the history; such a lag recycles nothing.
    const double h = entryor0(supplyhistory, k);
    const double share =
        std::tanh((frame.currentyear - r.midyear) * r.rate) * (r.late + r.early) / 2 + (r.late - r.early) / 2;
    const float recycled = static_cast<float>(share * h);
    all.supply += recycled;
    recycleseries.push_back(mypair{static_cast<float>(frame.currentyear), recycled});
}

// The records of the run in their slots, field sets first, with the disruption checks of each in
// input order.
runrecords setuprecords(const runarguments& arguments, std::ostream& out)
{
    const modelparams& p = arguments.params;
    runrecords slots;
    slots.fieldsets = setupfieldsets(arguments.fieldsets, p.finalfrac, p.yearoffset, out);
    for (fieldsetslot& slot : slots.fieldsets) {
        slot.typefactor = typefactorof(slot.type, p.oilfactor, p.coalfactor, p.gasfactor);
    }
    slots.deposits.reserve(arguments.deposits.size());
    for (std::size_t i = 0; i < arguments.deposits.size(); ++i) {
        slots.deposits.push_back(setupdeposit(arguments.deposits[i], static_cast<int>(i + 1), p, out));
    }
    return slots;
}

// Every record stepped once in the pass of `frame`, field sets first, and metered; true when any
// was pending or ran.
bool steprecords(integratedrun& run, runrecords& slots, const passframe& frame, runmeter& meter)
{
    const bool fieldsetskeep =
        stepslots(slots.fieldsets, meter, [&](fieldsetslot& slot) { return stepfieldsetofrun(run, slot, frame); });
    const bool depositskeep =
        stepslots(slots.deposits, meter, [&](depositslot& slot) { return stepdepositofrun(run, slot, frame); });
    return fieldsetskeep || depositskeep;
}

// What the run itself holds after a pass, besides the records: the demand, recycling and supply
// series.
long long runbytes(const demandstate& demand, const std::vector<mypair>& recycleseries,
                   const std::vector<double>& supplyhistory)
{
    std::size_t values = recycleseries.size() + supplyhistory.size();
    for (const kinddemand& kind : demand.kinds) {
        values += kind.series.size();
    }
    return listbytes(values);
}

// The demand kinds whose series the run returns, in their order.
std::vector<demandkind> seriesdemandkinds(demandmode mode)
{
    switch (mode) {
    case demandmode::all:
        return {demandkind::all};
    case demandmode::components:
        return {demandkind::all, demandkind::oil, demandkind::gas, demandkind::coal};
    case demandmode::unknown:
        break;
    }
    return {};
}

// The outputs as they stand after the pass of `frame`: every record's rows (as the meter last
// charged them), the rows of the demand and recycling series that follow the records in the
// result list, and the rows that span the grid, as far as the series now reach.
outputcost outputsafterpass(const outputmeter& output, const integratedrun& run, std::size_t records,
                            const std::vector<mypair>* recycleseries, const passframe& frame)
{
    if (output.shape == nullptr) {
        return {};
    }
    const outputshape& shape = *output.shape;
    outputcost total = output.records;
    std::size_t index = records;
    for (const demandkind kind : seriesdemandkinds(run.demandtype.mode)) {
        total += recordcost(shape.recordat(index++), seriesextentof(run.demand.of(kind).series), output.firstcolumn, shape);
    }
    if (recycleseries != nullptr) {
        total += recordcost(shape.recordat(index), seriesextentof(*recycleseries), output.firstcolumn, shape);
    }
    total += gridcost(shape, output.columnsreaching(yearcolumn(frame.yearnext)));
    return total;
}

// One series per record, field sets first, in input order; the records the run stopped, or
// whose series the last column of the run cut (the horizon's, or that of the limit the run
// stopped at: `stoppedat`), appended to `stopped` with the reason.
void appendrecordseries(std::vector<returningdata>& results, std::vector<stoppedrecord>& stopped,
                        const runrecords& slots, double firstyear, const runspan& span, const runlimits& limits,
                        runlimit stoppedat)
{
    for (const fieldsetslot& slot : slots.fieldsets) {
        results.push_back(returningdata{fieldsetseries(slot), slot.title});
        notestopped(stopped, slot, firstyear, limits);
    }
    for (const depositslot& slot : slots.deposits) {
        bool cut = false;
        results.push_back(returningdata{depositseries(slot, firstyear, span, cut), slot.title});
        if (!notestopped(stopped, slot, firstyear, limits) && cut) {
            std::ostringstream reason;
            reason << "its series is cut at "
                   << limittext(stoppedat == runlimit::none ? runlimit::horizon : stoppedat, limits)
                   << ": production is booked to year " << yeartext(slot.state.lastyear) << ", past year "
                   << span.lastcolumn;
            stopped.push_back({slot.title, reason.str()});
        }
    }
}

// The demand series of the kinds in use; false, after the message, for a demand type of neither
// mode, whose run returns no further series.
bool appenddemandseries(std::vector<returningdata>& results, integratedrun& run)
{
    if (run.demandtype.mode == demandmode::unknown) {
        reportdemandtype(run.out, demandtypesite::demandseries, run.demandtype.text);
        return false;
    }
    for (const demandkind kind : seriesdemandkinds(run.demandtype.mode)) {
        results.push_back(returningdata{std::move(run.demand.of(kind).series), repeatedtitle(demandtitleword(kind))});
    }
    return true;
}

}  // namespace

std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out,
                                         std::vector<stoppedrecord>& stopped, const productionmodels& models,
                                         const runlimits& limits, runmeter* metered)
{
    std::vector<returningdata> results;
    const modelparams& p = arguments.params;
    integratedrun run{p, readdemandtype(arguments.demandtype), arguments.growthchanges, out,
                      models, startdemand(p), shortageselection{}, choosingbuffers{}};

    const runyears years = runyearsof(arguments.fieldsets, arguments.deposits, p.yearoffset);
    const double firstyear = years.firstyear;
    runspan span = runspanfrom(years.earlieststart, limits.horizon);

    runrecords slots = setuprecords(arguments, out);
    runmeter meter;
    meter.fixedbytes = fixedrunbytes(arguments.fieldsets, arguments.deposits, p.finalfrac);
    chargeoutputs(meter.output, slots, arguments.outputs, firstyear, span);

    bool keeprunning = true;
    firstyeardemand(run.demand, p, run.demandtype, firstyear, out);

    const recycling recycler = recyclingof(arguments.recycleparams);
    const bool recycleresult = returnsrecycling(run.demandtype.mode, recycler);
    std::vector<double> supplyhistory;
    std::vector<mypair> recycleseries;
    runlimit stoppedat = runlimit::none;
    const std::size_t records = slots.fieldsets.size() + slots.deposits.size();
    for (int passindex = 1; keeprunning; ++passindex) {
        const passframe frame = passframeof(firstyear, passindex);
        yearlydemand(run.demand, p, run.demandtype, frame.yearnext, out);
        startsupplies(run.demand, p, run.demandtype, out);
        keeprunning = steprecords(run, slots, frame, meter);
        kinddemand& all = run.demand.of(demandkind::all);
        recycle(recycler, supplyhistory, frame, all, recycleseries);
        supplyhistory.push_back(all.supply);
        meter.runbytes = runbytes(run.demand, recycleseries, supplyhistory);
        meter.outputs = outputsafterpass(meter.output, run, records, recycleresult ? &recycleseries : nullptr, frame);
        if (keeprunning) {
            const runlimit reached = stopatreachedlimit(slots, meter, limits, span, firstyear, passindex);
            stoppedat = stoppedat == runlimit::none ? reached : stoppedat;
        }
        updateshortages(run.demand, p, run.demandtype, passindex, out);
        printprogress(out, frame);
    }

    if (metered != nullptr) {
        *metered = meter;
    }
    appendrecordseries(results, stopped, slots, firstyear, span, limits, stoppedat);
    if (!appenddemandseries(results, run)) {
        return results;
    }
    if (recycleresult) {
        results.push_back(returningdata{std::move(recycleseries), repeatedtitle(recycletitleword)});
    }
    return results;
}

std::vector<std::string> runseriestitles(const runarguments& arguments)
{
    std::vector<std::string> titles;
    const demandmode mode = readdemandtype(arguments.demandtype).mode;
    for (const demandkind kind : seriesdemandkinds(mode)) {
        titles.push_back(repeatedtitle(demandtitleword(kind)));
    }
    if (returnsrecycling(mode, recyclingof(arguments.recycleparams))) {
        titles.push_back(repeatedtitle(recycletitleword));
    }
    return titles;
}

std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out)
{
    std::vector<stoppedrecord> stopped;
    return completemodel(std::move(arguments), out, stopped);
}

}  // namespace supplysim
