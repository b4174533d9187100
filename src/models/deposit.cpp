// The yearly step of one deposit, in the order it runs: set-up, upgrades of producing mines, their
// depletion, the opening of mines (waiting mines reopened, then new ones), shutting, the year's
// bookkeeping, the reserve and mine targets, the end of the deposit and the result.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <utility>

#include "models/deposit.h"
#include "models/depletion.h"
#include "models/disruptions.h"
#include "models/librarymath.h"
#include "models/shutting.h"
#include "models/wholenumbers.h"
#include "models/workunits.h"

namespace supplysim {

namespace {

// One index of profile with the trial total of a unit there.
struct trialentry {
    std::size_t index = 0;
    double total = 0.0;
};

// The working values of one call beyond the carried state itself.
struct depositstep {
    painful st;  // the working copy of the carried state; becomes the result
    const depositsettings& set;
    const depositpass& pass;
    std::ostream& out;
    std::int32_t lastyear = 0;  // the parameter of that name is an integer
    // Trial totals of the cap test, indexed like profile from trialbase on: only the indices the
    // call's units cover (every unit's run starts at this call's index), never cleared within it.
    std::vector<double> trial;
    std::size_t trialbase = 0;
    double rejected = 0.0;      // units the cap test rejected while mines were opened
    double rejectedurr = 0.0;   // their URR
    double upgradecount = 0.0;
    long long work = stepunits;  // units of work of the call: curve points, mines moved, entries written

    depositstep(painful state, const depositsettings& settings, const depositpass& thispass, std::ostream& stream)
        : st(std::move(state)), set(settings), pass(thispass), out(stream)
    {
    }

