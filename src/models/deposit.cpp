// The yearly step of one deposit, in the order it runs: set-up, upgrades of producing mines, their
// depletion, the opening of mines (waiting mines reopened, then new ones), shutting, the year's
// bookkeeping, the reserve and mine targets, the end of the deposit and the result.
#include "models/deposit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <utility>

#include "models/caprule.h"
#include "models/depletion.h"
#include "models/disruptions.h"
#include "models/negativeremaining.h"
#include "models/newmine.h"
#include "models/profileyears.h"
#include "models/repeatedsum.h"
#include "models/shutting.h"
#include "models/sortorder.h"
#include "models/waitingunits.h"
#include "models/wholenumbers.h"
#include "models/workunits.h"

namespace supplysim {

namespace {

// One index of profile with the trial total of a unit there.
struct trialentry {
    std::size_t index = 0;
    double total = 0.0;
};

// One call of the deposit step: the carried state being changed, the fixed settings, what changes
// from call to call, and the call's working values.
struct depositstep {
    painful state;  // the working copy of the carried state; becomes the result
    const depositsettings& settings;
    const depositpass& pass;
    std::ostream& out;
    // The last calendar year profile covers: state.lastyear truncated, raised as profile grows and
    // written back into the state as a double by the result.
    std::int32_t lastyear = 0;
    // Trial totals of the cap test, indexed like profile from trialbase on: only the indices the
    // call's units cover (every unit's run starts at this call's index), never cleared within it.
    std::vector<double> trial;
    std::size_t trialbase = 0;
    // The unit being placed (a mine opened or reopened), its production by profile index, and its
    // trial totals (or an upgrade's): refilled for every unit, so that their room is found once a call.
    std::vector<trialentry> unit;
    std::vector<trialentry> totals;
    double rejected = 0.0;          // units the cap test rejected while mines were opened
    double rejectedurr = 0.0;       // their URR
    double rejectedupgrades = 0.0;  // upgrades the cap test rejected
    double upgradecount = 0.0;      // upgrades the call may try
    double takenback = 0.0;         // waiting mines counted back into the plan by the targets and the final push
    // Units of work of the call: the call's own from the start, then curve points, mines moved,
    // list entries written.
    long long work = workof(workkind::call, 1);
    choosingbuffers ownbuffers;  // the lists of the choosing of mines when the caller keeps none
    choosingbuffers& buffers;    // the lists of the choosing of mines: the caller's, else ownbuffers

    depositstep(painful carried, const depositsettings& fixed, const depositpass& thispass, std::ostream& stream)
        : state(std::move(carried)), settings(fixed), pass(thispass), out(stream),
          buffers(thispass.buffers != nullptr ? *thispass.buffers : ownbuffers)
    {
    }

    double yearindex() const { return pass.yearindex; }
    double frame() const
    {
        return static_cast<double>(settings.yearoffset) + static_cast<double>(settings.startbase);
    }
    // The calendar year of this call in the profile frame.
    double profileyear() const { return frame() + pass.yearindex - 1; }
    // The year in which disruptions and the new-mine peak curve are read.
    double deposityear() const { return static_cast<double>(settings.startbase) + pass.yearindex - 1; }
    double production(const cmines& mine, double time)
    {
        work += workof(workkind::minepoint, 1);
        return mineproduction(mine, settings.rampyears, time, settings.minplateau, out);
    }

    // The rules the field step has as well, each in its own member over the shared part
    // (models/caprule.h, profileyears.h), saying how the two sides differ.
    bool passescap(const std::vector<trialentry>& totals);
    void rejectunit(double urr);
    void takeoffrejected();
    void extendprofile(double year);

    // The cap test's lists.
    void growtrial(const std::vector<trialentry>& totals);
    void booktotals(const std::vector<trialentry>& totals);
    template <typename F>
    const std::vector<trialentry>& unityears(double lifeyear, F productionatindex);
    const std::vector<trialentry>& withunit(const std::vector<trialentry>& production);

