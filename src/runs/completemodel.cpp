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
    const std::string& demandtype;
    demandmode mode;
    const std::vector<changer>& growthchanges;
    std::ostream& out;
    const productionmodels& models;
    demandstate demand;
    shortageselection selected;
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
    switch (run.mode) {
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
        reportdemandtype(run.out, side.shortagesite, run.demandtype);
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
    switch (run.mode) {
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
        reportdemandtype(run.out, side.supplysite, run.demandtype);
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
                                  run.models, run.out);
    addsupply(run, slot.type, slot.recordproduction, depositside);
    return keep;
}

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

}  // namespace

std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out,
                                         std::vector<stoppedrecord>& stopped, const productionmodels& models,
                                         int horizon)
{
    std::vector<returningdata> results;
    const modelparams& p = arguments.params;
    integratedrun run{p, arguments.demandtype, demandmodeof(arguments.demandtype), arguments.growthchanges, out,
                      models, demandstate{}, shortageselection{}};
    run.demand.growthrate = p.growthrate;

    const runyears years = runyearsof(arguments.fieldsets, arguments.deposits, p.yearoffset);
    const double firstyear = years.firstyear;
    const runspan span = runspanfrom(years.earlieststart, horizon);

    std::vector<fieldsetslot> fieldsets;
    fieldsets.reserve(arguments.fieldsets.size());
    for (std::size_t i = 0; i < arguments.fieldsets.size(); ++i) {
        const reservwelldata& record = arguments.fieldsets[i];
        fieldsetslot slot = setupfieldset(record, static_cast<int>(i + 1), p.finalfrac, p.yearoffset, out);
        slot.typefactor = typefactorof(record.type, p.oilfactor, p.coalfactor, p.gasfactor);
        fieldsets.push_back(std::move(slot));
    }
    std::vector<depositslot> deposits;
    deposits.reserve(arguments.deposits.size());
    for (std::size_t i = 0; i < arguments.deposits.size(); ++i) {
        deposits.push_back(setupdeposit(arguments.deposits[i], static_cast<int>(i + 1), p, out));
    }

    bool keeprunning = true;
    run.demand = startdemand(p);
    firstyeardemand(run.demand, p, arguments.demandtype, firstyear, out);

    const recycling recycler = recyclingof(arguments.recycleparams);
    std::vector<double> supplyhistory;
    std::vector<mypair> recycleseries;
    for (int passindex = 1; keeprunning; ++passindex) {
        keeprunning = false;
        const passframe frame = passframeof(firstyear, passindex);
        yearlydemand(run.demand, p, arguments.demandtype, frame.yearnext, out);
        startsupplies(run.demand, p, arguments.demandtype, out);
        for (fieldsetslot& slot : fieldsets) {
            keeprunning = stepfieldsetofrun(run, slot, frame) || keeprunning;
        }
        for (depositslot& slot : deposits) {
            keeprunning = stepdepositofrun(run, slot, frame) || keeprunning;
        }
        if (keeprunning && !passfits(span, firstyear, passindex + 2)) {
            // The next pass is the last the horizon leaves room for: it runs with every record
            // stopped, as the one after an idle stop does.
            const passframe next = passframeof(firstyear, passindex + 1);
            for (fieldsetslot& slot : fieldsets) {
                stopathorizon(slot, next);
            }
            for (depositslot& slot : deposits) {
                stopathorizon(slot, next);
            }
        }
        kinddemand& all = run.demand.of(demandkind::all);
        recycle(recycler, supplyhistory, frame, all, recycleseries);
        supplyhistory.push_back(all.supply);
        updateshortages(run.demand, p, arguments.demandtype, passindex, out);
        printprogress(out, frame);
    }

    for (fieldsetslot& slot : fieldsets) {
        results.push_back(returningdata{fieldsetseries(slot), slot.title});
        if (slot.watch.stopped) {
            stopped.push_back({slot.title, stopreason(slot.watch, firstyear, horizon)});
        }
    }
    for (depositslot& slot : deposits) {
        bool cut = false;
        results.push_back(returningdata{depositseries(slot, firstyear, span, cut), slot.title});
        if (slot.watch.stopped) {
            stopped.push_back({slot.title, stopreason(slot.watch, firstyear, horizon)});
        } else if (cut) {
            std::ostringstream reason;
            reason << "its series is cut at the run's horizon of " << horizon << " years: production is booked to year "
                   << yeartext(slot.state.lastyear) << ", past year " << span.lastcolumn;
            stopped.push_back({slot.title, reason.str()});
        }
    }
    const bool withrecycling = !(recycler.lag == 0.0);
    switch (run.mode) {
    case demandmode::all:
        results.push_back(returningdata{std::move(run.demand.of(demandkind::all).series),
                                        repeatedtitle(demandtitleword(demandkind::all))});
        break;
    case demandmode::components:
        for (const demandkind kind : {demandkind::all, demandkind::oil, demandkind::gas, demandkind::coal}) {
            results.push_back(returningdata{std::move(run.demand.of(kind).series), repeatedtitle(demandtitleword(kind))});
        }
        break;
    case demandmode::unknown:
        reportdemandtype(out, demandtypesite::demandseries, arguments.demandtype);
        return results;
    }
    if (withrecycling) {
        results.push_back(returningdata{std::move(recycleseries), repeatedtitle("recycle")});
    }
    return results;
}

std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out)
{
    std::vector<stoppedrecord> stopped;
    return completemodel(std::move(arguments), out, stopped);
}

}  // namespace supplysim