    double yearindex() const { return pass.yearindex; }
    double frame() const { return static_cast<double>(set.yearoffset) + static_cast<double>(set.startbase); }
    // The calendar year of this call in the profile frame.
    double profileyear() const { return frame() + pass.yearindex - 1; }
    // The year in which disruptions and the new-mine peak curve are read.
    double deposityear() const { return static_cast<double>(set.startbase) + pass.yearindex - 1; }
    bool capon() const { return set.capfactor > 0; }
    double production(const cmines& mine, double time)
    {
        ++work;
        return mineproduction(mine, set.rampyears, time, set.minplateau, out);
    }
};

// trial grown with zeros to cover every index of `totals`, downward from trialbase as well as up.
void growtrial(depositstep& w, const std::vector<trialentry>& totals)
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
    if (w.trial.empty()) {
        w.trialbase = lowest;
    } else if (lowest < w.trialbase) {
        w.work += static_cast<long long>(w.trialbase - lowest + w.trial.size());
        w.trial.insert(w.trial.begin(), w.trialbase - lowest, 0.0);
        w.trialbase = lowest;
    }
    if (w.trial.size() < highest - w.trialbase + 1) {
        w.work += static_cast<long long>(highest - w.trialbase + 1 - w.trial.size());
        w.trial.resize(highest - w.trialbase + 1, 0.0);
    }
}

// The cap test of one unit over its trial totals. The totals are written into trial, the running
// peak is raised by them, and the unit is accepted while the raised peak times capfactor stays at
// or below caplimit; the caller books an accepted unit's totals into profile and decides what
// becomes of the raised peaktrial after a rejection.
bool passescap(depositstep& w, const std::vector<trialentry>& totals)
{
    growtrial(w, totals);
    w.work += static_cast<long long>(totals.size());
    for (const trialentry& e : totals) {
        w.trial[e.index - w.trialbase] = e.total;
        if (e.total > w.st.peaktrial) {
            w.st.peaktrial = e.total;
        }
    }
    if (!(w.set.caplimit >= w.st.peaktrial * w.set.capfactor)) {
        ++w.st.caprejections;
        return false;
    }
    w.st.peakaccepted = w.st.peaktrial;
    return true;
}

void booktotals(depositstep& w, const std::vector<trialentry>& totals)
{
    w.work += static_cast<long long>(totals.size());
    for (const trialentry& e : totals) {
        w.st.profile[e.index] = e.total;
    }
}

// Appends zeros to profile for every calendar year after lastyear up to year (a whole value).
void extendprofile(depositstep& w, double year)
{
    if (!std::isfinite(year) || !(year > w.lastyear)) {
        return;
    }
    forwhole(static_cast<double>(w.lastyear) + 1, year, [&](double) {
        ++w.work;
        w.st.profile.push_back(0.0);
    });
    w.lastyear = truncatedint(year);
}

// ---- set-up and upgrades ------------------------------------------------------------------

// Set-up: the carried lastyear as the integer it is passed as, and how many upgrades the year may
// try (from the mines generated and not waiting, and the excess shortage).
void setup(depositstep& w)
{
    w.lastyear = truncatedint(w.st.lastyear);
    w.st.caprejections = 0;
    const double unupgradeable =
        static_cast<double>(w.st.generated) - static_cast<double>(w.st.waiting.size());
    w.upgradecount = std::ceil(unupgradeable * (w.pass.upgradefactor * w.pass.excess));
}

bool qualifiesforupgrade(const depositstep& w, const cmines& mine)
{
    const double threshold = w.set.rampyears * 5 * mine.peak / 2 + (mine.peak + mine.peak) * w.set.upgradeyears;
    return mine.endindex > w.yearindex() && mine.upgraded == -1 && mine.remaining > threshold;
}

// Tries one upgrade; true when the upgraded copy replaces the mine.
bool tryupgrade(depositstep& w, cmines& mine)
{
    const double age = w.yearindex() - mine.startindex + 1;
    const auto upgradedtotals = [&]() {
        std::vector<trialentry> totals;
        forwhole(std::trunc(age), std::trunc(mine.endindex - mine.startindex + 1), [&](double j) {
            const double y = std::trunc(j + mine.startindex - 1);
            const double* entry = entryat(w.st.profile, j + mine.startindex - 2);
            if (entry == nullptr) {
                return;  // no booked year there: nothing to replace
            }
            w.work += 3;
            const double old =
                prodmineattimet(mine.urr, mine.peak, w.set.rampyears, mine.startindex, y, w.set.minplateau);
            const double upgraded = upgradprodattimet(mine.urr, mine.remaining, mine.peak, w.set.rampyears,
                                                      mine.startindex, y, w.set.minplateau, age, mine.endindex, w.out);
            totals.push_back(
                {static_cast<std::size_t>(std::trunc(j + mine.startindex - 2)), upgraded + (*entry - old)});
        });
        return totals;
    };
    if (w.capon() && !passescap(w, upgradedtotals())) {
        return false;  // peaktrial keeps the value the trial raised it to
    }
    // The booking computes the totals afresh, after the trial too (repeating the curve's warnings).
    booktotals(w, upgradedtotals());
    mine.urratupgrade = mine.remaining;
    mine.upgradeage = age;
    mine.upgraded = truncatedint(age);
    return true;
}

// Upgrades: the mines that qualify, the most remaining first, are tried while upgradecount lasts
// (a rejected try uses its slot); online becomes the others in reverse order, then the candidates.
void upgrademines(depositstep& w)
{
    if (!(w.upgradecount > 0) || w.st.online.empty()) {
        return;
    }
    std::vector<cmines> newonline;
    std::vector<cmines> candidates;
    w.work += sortunits(w.st.online.size());
    for (auto it = w.st.online.rbegin(); it != w.st.online.rend(); ++it) {
        (qualifiesforupgrade(w, *it) ? candidates : newonline).push_back(*it);
    }
    std::stable_sort(candidates.begin(), candidates.end(), splitterremain);
    double upgradesdone = 0;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        cmines mine = *it;
        if (upgradesdone < w.upgradecount) {
            upgradesdone += 1;
            tryupgrade(w, mine);
        }
        newonline.push_back(mine);
    }
    w.st.online = std::move(newonline);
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
void depletemines(depositstep& w)
{
    w.work += static_cast<long long>(w.st.online.size());
    depleteunits(
        w.st.prevonline, w.st.online,
        [](std::vector<cmines>& mines, std::size_t count) { mines.reserve(count); },
        [&w](const cmines& mine) { return mine.endindex + 1 > w.yearindex() && mine.remaining > 0; },
        [&w](const cmines& mine) {
            return w.production(mine, mine.upgraded == -1 ? std::trunc(w.yearindex()) : w.yearindex());
        },
        sameplaincurve);
}

// ---- opening ------------------------------------------------------------------------------

// The production of a unit over the calendar years from this year to its lifeyear, as profile
// indices with the production there.
template <typename F>
std::vector<trialentry> unityears(depositstep& w, double lifeyear, F productionatindex)
{
    std::vector<trialentry> years;
    forwhole(std::trunc(w.profileyear()), std::trunc(lifeyear), [&](double year) {
        w.work += 2;
        const double i = year - w.set.startbase - w.set.yearoffset;
        std::size_t index = 0;
        if (wholeindex(i, w.st.profile.size(), index)) {
            years.push_back({index, productionatindex(i)});
        }
    });
    return years;
}

// Trial totals: profile plus the unit's production.
std::vector<trialentry> withunit(depositstep& w, const std::vector<trialentry>& unit)
{
    w.work += static_cast<long long>(unit.size());
    std::vector<trialentry> totals = unit;
    for (trialentry& e : totals) {
        e.total = w.st.profile[e.index] + e.total;
    }
    return totals;
}

// Tries one waiting mine for reopening; true when it was accepted and appended to online.
bool tryreopen(depositstep& w, cmines copy)
{
    const double rampyears = w.set.rampyears;
    const std::vector<double>& minplateau = w.set.minplateau;
    if (copy.remaining < 0) {
        w.out << "warning remaining reserves are negative, panic if the following is smaller than -1 "
              << copy.remaining << '\n';
        copy.remaining = 0;
    }
    const bool plain = copy.upgraded == -1;
    const double life =
        minelife(copy.remaining, plain ? copy.peak : 2 * copy.peak, rampyears, w.profileyear(), minplateau);
    extendprofile(w, life);
    const double yearindex = w.yearindex();
    const std::vector<trialentry> unit = unityears(w, life, [&](double i) {
        if (plain) {
            return prodmineattimet(copy.urr, copy.peak, rampyears, copy.startindex,
                                   i - yearindex + 1 + copy.startindex, minplateau);
        }
        return upgradprodattimet(copy.urr, copy.urr, copy.peak, rampyears, yearindex, i + 1, minplateau, 0,
                                 copy.endindex, w.out);
    });
    const std::vector<trialentry> totals = withunit(w, unit);
    if (w.capon() && !passescap(w, totals)) {
        w.st.peaktrial = w.st.peakaccepted;
        w.rejected += 1;
        w.rejectedurr += copy.urr;
        return false;
    }
    booktotals(w, totals);
    cmines reopened = copy;
    reopened.startindex = yearindex;
    reopened.lifeyear = life;
    reopened.urratupgrade = plain ? 0 : copy.urr;
    reopened.upgradeage = 0;
    reopened.endindex = life - w.set.startbase - w.set.yearoffset + 1;
    const double thisyear =
        plain ? prodmineattimet(copy.urr, copy.peak, rampyears, copy.startindex, copy.startindex, minplateau)
              : upgradprodattimet(copy.urr, copy.urr, copy.peak, rampyears, yearindex, yearindex, minplateau, 0,
                                  copy.endindex, w.out);
    reopened.remaining = copy.remaining - thisyear;
    ++w.work;
    w.st.online.push_back(reopened);
    return true;
}

// Reopens waiting mines from the back of the list while the target asks for more; returns the
// mines provided: last year's count raised by every mine tried, accepted or not.
double reopenwaiting(depositstep& w)
{
    painful& st = w.st;
    const double waitingcount = static_cast<double>(st.waiting.size());
    const double gap = st.minestarget - st.minesprev;
    const double reopencount = waitingcount > gap ? gap : waitingcount;
    std::vector<cmines> stillwaiting;
    w.work += static_cast<long long>(st.waiting.size());
    for (std::size_t position = 0; static_cast<double>(position) < waitingcount - reopencount; ++position) {
        stillwaiting.push_back(st.waiting.at(position));
    }
    std::vector<std::size_t> rejectedslots;
    forwhole(1, std::trunc(reopencount), [&](double i) {
        const std::size_t position = st.waiting.size() - static_cast<std::size_t>(i);
        if (!tryreopen(w, st.waiting.at(position))) {
            rejectedslots.push_back(position);
        }
    });
    for (auto it = rejectedslots.rbegin(); it != rejectedslots.rend(); ++it) {
        stillwaiting.push_back(st.waiting.at(*it));
    }
    st.waiting = std::move(stillwaiting);
    return waitingcount + st.minesprev > st.minestarget ? st.minestarget : st.minesprev + waitingcount;
}

// Opens new standard mines from the mines provided up to the target, each through the cap test
// when it is on (a rejected one waits); with the cap off all of them at once.
void opennewmines(depositstep& w, double minesprovided)
{
    painful& st = w.st;
    const double urr = st.newmineurr;
    const double peak = st.newminepeak;
    if (!(urr > 0)) {
        // A mine of no URR has no curve: none is opened, booked, tested or counted.
        return;
    }
    const double rampyears = w.set.rampyears;
    const std::vector<double>& minplateau = w.set.minplateau;
    const double yearindex = w.yearindex();
    const double life = minelife(urr, peak, rampyears, w.profileyear(), minplateau);
    extendprofile(w, life);
    const std::vector<trialentry> unit = unityears(
        w, life, [&](double i) { return prodmineattimet(urr, peak, rampyears, yearindex, i + 1, minplateau); });
    cmines mine;
    mine.startindex = yearindex;
    mine.peak = peak;
    mine.urr = urr;
    mine.lifeyear = life;
    mine.urratupgrade = 0;
    mine.upgradeage = 0;
    mine.initialurr = urr;
    mine.endindex = life - w.set.startbase - w.set.yearoffset + 1;
    mine.remaining = urr - prodmineattimet(urr, peak, rampyears, yearindex, yearindex, minplateau);
    mine.upgraded = -1;
    if (w.capon()) {
        forwhole(std::trunc(minesprovided + 1), std::trunc(st.minestarget), [&](double) {
            ++w.work;
            const std::vector<trialentry> totals = withunit(w, unit);
            st.generated = truncatedint(static_cast<double>(st.generated) + 1);
            if (passescap(w, totals)) {
                booktotals(w, totals);
                st.online.push_back(mine);
            } else {
                st.peaktrial = st.peakaccepted;
                cmines waitingmine = mine;
                waitingmine.remaining = urr;
                st.waiting.push_back(waitingmine);
                w.rejected += 1;
                w.rejectedurr += urr;
            }
        });
        return;
    }
    const double n = st.minestarget - minesprovided;
    w.work += static_cast<long long>(unit.size());
    for (const trialentry& e : unit) {
        st.profile[e.index] = st.profile[e.index] + e.total * n;
    }
    st.generated = truncatedint(static_cast<double>(st.generated) + n);
    forwhole(1, n, [&](double) {
        ++w.work;
        st.online.push_back(mine);
    });
}

// Opening, when the target asks for more mines than last year's: waiting mines reopened first,
// then new standard mines.
void openmines(depositstep& w)
{
    if (!(w.st.minestarget > w.st.minesprev)) {
        return;
    }
    double minesprovided = w.st.minesprev;
    if (!w.st.waiting.empty()) {
        minesprovided = reopenwaiting(w);
    }
    if (w.st.minestarget > minesprovided) {
        opennewmines(w, minesprovided);
    }
}

// ---- shutting -----------------------------------------------------------------------------

// Shutting, when the target asks for fewer mines than last year's: the chosen mines move to the
// back of waiting with their reserves as URR, and leave the books for the rest of their lives.
void shutmines(depositstep& w)
{
    painful& st = w.st;
    if (!(st.minesprev > st.minestarget)) {
        return;
    }
    st.shutnetprev = st.shutnet;
    st.shutnet += st.minesprev - st.minestarget;
    w.work += sortunits(st.online.size());
    shutty2 chosen = shuttingmines2(st.online, w.set.rampyears, w.yearindex(), st.minesprev - st.minestarget,
                                    w.set.minplateau, w.out);
    st.minestarget += chosen.shortfall;
    st.shutnet -= chosen.shortfall;
    st.online = std::move(chosen.kept);
    st.reservesbooked = st.developed - chosen.backreserves;
    st.reserves = st.developed - chosen.backreserves;
    std::vector<cmines> copies;
    for (const cmines& mine : chosen.shut) {
        const double shutreserves = w.production(mine, w.yearindex()) + mine.remaining;
        st.developed -= shutreserves;
        st.reserves -= shutreserves;
        st.reservesbooked -= shutreserves;
        w.work += 2;
        cmines copy = mine;
        copy.urr = shutreserves;
        copy.remaining = shutreserves;
        copies.push_back(copy);
    }
    st.waiting.insert(st.waiting.end(), copies.begin(), copies.end());
    st.shuttotal += static_cast<double>(chosen.shut.size());
    for (const cmines& mine : chosen.shut) {
        forwhole(std::trunc(w.yearindex() - mine.startindex + 1), std::trunc(mine.endindex - mine.startindex + 1),
                 [&](double k) {
                     ++w.work;
                     double* entry = entryat(st.profile, mine.startindex + k - 2);
                     if (entry != nullptr) {
                         *entry -= w.production(mine, mine.startindex + k - 1);
                     }
                 });
    }
}

// ---- the year's bookkeeping ---------------------------------------------------------------

// The year's bookkeeping: this year's count, the disruptions' turn, the cumulative production
// brought up to the end of last year, the units the cap test rejected taken off the counts and
// the books, the rescale after a change record.
void bookkeeping(depositstep& w)
{
    painful& st = w.st;
    st.minesprev = st.minestarget;
    if (turndisruptions(st, w.set.disruptions, w.deposityear(), st.minestarget) != 0) {
        // A deposit also records its reserves and producing mines at the start.
        st.reservesatdisruption = st.reserves;
        st.onlineatdisruption = static_cast<double>(st.online.size());
    }
    const double previousyear = addlastyear(st, w.yearindex());
    if (w.rejected > 0) {
        st.minestarget -= w.rejected;
        st.minesprev -= w.rejected;
        st.reserves -= w.rejectedurr;
        st.reservesbooked = st.reserves;
        st.developed -= w.rejectedurr;
    }
    if (w.pass.rescale) {
        rescalecumprod(st, w.set.growthcoefold, w.set.growthcoef, previousyear);
    }
}

// ---- reserve and mine targets -------------------------------------------------------------

void sizenewmine(depositstep& w)
{
    const depositsettings& s = w.set;
    w.st.newminepeak = newminepeak(s.peakearly, s.peaklate, s.peakmidyear, s.peaksteep, w.deposityear());
    const double life = newminelife(w.st.newminepeak, s.peakearly, s.peaklate, s.lifeearly, s.lifelate);
    w.st.newmineurr = newmineurr(life, w.st.newminepeak, s.rampyears);
}

// Lowers the mine target by the mines whose URR covers the booked reserves above the target.
void removesurplus(depositstep& w, double reservetarget)
{
    painful& st = w.st;
    const double nextyear = w.yearindex() + 1;
    std::vector<cmines> alive;
    w.work += sortunits(st.online.size());
    for (const cmines& mine : st.online) {
        if (mine.endindex + 1 > nextyear && mine.remaining > 0) {
            cmines next = mine;
            next.remaining = mine.remaining - w.production(mine, mine.upgraded == -1 ? std::trunc(nextyear) : nextyear);
            alive.push_back(next);
        }
    }
    if (!alive.empty()) {
        st.minestarget -= howmanyminestoremove(alive, w.set.rampyears, nextyear, st.reservesbooked - reservetarget,
                                               w.set.minplateau);
    }
}

// Counts back waiting mines and adds new standard mines until the target is developed.
void fill(depositstep& w, double reservetarget, double& takenback)
{
    painful& st = w.st;
    const double totalurr = w.set.totalurr;
    if (!(reservetarget > st.developed && st.developed != totalurr)) {
        return;
    }
    if (reservetarget > totalurr) {
        reservetarget = totalurr;
    }
    if (!st.waiting.empty()) {
        for (std::size_t k = st.waiting.size(); k-- > 0;) {
            ++w.work;
            st.developed += st.waiting[k].urr;
            st.minestarget += 1;
            takenback += 1;
            if (st.developed >= reservetarget) {
                break;
            }
        }
        if (st.developed >= reservetarget) {
            st.reserves = reservetarget;
            st.reservesbooked = reservetarget;
        }
    }
    if (!(reservetarget > st.developed && st.developed != totalurr)) {
        return;
    }
    sizenewmine(w);
    if (st.newmineurr > totalurr - st.developed) {
        st.newmineurr = totalurr - st.developed;
    }
    const double newtarget = st.minestarget + std::ceil((reservetarget - st.developed) / st.newmineurr);
    if ((newtarget - st.minestarget) * st.newmineurr + st.developed > totalurr) {
        double newcount = 0;
        bool passed = false;
        forwhole(std::trunc(st.minestarget) + 1, newtarget, [&](double) {
            ++w.work;
            newcount += 1;
            if (!passed && newcount * st.newmineurr + st.developed > totalurr) {
                passed = true;
                st.minestarget += newcount;
                st.newmineurr = (totalurr - st.developed) / newcount;
            }
        });
    } else {
        st.minestarget = newtarget;
    }
    st.reserves = reservetarget;
    st.reservesbooked = reservetarget;
    st.developed += (st.minestarget - st.minesprev - takenback) * st.newmineurr;
}

// Applies a target when the booked reserves and the developed URR do not ask for more mines or
// fewer; false when they do.
bool settledtarget(painful& st, double reservetarget)
{
    if (st.reservesbooked > reservetarget || reservetarget > st.developed) {
        return false;
    }
    st.reserves = reservetarget;
    st.reservesbooked = reservetarget;
    return true;
}

// The normal rule: the reserves relax toward growthlevel at a pace set by last year's production
// (cumprodchange) and grow by reservegrowth; surplus mines are counted off, and waiting and new
// mines counted in, to match.
void normaltarget(depositstep& w, double cumprodchange, double& takenback)
{
    painful& st = w.st;
    const double growthlevel = w.set.growthlevel;
    const double reserveweight = std::exp(-w.set.growthcoef * cumprodchange / w.set.totalurr);
    // Booked reserves of 0 take the limit of the law as reserves go to 0.
    const double reservetarget =
        st.reserves == 0 ? growthlevel - growthlevel * reserveweight
                         : st.reserves * ((growthlevel - growthlevel * reserveweight) / st.reserves +
                                          reserveweight + w.pass.reservegrowth);
    if (settledtarget(st, reservetarget)) {
        return;
    }
    if (st.reservesbooked > reservetarget) {
        removesurplus(w, reservetarget);
    }
    fill(w, reservetarget, takenback);
    if (st.developed == w.set.totalurr) {
        st.reservesbooked = st.reserves;
    }
}

// The disrupted rule, while a disruption is in force: its factor times the reserves at its start;
// reserves above that lower the mine target from the mines at its start, and a target above the
// developed URR counts mines in as the normal rule does.
void disruptedtarget(depositstep& w, double& takenback)
{
    painful& st = w.st;
    const disr* d = st.indisruption ? disruptionat(w.set.disruptions, st.disruptionindex) : nullptr;
    if (d == nullptr) {
        return;
    }
    const double factor = disruptionfactor(*d, w.deposityear());
    const double reservetarget = factor * st.reservesatdisruption;
    if (settledtarget(st, reservetarget)) {
        return;
    }
    if (st.reservesbooked > reservetarget) {
        // Reserves above the target only ever take mines away: a target above the mines the
        // deposit has would open mines whose URR was never developed.
        const double minestarget = std::ceil(factor * st.onlineatdisruption) +
                                   (st.targetatdisruption - st.onlineatdisruption);
        if (minestarget < st.minestarget) {
            st.minestarget = minestarget;
        }
    }
    fill(w, reservetarget, takenback);
    if (st.developed == w.set.totalurr) {
        st.reservesbooked = st.reserves;
    }
}

// Next year's reserve and mine targets: by the normal rule unless in a final push or a
// disruption, and by the disrupted rule in a disruption.
void settargets(depositstep& w, double& takenback)
{
    painful& st = w.st;
    const double cumprodchange = st.cumprod - st.cumprodprev;
    st.cumprodprev = st.cumprod;
    if (!st.finalpush && !st.indisruption) {
        normaltarget(w, cumprodchange, takenback);
    }
    disruptedtarget(w, takenback);
}

// ---- the end of the deposit ---------------------------------------------------------------

// When next year has nothing booked and no further mine is wanted: the deposit ends when nothing is
// left to develop, else it makes a final push that develops the rest at once.
void endorfinalpush(depositstep& w, double& takenback)
{
    painful& st = w.st;
    const double threshold = librarypow(10.0, -7.0);
    const double totalurr = w.set.totalurr;
    if (!(threshold > entryor0(st.profile, std::trunc(w.yearindex())) && st.minesprev >= st.minestarget)) {
        return;
    }
    if (threshold > totalurr - st.developed) {
        st.active = false;
        return;
    }
    st.reserves = totalurr;
    st.reservesbooked = totalurr;
    st.finalpush = true;
    st.minestarget = st.minesprev;
    w.work += static_cast<long long>(st.waiting.size());
    for (auto it = st.waiting.rbegin(); it != st.waiting.rend(); ++it) {
        st.developed += it->urr;
        st.minestarget += 1;
        takenback += 1;
    }
    sizenewmine(w);
    if (!(st.newmineurr > 0) || !(totalurr - st.developed < st.newmineurr * 9007199254740992.0)) {
        return;  // no positive size fills the rest in a count a double can hold
    }
    double newcount = 1;
    while (!(newcount * st.newmineurr + st.developed > totalurr)) {
        ++w.work;
        newcount += 1;
    }
    st.minestarget += newcount;
    st.newmineurr = (totalurr - st.developed) / newcount;
    st.developed = totalurr;
}

}  // namespace

painful painfulmodelproc(painful state, const depositsettings& settings, const depositpass& pass, std::ostream& out)
{
    depositstep w(std::move(state), settings, pass, out);
    setup(w);
    upgrademines(w);
    depletemines(w);
    openmines(w);
    shutmines(w);
    bookkeeping(w);
    double takenback = 0;
    settargets(w, takenback);
    endorfinalpush(w, takenback);
    w.st.lastyear = static_cast<double>(w.lastyear);
    w.st.thisyear = entryor0(w.st.profile, std::trunc(w.yearindex()) - 1);
    w.st.workunits = w.work;
    return std::move(w.st);
}

}  // namespace supplysim