    // The steps of the call, in the order they run.
    void setup();
    bool qualifiesforupgrade(const cmines& mine) const;
    bool tryupgrade(cmines& mine);
    void upgrademines();
    void depletemines();
    bool tryreopen(cmines copy);
    double reopenwaiting();
    cmines newstandardmine(double life);
    void opencapped(const cmines& mine, const std::vector<trialentry>& production, double minesprovided);
    void openuncapped(const cmines& mine, const std::vector<trialentry>& production, double minesprovided);
    void opennewmines(double minesprovided);
    void openmines();
    void unbookshut(const std::vector<cmines>& shut);
    void shutmines();
    void bookkeeping();
    void sizenewmine();
    void removesurplus(double reservetarget);
    void takebackwaiting(double reservetarget);
    void addnewmines(double reservetarget);
    void fill(double reservetarget);
    bool settledtarget(double reservetarget);
    void normaltarget(double cumprodchange);
    void disruptedtarget();
    void settargets();
    void endorfinalpush();
    painful result();
};

// ---- the cap test and the profile ---------------------------------------------------------

// trial grown with zeros to cover every index of `totals`, downward from trialbase as well as up.
void depositstep::growtrial(const std::vector<trialentry>& totals)
{
    if (totals.empty()) {
        return;
    }
    std::size_t lowest = totals.front().index;
    std::size_t highest = lowest;
    for (const trialentry& e : totals) {
        lowest = std::min(lowest, e.index);
        highest = std::max(highest, e.index);
    }
    // Nothing reads trial back, but the cap test keeps and writes it: its growth is counted as the step's work.
    if (trial.empty()) {
        trialbase = lowest;
    } else if (lowest < trialbase) {
        work += workof(workkind::step, static_cast<long long>(trialbase - lowest + trial.size()));
        trial.insert(trial.begin(), trialbase - lowest, 0.0);
        trialbase = lowest;
    }
    if (trial.size() < highest - trialbase + 1) {
        work += workof(workkind::step, static_cast<long long>(highest - trialbase + 1 - trial.size()));
        trial.resize(highest - trialbase + 1, 0.0);
    }
}

// The cap test of one unit over its trial totals. The totals are written into trial, the running
// peak is raised by them, and the unit is accepted while the raised peak is not over the cap; the
// caller books an accepted unit's totals into profile and decides what becomes of the raised
// peaktrial after a rejection. (The field step tests against the set's capprofile instead, and
// stops at the first total over the cap.)
bool depositstep::passescap(const std::vector<trialentry>& totals)
{
    growtrial(totals);
    work += workof(workkind::step, static_cast<long long>(totals.size()));
    for (const trialentry& e : totals) {
        trial[e.index - trialbase] = e.total;
        if (e.total > state.peaktrial) {
            state.peaktrial = e.total;
        }
    }
    // Unlike the field step, the raised peaktrial stays after a rejection until the caller
    // decides (an upgrade keeps it).
    return passesatpeak(state, settings.caplimit, settings.capfactor);
}

void depositstep::booktotals(const std::vector<trialentry>& totals)
{
    work += workof(workkind::step, static_cast<long long>(totals.size()));
    for (const trialentry& e : totals) {
        state.profile[e.index] = e.total;
    }
}

// Appends zeros to profile for every calendar year after lastyear up to year, which becomes
// lastyear truncated. Unlike the field step, a year that is not finite changes nothing, the zeros
// reach the last whole year at or below it (none from 2^53 on), and only lastyear is held within
// 32 bits.
void depositstep::extendprofile(double year)
{
    if (!std::isfinite(year) || !(year > lastyear)) {
        return;
    }
    if (year < exactwholelimit) {
        appendzeroyears(state.profile, lastyear, static_cast<long long>(std::floor(year)), work);
    }
    lastyear = truncatedint(year);
}

// The production of a unit over the calendar years from this year to its lifeyear, as profile
// indices with the production there (in `unit`).
template <typename F>
const std::vector<trialentry>& depositstep::unityears(double lifeyear, F productionatindex)
{
    unit.clear();
    const double years = std::trunc(lifeyear) - std::trunc(profileyear()) + 1;
    if (years > 0) {
        unit.reserve(years < static_cast<double>(state.profile.size()) ? static_cast<std::size_t>(years)
                                                                       : state.profile.size());
    }
    forwhole(std::trunc(profileyear()), std::trunc(lifeyear), [&](double year) {
        work += workof(workkind::minepoint, 1) + workof(workkind::step, 1);
        const double i = year - settings.startbase - settings.yearoffset;
        std::size_t index = 0;
        if (wholeindex(i, state.profile.size(), index)) {
            unit.push_back({index, productionatindex(i)});
        }
    });
    return unit;
}

// Trial totals (in `totals`): profile plus the unit's production.
const std::vector<trialentry>& depositstep::withunit(const std::vector<trialentry>& production)
{
    work += workof(workkind::step, static_cast<long long>(production.size()));
    totals.assign(production.begin(), production.end());
    for (trialentry& e : totals) {
        e.total = state.profile[e.index] + e.total;
    }
    return totals;
}

// A unit the cap test rejected while mines were opened: the running peak goes back to the accepted
// one, and the unit is counted for the bookkeeping to take off. (The field step counts its
// rejections without their volume.)
void depositstep::rejectunit(double urr)
{
    restoreacceptedpeak(state);
    rejected += 1;
    rejectedurr += urr;
}

// ---- set-up and upgrades ------------------------------------------------------------------

// Set-up: the carried lastyear as the integer the step counts in, and how many upgrades the year
// may try (from the mines generated and not waiting, and the excess shortage).
void depositstep::setup()
{
    lastyear = truncatedint(state.lastyear);
    const double unupgradeable =
        static_cast<double>(state.generated) - static_cast<double>(state.waiting.size());
    upgradecount = std::ceil(unupgradeable * (pass.upgradefactor * pass.excess));
}

bool depositstep::qualifiesforupgrade(const cmines& mine) const
{
    const double threshold =
        settings.rampyears * 5 * mine.peak / 2 + (mine.peak + mine.peak) * settings.upgradeyears;
    return mine.endindex > yearindex() && mine.upgraded == -1 && mine.remaining > threshold;
}

// Tries one upgrade; true when the upgraded copy replaces the mine.
bool depositstep::tryupgrade(cmines& mine)
{
    const double age = yearindex() - mine.startindex + 1;
    const auto upgradedtotals = [&]() -> const std::vector<trialentry>& {
        totals.clear();
        forwhole(std::trunc(age), std::trunc(mine.endindex - mine.startindex + 1), [&](double j) {
            const double y = std::trunc(j + mine.startindex - 1);
            const double* entry = entryat(state.profile, j + mine.startindex - 2);
            if (entry == nullptr) {
                return;  // no booked year there: nothing to replace
            }
            // Its production as it was and upgraded (two curves), and the entry.
            work += workof(workkind::minepoint, 3) + workof(workkind::step, 1);
            const double old =
                prodmineattimet(mine.urr, mine.peak, settings.rampyears, mine.startindex, y, settings.minplateau);
            const double upgraded = upgradprodattimet(mine.urr, mine.remaining, mine.peak, settings.rampyears,
                                                      mine.startindex, y, settings.minplateau, age, mine.endindex,
                                                      out);
            totals.push_back(
                {static_cast<std::size_t>(std::trunc(j + mine.startindex - 2)), upgraded + (*entry - old)});
        });
        return totals;
    };
    if (capon(settings.capfactor) && !passescap(upgradedtotals())) {
        rejectedupgrades += 1;
        return false;  // peaktrial keeps the value the trial raised it to
    }
    // The booking computes the totals afresh, after the trial too (repeating the curve's warnings).
    booktotals(upgradedtotals());
    mine.urratupgrade = mine.remaining;
    mine.upgradeage = age;
    mine.upgraded = truncatedint(age);
    return true;
}

// Upgrades: the mines that qualify, the most remaining first, are tried while upgradecount lasts
// (a rejected try uses its slot); online becomes the others in reverse order, then the candidates.
// The new order is found on positions and the mines are moved into it in place.
void depositstep::upgrademines()
{
    if (!(upgradecount > 0) || state.online.empty()) {
        return;
    }
    std::vector<cmines>& online = state.online;
    work += sortunits(online.size());
    std::vector<std::size_t> order;       // the positions of the new online list
    std::vector<std::size_t> candidates;  // the qualifying mines, walked from the last
    order.reserve(online.size());
    for (std::size_t k = online.size(); k-- > 0;) {
        (qualifiesforupgrade(online[k]) ? candidates : order).push_back(k);
    }
    const std::size_t firstcandidate = order.size();
    const std::vector<sortkey> leastfirst =
        stableorder(candidates.size(), [&](std::size_t i) { return online[candidates[i]].remaining; });
    for (auto it = leastfirst.rbegin(); it != leastfirst.rend(); ++it) {
        order.push_back(candidates[it->rank]);
    }
    arrangeinorder(online, order);
    double upgradesdone = 0;
    for (std::size_t j = firstcandidate; j < online.size() && upgradesdone < upgradecount; ++j) {
        upgradesdone += 1;
        tryupgrade(online[j]);
    }
}

// ---- depletion ----------------------------------------------------------------------------

// Two mines that are not upgraded and have one plain curve: the same URR, peak and start to the
// bit, on which alone the plain curve depends (it writes nothing). An upgraded mine's curve may
// write a message, so it is evaluated for each upgraded mine.
bool sameplaincurve(const cmines& a, const cmines& b)
{
    return a.upgraded == -1 && b.upgraded == -1 && samebits(a.urr, b.urr) && samebits(a.peak, b.peak) &&
           samebits(a.startindex, b.startindex);
}

// Depletion: every producing mine still inside its life and with something left produces this
// year's volume, a mine that is not upgraded in the year index truncated, an upgraded one in the
// year index itself.
void depositstep::depletemines()
{
    work += workof(workkind::minecarried, static_cast<long long>(state.online.size()));
    depleteunits(
        state.prevonline, state.online,
        [](std::vector<cmines>& mines, std::size_t count) { mines.reserve(count); },
        [this](const cmines& mine) { return mine.endindex + 1 > yearindex() && mine.remaining > 0; },
        [this](const cmines& mine) {
            return production(mine, mine.upgraded == -1 ? std::trunc(yearindex()) : yearindex());
        },
        sameplaincurve);
}

// ---- opening ------------------------------------------------------------------------------

// Tries one waiting mine for reopening; true when it was accepted and appended to online.
bool depositstep::tryreopen(cmines copy)
{
    const double rampyears = settings.rampyears;
    const std::vector<double>& minplateau = settings.minplateau;
    // A mine whose last production passed its remaining volume is reopened with nothing left,
    // after a warning; unlike the field step's, the text has a blank before the value.
    clearnegativeremaining(copy.remaining, " ", out);
    const bool plain = copy.upgraded == -1;
    work += workof(workkind::minepoint, 1);
    const double life =
        minelife(copy.remaining, plain ? copy.peak : 2 * copy.peak, rampyears, profileyear(), minplateau);
    extendprofile(life);
    const double start = yearindex();  // the reopened curve starts this year
    const std::vector<trialentry>& production = unityears(life, [&](double i) {
        if (plain) {
            return prodmineattimet(copy.urr, copy.peak, rampyears, copy.startindex, i - start + 1 + copy.startindex,
                                   minplateau);
        }
        return upgradprodattimet(copy.urr, copy.urr, copy.peak, rampyears, start, i + 1, minplateau, 0,
                                 copy.endindex, out);
    });
    const std::vector<trialentry>& withcopy = withunit(production);
    if (capon(settings.capfactor) && !passescap(withcopy)) {
        rejectunit(copy.urr);
        return false;
    }
    booktotals(withcopy);
    cmines reopened = copy;
    reopened.startindex = start;
    reopened.lifeyear = life;
    reopened.urratupgrade = plain ? 0 : copy.urr;
    reopened.upgradeage = 0;
    reopened.endindex = life - settings.startbase - settings.yearoffset + 1;
    const double thisyear =
        plain ? prodmineattimet(copy.urr, copy.peak, rampyears, copy.startindex, copy.startindex, minplateau)
              : upgradprodattimet(copy.urr, copy.urr, copy.peak, rampyears, start, start, minplateau, 0,
                                  copy.endindex, out);
    reopened.remaining = copy.remaining - thisyear;
    work += workof(workkind::minepoint, 1) + workof(workkind::step, 1);
    state.online.push_back(reopened);
    return true;
}

// Reopens waiting mines from the back of the list while the target asks for more; returns the
// mines provided: last year's count raised by every mine tried, accepted or not.
double depositstep::reopenwaiting()
{
    const double waitingcount = static_cast<double>(state.waiting.size());
    const double gap = state.minestarget - state.minesprev;
    const double reopencount = waitingcount > gap ? gap : waitingcount;
    work += workof(workkind::step, static_cast<long long>(state.waiting.size()));
    std::vector<std::size_t> rejectedslots;
    std::size_t tries = 0;
    forwhole(1, std::trunc(reopencount), [&](double i) {
        const std::size_t position = state.waiting.size() - static_cast<std::size_t>(i);
        ++tries;
        if (!tryreopen(state.waiting.at(position))) {
            rejectedslots.push_back(position);
        }
    });
    // The mines not tried (the positions below waitingcount - reopencount) stay, then the rejected.
    requeuerejected(state.waiting, tries, rejectedslots);
    return waitingcount + state.minesprev > state.minestarget ? state.minestarget : state.minesprev + waitingcount;
}

// A new standard mine of this call, of the sized URR and peak, with life `life`, its first year's
// production taken off.
cmines depositstep::newstandardmine(double life)
{
    const double urr = state.newmineurr;
    const double peak = state.newminepeak;
    cmines mine;
    mine.startindex = yearindex();
    mine.peak = peak;
    mine.urr = urr;
    mine.lifeyear = life;
    mine.urratupgrade = 0;
    mine.upgradeage = 0;
    mine.initialurr = urr;
    mine.endindex = life - settings.startbase - settings.yearoffset + 1;
    work += workof(workkind::minepoint, 1);
    mine.remaining = urr - prodmineattimet(urr, peak, settings.rampyears, yearindex(), yearindex(),
                                           settings.minplateau);
    mine.upgraded = -1;
    return mine;
}

// With the cap on, the new mines one at a time, each through the cap test; a rejected one waits
// with its whole URR.
void depositstep::opencapped(const cmines& mine, const std::vector<trialentry>& production, double minesprovided)
{
    forwhole(std::trunc(minesprovided + 1), std::trunc(state.minestarget), [&](double) {
        work += workof(workkind::step, 1);
        const std::vector<trialentry>& withmine = withunit(production);
        state.generated = truncatedint(static_cast<double>(state.generated) + 1);
        if (passescap(withmine)) {
            booktotals(withmine);
            state.online.push_back(mine);
        } else {
            rejectunit(mine.urr);
            cmines waitingmine = mine;
            waitingmine.remaining = mine.urr;
            state.waiting.push_back(waitingmine);
        }
    });
}

// With the cap off, all the new mines at once: their production booked as one product.
void depositstep::openuncapped(const cmines& mine, const std::vector<trialentry>& production, double minesprovided)
{
    const double n = state.minestarget - minesprovided;
    work += workof(workkind::step, static_cast<long long>(production.size()));
    for (const trialentry& e : production) {
        state.profile[e.index] = state.profile[e.index] + e.total * n;
    }
    state.generated = truncatedint(static_cast<double>(state.generated) + n);
    forwhole(1, n, [&](double) {
        work += workof(workkind::step, 1);
        state.online.push_back(mine);
    });
}

// Opens new standard mines from the mines provided up to the target, each through the cap test
// when it is on (a rejected one waits); with the cap off all of them at once.
void depositstep::opennewmines(double minesprovided)
{
    const double urr = state.newmineurr;
    const double peak = state.newminepeak;
    if (!(urr > 0)) {
        // A mine of no URR has no curve: none is opened, booked, tested or counted.
        return;
    }
    const double rampyears = settings.rampyears;
    const std::vector<double>& minplateau = settings.minplateau;
    const double start = yearindex();  // the new curves start this year
    work += workof(workkind::minepoint, 1);
    const double life = minelife(urr, peak, rampyears, profileyear(), minplateau);
    extendprofile(life);
    const std::vector<trialentry>& production =
        unityears(life, [&](double i) { return prodmineattimet(urr, peak, rampyears, start, i + 1, minplateau); });
    const cmines mine = newstandardmine(life);
    if (capon(settings.capfactor)) {
        opencapped(mine, production, minesprovided);
    } else {
        openuncapped(mine, production, minesprovided);
    }
}

// Opening, when the target asks for more mines than last year's: waiting mines reopened first,
// then new standard mines.
void depositstep::openmines()
{
    if (!(state.minestarget > state.minesprev)) {
        return;
    }
    double minesprovided = state.minesprev;
    if (!state.waiting.empty()) {
        minesprovided = reopenwaiting();
    }
    if (state.minestarget > minesprovided) {
        opennewmines(minesprovided);
    }
}

// ---- shutting -----------------------------------------------------------------------------

// The shut mines' production taken out of profile from this year through their last years. Mines
// that follow each other with one plain curve and one last year take the same production off the
// same entries: the curve is evaluated once a year for all of them, and each entry takes their
// subtractions at once (repeatedsum, to the bit).
void depositstep::unbookshut(const std::vector<cmines>& shut)
{
    for (std::size_t i = 0; i < shut.size();) {
        const cmines& mine = shut[i];
        const std::size_t run = runof(shut, i, [](const cmines& a, const cmines& b) {
            return sameplaincurve(a, b) && samebits(a.endindex, b.endindex);
        });
        const auto mines = static_cast<long long>(run);
        forwhole(std::trunc(yearindex() - mine.startindex + 1), std::trunc(mine.endindex - mine.startindex + 1),
                 [&](double k) {
                     work += workof(workkind::step, 1);
                     double* entry = entryat(state.profile, mine.startindex + k - 2);
                     if (entry == nullptr) {
                         return;
                     }
                     const double v = production(mine, mine.startindex + k - 1);
                     *entry = run == 1 ? *entry - v : repeatedsum(*entry, -v, mines, work);
                 });
        i += run;
    }
}

// Shutting, when the target asks for fewer mines than last year's: the chosen mines move to the
// back of waiting with their reserves as URR, and leave the books for the rest of their lives.
void depositstep::shutmines()
{
    if (!(state.minesprev > state.minestarget)) {
        return;
    }
    state.shutnetprev = state.shutnet;
    state.shutnet += state.minesprev - state.minestarget;
    work += sortunits(state.online.size());
    shutty2 chosen = shuttingmines2(std::move(state.online), settings.rampyears, yearindex(),
                                    state.minesprev - state.minestarget, settings.minplateau, out, buffers);
    state.minestarget += chosen.shortfall;
    state.shutnet -= chosen.shortfall;
    state.online = std::move(chosen.kept);
    state.reservesbooked = state.developed - chosen.backreserves;
    state.reserves = state.developed - chosen.backreserves;
    for (const cmines& mine : chosen.shut) {
        const double shutreserves = production(mine, yearindex()) + mine.remaining;
        state.developed -= shutreserves;
        state.reserves -= shutreserves;
        state.reservesbooked -= shutreserves;
        work += workof(workkind::step, 2);
        cmines copy = mine;
        copy.urr = shutreserves;
        copy.remaining = shutreserves;
        state.waiting.push_back(copy);
    }
    state.shuttotal += static_cast<double>(chosen.shut.size());
    unbookshut(chosen.shut);
}

// ---- the year's bookkeeping ---------------------------------------------------------------

// The units the cap test rejected taken off the counts and the books. (The field step has no
// booked reserves or developed URR to take them off.)
void depositstep::takeoffrejected()
{
    if (takeoffrejectedcount(state.minestarget, state.minesprev, rejected)) {
        state.reserves -= rejectedurr;
        state.reservesbooked = state.reserves;
        state.developed -= rejectedurr;
    }
}

// The year's bookkeeping: this year's count, the disruptions' turn, the cumulative production
// brought up to the end of last year, the units the cap test rejected taken off the counts and
// the books, the rescale after a change record.
void depositstep::bookkeeping()
{
    state.minesprev = state.minestarget;
    if (turndisruptions(state, settings.disruptions, deposityear(), state.minestarget) != 0) {
        // A deposit also records its reserves and producing mines at the start.
        state.reservesatdisruption = state.reserves;
        state.onlineatdisruption = static_cast<double>(state.online.size());
    }
    const double previousyear = addlastyear(state, yearindex());
    takeoffrejected();
    if (pass.rescale) {
        rescalecumprod(state, settings.growthcoefold, settings.growthcoef, previousyear);
    }
}

// ---- reserve and mine targets -------------------------------------------------------------

void depositstep::sizenewmine()
{
    const newminesize size = supplysim::sizenewmine(settings, deposityear());
    state.newminepeak = size.peak;
    state.newmineurr = size.urr;
}

// Lowers the mine target by the mines whose URR covers the booked reserves above the target: the
// mines alive next year, counted with what they will have left then (named by their position in
// online, not copied).
void depositstep::removesurplus(double reservetarget)
{
    const double nextyear = yearindex() + 1;
    std::vector<minecandidate>& alive = buffers.alive;
    alive.clear();
    alive.reserve(state.online.size());
    work += sortunits(state.online.size());
    for (std::size_t i = 0; i < state.online.size(); ++i) {
        const cmines& mine = state.online[i];
        if (mine.endindex + 1 > nextyear && mine.remaining > 0) {
            alive.push_back(
                {i, mine.remaining - production(mine, mine.upgraded == -1 ? std::trunc(nextyear) : nextyear)});
        }
    }
    if (!alive.empty()) {
        state.minestarget -= howmanyminestoremove(state.online, alive, settings.rampyears, nextyear,
                                                  state.reservesbooked - reservetarget, settings.minplateau, buffers);
    }
}

// Counts waiting mines back into the plan, the last first, until the developed URR reaches the
// target (at least one); the mines stay waiting for the opening of next year.
void depositstep::takebackwaiting(double reservetarget)
{
    for (std::size_t k = state.waiting.size(); k-- > 0;) {
        work += workof(workkind::step, 1);
        state.developed += state.waiting[k].urr;
        state.minestarget += 1;
        takenback += 1;
        if (state.developed >= reservetarget) {
            break;
        }
    }
    if (state.developed >= reservetarget) {
        state.reserves = reservetarget;
        state.reservesbooked = reservetarget;
    }
}

// Adds new standard mines until the target is developed; mines that would pass the deposit's URR
// share what is left of it.
void depositstep::addnewmines(double reservetarget)
{
    const double totalurr = settings.totalurr;
    sizenewmine();
    if (state.newmineurr > totalurr - state.developed) {
        state.newmineurr = totalurr - state.developed;
    }
    const double newtarget = state.minestarget + std::ceil((reservetarget - state.developed) / state.newmineurr);
    if ((newtarget - state.minestarget) * state.newmineurr + state.developed > totalurr) {
        double newcount = 0;
        bool passed = false;
        forwhole(std::trunc(state.minestarget) + 1, newtarget, [&](double) {
            work += workof(workkind::step, 1);
            newcount += 1;
            if (!passed && newcount * state.newmineurr + state.developed > totalurr) {
                passed = true;
                state.minestarget += newcount;
                state.newmineurr = (totalurr - state.developed) / newcount;
            }
        });
    } else {
        state.minestarget = newtarget;
    }
    state.reserves = reservetarget;
    state.reservesbooked = reservetarget;
    state.developed += (state.minestarget - state.minesprev - takenback) * state.newmineurr;
}

// Counts back waiting mines and adds new standard mines until the target is developed; once the
// deposit's whole URR is developed, the booked reserves are the reserves.
void depositstep::fill(double reservetarget)
{
    const double totalurr = settings.totalurr;
    if (reservetarget > state.developed && state.developed != totalurr) {
        if (reservetarget > totalurr) {
            reservetarget = totalurr;
        }
        if (!state.waiting.empty()) {
            takebackwaiting(reservetarget);
        }
        if (reservetarget > state.developed && state.developed != totalurr) {
            addnewmines(reservetarget);
        }
    }
    if (state.developed == totalurr) {
        state.reservesbooked = state.reserves;
    }
}

// Applies a target when the booked reserves and the developed URR do not ask for more mines or
// fewer; false when they do.
bool depositstep::settledtarget(double reservetarget)
{
    if (state.reservesbooked > reservetarget || reservetarget > state.developed) {
        return false;
    }
    state.reserves = reservetarget;
    state.reservesbooked = reservetarget;
    return true;
}

// The normal rule: the reserves relax toward growthlevel at a pace set by last year's production
// (cumprodchange) and grow by reservegrowth; surplus mines are counted off, and waiting and new
// mines counted in, to match.
void depositstep::normaltarget(double cumprodchange)
{
    const double growthlevel = settings.growthlevel;
    const double reserveweight = std::exp(-settings.growthcoef * cumprodchange / settings.totalurr);
    // Booked reserves of 0 take the limit of the law as reserves go to 0.
    const double reservetarget =
        state.reserves == 0 ? growthlevel - growthlevel * reserveweight
                            : state.reserves * ((growthlevel - growthlevel * reserveweight) / state.reserves +
                                                reserveweight + pass.reservegrowth);
    if (settledtarget(reservetarget)) {
        return;
    }
    if (state.reservesbooked > reservetarget) {
        removesurplus(reservetarget);
    }
    fill(reservetarget);
}

// The disrupted rule, while a disruption is in force: its factor times the reserves at its start;
// reserves above that lower the mine target from the mines at its start, and a target above the
// developed URR counts mines in as the normal rule does.
void depositstep::disruptedtarget()
{
    const disr* d = disruptioninforce(state, settings.disruptions);
    if (d == nullptr) {
        return;
    }
    const double factor = disruptionfactor(*d, deposityear());
    const double reservetarget = factor * state.reservesatdisruption;
    if (settledtarget(reservetarget)) {
        return;
    }
    if (state.reservesbooked > reservetarget) {
        // Reserves above the target only ever take mines away: a target above the mines the
        // deposit has would open mines whose URR was never developed.
        const double minestarget =
            std::ceil(factor * state.onlineatdisruption) + (state.targetatdisruption - state.onlineatdisruption);
        if (minestarget < state.minestarget) {
            state.minestarget = minestarget;
        }
    }
    fill(reservetarget);
}

// Next year's reserve and mine targets: by the normal rule unless in a final push or a
// disruption, and by the disrupted rule in a disruption.
void depositstep::settargets()
{
    const double cumprodchange = takecumprodincrease(state);
    if (!state.finalpush && !state.indisruption) {
        normaltarget(cumprodchange);
    }
    disruptedtarget();
}

// ---- the end of the deposit and the result -------------------------------------------------

// When next year has nothing booked and no further mine is wanted: the deposit ends when nothing is
// left to develop, else it makes a final push that develops the rest at once.
void depositstep::endorfinalpush()
{
    const double threshold = negligibleproduction;
    const double totalurr = settings.totalurr;
    if (!(threshold > entryor0(state.profile, std::trunc(yearindex())) && state.minesprev >= state.minestarget)) {
        return;
    }
    if (threshold > totalurr - state.developed) {
        state.active = false;
        return;
    }
    state.reserves = totalurr;
    state.reservesbooked = totalurr;
    state.finalpush = true;
    state.minestarget = state.minesprev;
    work += workof(workkind::step, static_cast<long long>(state.waiting.size()));
    for (auto it = state.waiting.rbegin(); it != state.waiting.rend(); ++it) {
        state.developed += it->urr;
        state.minestarget += 1;
        takenback += 1;
    }
    sizenewmine();
    if (!(state.newmineurr > 0) || !(totalurr - state.developed < state.newmineurr * exactwholelimit)) {
        return;  // no positive size fills the rest in a count a double can hold
    }
    double newcount = 1;
    while (!(newcount * state.newmineurr + state.developed > totalurr)) {
        work += workof(workkind::step, 1);
        newcount += 1;
    }
    state.minestarget += newcount;
    state.newmineurr = (totalurr - state.developed) / newcount;
    state.developed = totalurr;
}

// The result: the working state, with lastyear back as a double, this year's booked production
// and what the call counted (its cap rejections, upgrades included, and its work).
painful depositstep::result()
{
    state.lastyear = static_cast<double>(lastyear);
    state.thisyear = entryor0(state.profile, std::trunc(yearindex()) - 1);
    state.caprejections = truncatedint(rejected + rejectedupgrades);
    state.workunits = work;
    return std::move(state);
}

}  // namespace

painful painfulmodelproc(painful state, const depositsettings& settings, const depositpass& pass, std::ostream& out)
{
    depositstep step(std::move(state), settings, pass, out);
    step.setup();
    step.upgrademines();
    step.depletemines();
    step.openmines();
    step.shutmines();
    step.bookkeeping();
    step.settargets();
    step.endorfinalpush();
    return step.result();
}

}  // namespace supplysim
