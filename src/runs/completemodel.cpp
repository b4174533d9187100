#include "runs/completemodel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <utility>

#include "models/deposit.h"
#include "runs/demand.h"
#include "runs/recordsteps.h"
#include "runs/setup.h"

namespace supplysim {

namespace {

// The shortage values the last record that ran selected; 0 before any has.
struct shortageselection {
    double shortage = 0.0;
    double banded = 0.0;
    double excess = 0.0;
};

// What one deposit carries through the run.
struct depositslot {
    depositsettings settings;  // its growthcoef, growthcoef2, capfactor, caplimit and growthcoefold follow the change record
    std::string title;
    std::string type;
    std::vector<chpref> prefchanges;
    double startbase = 0.0;  // startyear + yearoffset, not truncated
    double runstart = 0.0;   // startbase + yearoffset
    double typefactor = 1.0;
    bool rescale = false;
    double recordproduction = 0.0;
    painful state;
    idlewatch watch;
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

void selectshortages(integratedrun& run, const std::string& type, bool bandedfromexcess, int switchpoint)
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
        reportdemandtype(run.out, switchpoint, run.demandtype);
        break;
    }
    if (kind != nullptr) {
        const kinddemand& k = run.demand.of(*kind);
        run.selected.shortage = k.shortage;
        run.selected.banded = bandedfromexcess ? k.excessshortage : k.bandedshortage;
        run.selected.excess = k.excessshortage;
    }
}

void addsupply(integratedrun& run, const std::string& type, double production, bool alsoall, int switchpoint)
{
    switch (run.mode) {
    case demandmode::all:
        run.demand.of(demandkind::all).supply += production;
        break;
    case demandmode::components:
        if (const std::optional<demandkind> k = kindoftype(type)) {
            run.demand.of(*k).supply += production;
        }
        if (alsoall) {
            run.demand.of(demandkind::all).supply += production;
        }
        break;
    case demandmode::unknown:
        reportdemandtype(run.out, switchpoint, run.demandtype);
        break;
    }
}

bool stepfieldsetofrun(integratedrun& run, fieldsetslot& slot, const passframe& frame)
{
    const bool keep = stepfieldset(slot, frame, run.demand.growthrate, run.growthchanges,
                                   [&run](const fieldsetslot& s) {
                                       selectshortages(run, s.type, false, 4);
                                       return fieldgrowtharguments{
                                           run.p.wellgrowthfactor * run.selected.shortage * s.typefactor,
                                           run.p.fieldgrowthfactor * run.selected.banded * s.typefactor};
                                   },
                                   run.models, run.out);
    addsupply(run, slot.type, slot.recordproduction, false, 5);
    return keep;
}

depositslot setupdeposit(const reservdata& record, int recordnumber, const modelparams& p, std::ostream& out)
{
    depositslot slot;
    slot.title = record.title;
    slot.type = record.type;
    slot.prefchanges = record.prefchanges;
    slot.typefactor = typefactorof(record.type, p.oilfactor, p.coalfactor, p.gasfactor);
    slot.startbase = record.startyear + p.yearoffset;
    slot.runstart = depositrunstart(record.startyear, p.yearoffset);
    checkdisruptions(record.disruptions, recordnumber, out);
    depositstart start = startdeposit(record, p.yearoffset);
    slot.settings = std::move(start.settings);
    slot.state = std::move(start.state);
    return slot;
}

void applydepositchange(depositslot& slot, double currentyear)
{
    if (!slot.prefchanges.empty() && slot.prefchanges.front().year == currentyear) {
        const chpref& change = slot.prefchanges.front();
        slot.settings.growthcoefold = slot.settings.growthcoef;
        slot.settings.growthcoef = change.growthcoef;
        slot.settings.growthcoef2 = change.growthcoef;
        slot.settings.capfactor = change.capfactor;
        slot.settings.caplimit = change.caplimit;
        slot.rescale = true;
    }
}

// An ended deposit goes on supplying what its profile holds for the year, then 0.
double endeddepositproduction(const depositslot& slot, const passframe& frame)
{
    if (slot.watch.stopped) {
        return 0.0;
    }
    return entryofstoppedrecord(slot.state.profile, frame.yearnext - slot.runstart);
}

void rundeposit(integratedrun& run, depositslot& slot, const passframe& frame)
{
    selectshortages(run, slot.type, true, 6);
    depositpass pass;
    pass.yearindex = frame.yearnext - slot.startbase - run.p.yearoffset;
    pass.upgradefactor = run.p.upgradefactor;
    pass.excess = slot.typefactor * run.selected.excess;
    pass.rescale = slot.rescale;
    pass.reservegrowth = run.p.reservegrowthfactor * run.selected.shortage * slot.typefactor;
    pass.spareflag = false;
    slot.state = run.models.deposits(std::move(slot.state), slot.settings, pass, run.out);
    slot.state.lastyear = static_cast<double>(truncatedint(slot.state.lastyear));
    slot.recordproduction = slot.state.thisyear;
    const bool changeahead = !slot.prefchanges.empty() && slot.prefchanges.front().year > frame.currentyear;
    watchidle(slot.watch, frame, slot.recordproduction, slot.state.active, changeahead, slot.state.caprejections);
}

bool stepdeposit(integratedrun& run, depositslot& slot, const passframe& frame)
{
    slot.rescale = false;
    applydepositchange(slot, frame.currentyear);
    applygrowthchange(run.demand.growthrate, run.growthchanges, frame.currentyear);
    bool keep = false;
    switch (phaseof(slot.runstart, frame.currentyear, slot.state.active, slot.watch.stopped)) {
    case recordphase::pending:
        slot.recordproduction = 0.0;
        keep = true;
        break;
    case recordphase::running:
        rundeposit(run, slot, frame);
        keep = true;
        break;
    case recordphase::stopped:
        slot.recordproduction = endeddepositproduction(slot, frame);
        break;
    }
    addsupply(run, slot.type, slot.recordproduction, true, 7);
    return keep;
}

// One point per whole year from runstart truncated through lastyear; a stopped deposit's series
// ends with the last year it ran, and no series goes past the last year column of the run's span
// (`cut` tells whether the deposit's booked years did). A year beyond the profile reads 0.
std::vector<mypair> depositseries(const depositslot& slot, double firstyear, const runspan& span, bool& cut)
{
    std::vector<mypair> series;
    std::int64_t last = truncatedint(slot.state.lastyear);
    if (slot.watch.stopped) {
        last = std::min<std::int64_t>(last, truncatedint(passframeof(firstyear, slot.watch.lastrunpass).currentyear));
    }
    cut = last > span.lastcolumn;
    if (cut) {
        last = span.lastcolumn;
    }
    const std::vector<double>& profile = slot.state.profile;
    for (std::int64_t y = truncatedint(slot.runstart); y <= last; ++y) {
        const double value = entryor0(profile, static_cast<double>(y) - slot.runstart);
        series.push_back(mypair{static_cast<float>(y), static_cast<float>(value)});
    }
    return series;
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

// Step 7 of a pass: part of the supply of `lag` passes back comes back as supply of the kind all.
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
            keeprunning = stepdeposit(run, slot, frame) || keeprunning;
        }
        if (keeprunning && !passfits(span, firstyear, passindex + 2)) {
            // The next pass is the last the horizon leaves room for: it runs with every record
            // stopped, as the one after an idle stop does.
            const passframe next = passframeof(firstyear, passindex + 1);
            for (fieldsetslot& slot : fieldsets) {
                stopathorizon(slot.watch, next, slot.runstart, slot.state.setalive);
            }
            for (depositslot& slot : deposits) {
                stopathorizon(slot.watch, next, slot.runstart, slot.state.active);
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
        reportdemandtype(out, 9, arguments.demandtype);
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
