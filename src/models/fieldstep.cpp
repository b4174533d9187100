// The yearly step of one field, in the order it runs: depletion of the producing wells, reopening of
// waiting wells and generation of new ones (each candidate through the cap test when the cap is on:
// models/fieldcaptest.h), shutting, the year's bookkeeping with next year's well target, and the
// result.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <ostream>
#include <utility>
#include <vector>

#include "models/caprule.h"
#include "models/depletion.h"
#include "models/disruptions.h"
#include "models/fieldcaptest.h"
#include "models/fieldstep.h"
#include "models/negativeremaining.h"
#include "models/profileyears.h"
#include "models/repeatedsum.h"
#include "models/shutting.h"
#include "models/waitingunits.h"
#include "models/wholenumbers.h"
#include "models/workunits.h"

namespace supplysim {

namespace {

struct reopening;

// One call of the field step: the state being changed (it becomes the result), the fixed settings,
// what changes from call to call, and the call's working values.
struct fieldstep {
    wellpainful state;                   // the carried state, worked on in place; the result
    const wellmodelsettings& settings;   // what does not change from year to year
    const fieldpass& pass;               // what this call was given: year index, rescale, wellgrowth
    std::ostream& out;                   // messages
    std::pmr::memory_resource* scratch;  // where the call's working lists keep their values
    int currentyear = 0;                 // the step's calendar year
    int lastyear = 0;                    // the carried lastyear, truncated
    double rejected = 0.0;               // candidates the cap test rejected in this call
    // Units of work of the call: the call's own from the start, then curve points, wells moved,
    // list entries written.
    long long work = workof(workkind::call, 1);
    tracedcurve curve;  // the candidate being placed and its productions
    fieldcaptest cap;   // the cap test of the candidate traced in `curve`

    fieldstep(wellpainful carried, const wellmodelsettings& fixed, const fieldpass& thispass, std::ostream& stream,
              std::pmr::memory_resource* pool)
        : state(std::move(carried)),
          settings(fixed),
          pass(thispass),
          out(stream),
          scratch(pool),
          currentyear(fixed.fieldstart + fixed.yearoffset + thispass.yearindex - 1),
          lastyear(truncatedint(state.lastyear)),
          curve(fixed, currentyear, pool, work),
          cap(state, fixed, curve, work)
    {
    }

    // Production in the year centred on y of a curve of URR u starting in s.
    double production(double u, double s, double y) { return fieldwellproduction(settings, u, s, y, work); }

    // The life of a candidate of URR u starting this year. A candidate without a curve (URR 0)
    // ends in the step's year.
    double candidatelife(double u)
    {
        work += workof(workkind::wellpoint, 1);
        const double life = well_life(u, u * settings.declinefrac, u * settings.peakfrac, currentyear,
                                      settings.finalfrac, settings.rampyears);
        return candidatehascurve(u, life) ? life : static_cast<double>(currentyear);
    }

    // Room for `needed` wells in `wells`, growing the storage twofold (so that a list that grows a
    // little every year is not moved every year) but not past the field's number of wells, which
    // no list of the field ever exceeds.
    void makeroom(std::vector<cwells>& wells, std::size_t needed) const
    {
        if (needed > wells.capacity()) {
            const double most = settings.maximwells > 0.0 && settings.maximwells < 1.0e9 ? settings.maximwells : 0.0;
            wells.reserve(std::max(needed, std::min(2 * wells.capacity(), static_cast<std::size_t>(most))));
        }
    }

    // The profile index of calendar year y (the list access truncates it).
    double profileindex(long long y) const
    {
        return static_cast<double>(y - settings.fieldstart - settings.yearoffset);
    }

    // Adds `sign` times `amount` to year y of both lists, where they reach it.
    void book(long long y, double amount, double sign)
    {
        if (double* entry = entryat(state.profile, profileindex(y))) {
            *entry += sign * amount;
        }
        if (double* entry = entryat(state.capprofile, capprofileindex(settings, y))) {
            *entry += sign * amount;
        }
    }

    // Adds `amount` to year y of both lists `times` times over, one addition after another, where
    // they reach it.
    void booktimes(long long y, double amount, std::size_t times)
    {
        work += workof(workkind::step, 1);
        if (times == 1) {
            book(y, amount, 1.0);
            return;
        }
        if (double* entry = entryat(state.profile, profileindex(y))) {
            *entry = repeatedsum(*entry, amount, static_cast<long long>(times), work);
        }
        if (double* entry = entryat(state.capprofile, capprofileindex(settings, y))) {
            *entry = repeatedsum(*entry, amount, static_cast<long long>(times), work);
        }
    }

    // profile reaches the last year of a life L: a 0 for every year after lastyear through L,
    // which becomes lastyear. Unlike the deposit step, both the zeros and lastyear stop at L
    // truncated toward zero and held within 32 bits (a candidate's life here is always finite).
    void extendprofile(double life)
    {
        if (life > lastyear) {
            const int last = truncatedint(life);
            appendzeroyears(state.profile, lastyear, last, work);
            lastyear = last;
        }
    }

    // capprofile reaches a life L: when L - startbase + 1 is not below its size, zeros up to
    // trunc(L - startbase + 2) entries, one more than the last year needs.
    void extendcapprofile(double life)
    {
        if (life - settings.startbase + 1 >= static_cast<double>(state.capprofile.size())) {
            std::size_t size = 0;
            if (wholecount(life - settings.startbase + 2, size) && size > 0) {
                work += size > state.capprofile.size() ? workof(workkind::step, static_cast<long long>(size - state.capprofile.size())) : 0;
                state.capprofile.resize(size, 0.0);
            }
        }
    }

    // `count` candidates of the traced curve of URR u and life L that passed the cap test as one
    // run: booked and put on line.
    void acceptrun(std::size_t count, double u, double life)
    {
        bookcandidates(count);
        work += workof(workkind::step, static_cast<long long>(count));
        const cwells well = onlinewell(u, life);
        makeroom(state.online, state.online.size() + count);
        state.online.insert(state.online.end(), count, well);
    }

    // Books the traced candidate, `wells` times over (1.0 * x is x to the bit).
    void bookcandidate(double wells = 1.0)
    {
        const long long last = curve.last();
        for (long long y = currentyear; y <= last; ++y) {
            work += workof(workkind::step, 1);
            book(y, wells * curve.at(y), 1.0);
        }
    }

    // Books `count` candidates of the traced curve one after the other.
    void bookcandidates(std::size_t count)
    {
        if (count == 0) {
            return;
        }
        const long long last = curve.last();
        for (long long y = currentyear; y <= last; ++y) {
            booktimes(y, curve.at(y), count);
        }
    }

    // The traced candidate of URR u and life L as it goes on line, its first year's production
    // taken off.
    cwells onlinewell(double u, double life)
    {
        const double start = currentyear;
        const double first = curve.nocurve() ? production(u, start, start) : curve.at(currentyear);
        return {start, life, u - first, u};
    }

    void putonline(double u, double life) { state.online.push_back(onlinewell(u, life)); }

    // A well target c of either rule held at least at `lowest` and at most at maximwells (which a c
    // that is not a number becomes).
    double heldtarget(double c, double lowest) const
    {
        if (settings.maximwells > c) {
            return c >= lowest ? c : lowest;
        }
        return settings.maximwells;
    }

    // The year in which the field's disruptions are matched: the step's year less the year offset.
    double disruptionyear() const { return static_cast<double>(currentyear - settings.yearoffset); }

    void run();
    void deplete();
    void reopen(double target, double& reached);
    std::size_t reopenone(std::size_t position, std::size_t left, reopening& pending);
    std::size_t reopenrun(std::size_t position, std::size_t left, double u, double life);
    void requeuerejected(std::size_t tries, const std::vector<std::size_t>& rejectedat);
    void generate(double target, double reached);
    void generateundercap(double target, double reached, double u, double life);
    void generatefree(double u, double life, double k);
    void shut();
    void takeoffshut(const std::vector<cwells>& shut, const std::pmr::vector<double>& thisyears);
    void bookkeeping();
    double closeyear();
    void takeoffrejected();
    void normaltarget(double increase);
    void disruptedtarget();
    void endorfinalpush();
    void finish();
};

// Wells of one curve: the same URR and start year, to the bit, so that every evaluation of one
// gives the other's value.
bool samecurve(const cwells& a, const cwells& b)
{
    return samebits(a.urr, b.urr) && samebits(a.startyear, b.startyear);
}

// Depletion: every producing well that is still inside its life and has something left produces
// this year's volume.
void fieldstep::deplete()
{
    work += workof(workkind::step, static_cast<long long>(state.online.size()));
    depleteunits(
        state.prevonline, state.online,
        [this](std::vector<cwells>& wells, std::size_t count) { makeroom(wells, count); },
        [this](const cwells& well) { return well.endyear + 1 > currentyear && well.remaining > 0; },
        [this](const cwells& well) { return production(well.urr, well.startyear, currentyear); },
        samecurve);
}

// What reopening carries from one candidate to the next.
struct reopening {
    std::vector<std::size_t> rejectedat;  // positions in waiting of the candidates rejected, in the order tried
    // Without the cap nothing reads the lists between two bookings: the candidates that follow each
    // other with one curve are booked together when the next curve comes (or at the end), each
    // year's entries taking their additions at once.
    std::size_t unbooked = 0;
    // A rejected candidate leaves the cap profile and the peaks as they were, so the next one of
    // the same curve (the same remaining volume, to the bit) is rejected too while nothing has been
    // booked since: it is not tested again.
    bool lastrejected = false;
    double rejectedvolume = 0.0;
};

// Reopening: waiting wells are reopened from the back, each on a new curve of its remaining volume.
void fieldstep::reopen(double target, double& reached)
{
    const std::size_t n = state.waiting.size();
    const double count = static_cast<double>(n);
    const double toreopen = count > target - reached ? target - reached : count;
    const std::size_t tries = toreopen > 0.0 ? static_cast<std::size_t>(toreopen) : 0;

    reopening pending;
    for (std::size_t tried = 0; tried < tries; ++tried) {
        tried += reopenone(n - 1 - tried, tries - tried, pending);
    }
    bookcandidates(pending.unbooked);
    requeuerejected(tries, pending.rejectedat);
    reached = count + reached > target ? target : reached + count;
}

// The waiting well at `position` reopened, put on line or rejected by the cap test, with `left`
// candidates (this one included) still to try. Returns how many of the candidates after it were
// taken with it (accepted as one run of its curve).
std::size_t fieldstep::reopenone(std::size_t position, std::size_t left, reopening& pending)
{
    cwells candidate = state.waiting.at(position);
    // A negative remaining volume: a warning, and the well is reopened with URR 0; unlike the
    // deposit step's, the text has no blank before the value.
    clearnegativeremaining(candidate.remaining, "", out);
    const double u = candidate.remaining;
    const double life = candidatelife(u);
    extendprofile(life);
    extendcapprofile(life);
    const bool sameasrejected = pending.lastrejected && samebits(pending.rejectedvolume, u);
    if (!sameasrejected) {
        if (pending.unbooked > 0 && !curve.holds(u, life)) {
            bookcandidates(pending.unbooked);
            pending.unbooked = 0;
        }
        curve.trace(u, life);
    }
    if (capon(settings.capfactor) && !sameasrejected && candidate.remaining >= 0) {
        const std::size_t accepted = reopenrun(position, left, u, life);
        if (accepted > 0) {
            pending.lastrejected = false;
            return accepted - 1;
        }
    }
    if (capon(settings.capfactor) && (sameasrejected || !cap.passes())) {
        ++rejected;
        pending.rejectedat.push_back(position);
        pending.lastrejected = true;
        pending.rejectedvolume = u;
        return 0;
    }
    pending.lastrejected = false;
    if (capon(settings.capfactor)) {
        bookcandidate();
    } else {
        ++pending.unbooked;
    }
    putonline(u, life);
    return 0;
}

// Under the cap, the waiting well at `position` of URR u and life L and the ones after it that are
// stored with the same volume (so with the same curve), at most `left`, tried as one run: how many
// of them were accepted, booked and put on line (0: none, and the one at `position` is tried on its
// own).
std::size_t fieldstep::reopenrun(std::size_t position, std::size_t left, double u, double life)
{
    std::size_t run = 1;
    while (run < left && samebits(state.waiting.at(position - run).remaining, u)) {
        ++run;
    }
    work += workof(workkind::step, static_cast<long long>(run));
    const std::size_t accepted = cap.passingrun(run);
    if (accepted > 0) {
        acceptrun(accepted, u, life);
    }
    return accepted;
}

// The wells not tried stay at the front, in order; the rejected ones follow them, in the order
// they were taken from the list reversed.
void fieldstep::requeuerejected(std::size_t tries, const std::vector<std::size_t>& rejectedat)
{
    work += workof(workkind::step, static_cast<long long>(tries + rejectedat.size()));
    supplysim::requeuerejected(state.waiting, tries, rejectedat);
}

// Generation: the wells still missing are generated, all alike, their URR from the field's well
// URR curve.
void fieldstep::generate(double target, double reached)
{
    state.generatedprev = state.generated;
    state.generated = truncatedint(state.generated + (target - reached));
    const double k = static_cast<double>(state.generated) - state.generatedprev;
    const double x = (std::pow(state.generated / settings.wellcurvescale, settings.wellcurveexp) -
                      state.generatedurr / settings.fieldurr) *
                     settings.fieldurr / k;
    const double newwellurr = settings.maxwellurr > x ? x : settings.maxwellurr;
    state.generatedurr += k * newwellurr;
    const double life = candidatelife(newwellurr);
    extendprofile(life);
    // Every well generated in this call has the same curve.
    curve.trace(newwellurr, life);
    if (capon(settings.capfactor)) {
        generateundercap(target, reached, newwellurr, life);
    } else {
        generatefree(newwellurr, life, k);
    }
}

// The generated candidates of URR u and life L, one by one (or by runs that pass together) through
// the cap test: the accepted ones booked and put on line, the rejected ones to the back of waiting.
void fieldstep::generateundercap(double target, double reached, double u, double life)
{
    const int last = truncatedint(target);
    // After one rejection every later candidate, of the same curve, meets the same cap
    // profile and peaks, and is rejected without a test.
    bool onerejected = false;
    for (long long c = truncatedint(reached + 1); c <= last; ++c) {
        work += workof(workkind::step, 1);
        extendcapprofile(life);
        if (!onerejected) {
            const std::size_t accepted = cap.passingrun(static_cast<std::size_t>(last - c + 1));
            if (accepted > 0) {
                acceptrun(accepted, u, life);
                c += static_cast<long long>(accepted) - 1;
                continue;
            }
        }
        if (!onerejected && cap.passes()) {
            bookcandidate();
            putonline(u, life);
        } else {
            state.waiting.push_back({static_cast<double>(currentyear), life, u, u});
            ++rejected;
            onerejected = true;
        }
    }
}

// The `k` generated wells of URR u and life L without the cap test: booked k times over and put on
// line.
void fieldstep::generatefree(double u, double life, double k)
{
    extendcapprofile(life);
    bookcandidate(k);
    // At most the field's maximwells, which the input checks bound with the set's wells.
    const int wells = state.generated - state.generatedprev;
    if (wells > 0) {
        work += workof(workkind::step, wells);
        makeroom(state.online, state.online.size() + static_cast<std::size_t>(wells));
        state.online.insert(state.online.end(), static_cast<std::size_t>(wells), onlinewell(u, life));
    }
}

// Shutting: the most depleted wells are shut; their production leaves the lists for the rest of
// their lives.
void fieldstep::shut()
{
    const double toshut = state.wellsprev - state.wellstarget;
    state.shutnetprev = state.shutnet;
    state.shutnet += toshut;
    work += sortunits(state.online.size());
    wellpair choice = shuttingwells(std::move(state.online), toshut, out);
    state.wellstarget += choice.shortfall;
    state.shutnet -= choice.shortfall;
    state.online = std::move(choice.kept);
    // Each shut well's production in this year, given back to it and taken off the lists.
    // Shut wells of one curve follow each other (the shutting order keeps their order): each
    // curve is evaluated once.
    std::pmr::vector<double> thisyears(scratch);
    thisyears.reserve(choice.shut.size());
    for (std::size_t i = 0; i < choice.shut.size(); ++i) {
        cwells& well = choice.shut[i];
        const bool again = i > 0 && samecurve(choice.shut[i - 1], well);
        thisyears.push_back(again ? thisyears.back() : production(well.urr, well.startyear, currentyear));
        well.remaining += thisyears.back();
    }
    checkshutcount(choice.shut.size(), state.shutnetprev, state.shutnet, out);
    makeroom(state.waiting, state.waiting.size() + choice.shut.size());
    state.waiting.insert(state.waiting.end(), choice.shut.begin(), choice.shut.end());
    state.shuttotal += static_cast<double>(choice.shut.size());
    work += workof(workkind::step, 2 * static_cast<long long>(choice.shut.size()));
    takeoffshut(choice.shut, thisyears);
}

// The shut wells' production, `thisyears` in the step's year, taken off both lists for the rest of
// their lives. The shut wells that follow each other with one curve and one life take the same
// production off the same years: each year's entries take the run's count of subtractions at once.
void fieldstep::takeoffshut(const std::vector<cwells>& shut, const std::pmr::vector<double>& thisyears)
{
    std::pmr::vector<double> years(scratch);
    for (std::size_t i = 0; i < shut.size();) {
        const cwells& well = shut[i];
        const std::size_t run = runof(shut, i, [](const cwells& a, const cwells& b) {
            return samecurve(a, b) && samebits(a.endyear, b.endyear);
        });
        const int last = truncatedint(well.endyear);
        years.clear();
        for (long long y = currentyear; y <= last; ++y) {
            work += workof(workkind::step, 1);
            years.push_back(y == currentyear ? thisyears[i] : production(well.urr, well.startyear, y));
        }
        for (long long y = currentyear; y <= last; ++y) {
            booktimes(y, -1.0 * years[static_cast<std::size_t>(y - currentyear)], run);
        }
        i += run;
    }
}

// Bookkeeping: the year's books, next year's target by the normal or the disrupted rule, and the
// end of the field.
void fieldstep::bookkeeping()
{
    const double increase = closeyear();
    if (!state.finalpush && !state.indisruption) {
        normaltarget(increase);
    }
    disruptedtarget();
    endorfinalpush();
}

// The year's books: this year's count, the disruptions' turn, the cumulative production brought
// up to the end of last year, the candidates the cap test rejected taken off the counts, the
// rescale after a change record. Returns the increase of the cumulative production, last year's
// production.
double fieldstep::closeyear()
{
    const int yearindex = pass.yearindex;
    const long long thisindex = static_cast<long long>(yearindex) - 1;
    if (yearindex == 1 || static_cast<long long>(state.profile.size()) <= thisindex - 1) {
        state.profile.push_back(0.0);
    }
    state.wellsprev = state.wellstarget;
    turndisruptions(state, settings.disruptions, disruptionyear(), state.wellstarget);
    const double lastyearprod = addlastyear(state, yearindex);
    takeoffrejected();
    if (pass.rescale) {
        rescalecumprod(state, settings.wellratefactorold, settings.wellratefactor, lastyearprod);
    }
    return takecumprodincrease(state);
}

// The candidates the cap test rejected in this call taken off the counts: the next year starts from
// the wells actually reached.
void fieldstep::takeoffrejected()
{
    // The field counts its rejections only: it has no booked reserves or developed URR to take
    // their volume off, as a deposit has; the unrounded count restarts from the target.
    if (takeoffrejectedcount(state.wellstarget, state.wellsprev, rejected)) {
        state.wellscontinuous = state.wellstarget;
    }
}

// The normal well-count rule: the wells grow with last year's share of the field's URR and by
// wellgrowth, to at least 1 and at most maximwells; the unrounded count stands still while this
// year's count and the next are both maximwells.
void fieldstep::normaltarget(double increase)
{
    const double wellgrowth = pass.wellgrowth;
    const double maximwells = settings.maximwells;
    const double continuous = increase / settings.fieldurr * settings.wellratefactor + state.wellscontinuous +
                              wellgrowth * state.wellscontinuous;
    state.wellstarget = heldtarget(std::ceil(continuous), 1.0);
    if (!(state.wellsprev == maximwells && state.wellstarget == maximwells)) {
        state.wellscontinuous = continuous;
    }
}

// The disrupted rule, while a disruption is in force: its factor times the target at its start,
// to at least 0 and at most maximwells.
void fieldstep::disruptedtarget()
{
    const disr* d = disruptioninforce(state, settings.disruptions);
    if (d == nullptr) {
        return;
    }
    const double factor = disruptionfactor(*d, disruptionyear());
    state.wellstarget = heldtarget(std::ceil(factor * state.targetatdisruption), 0.0);
    state.wellscontinuous = state.wellstarget;
}

// Nothing booked for next year: the field ends when every well it may have has been generated and
// none waits; else a final push brings in the rest.
void fieldstep::endorfinalpush()
{
    if (entryor0(state.profile, static_cast<double>(pass.yearindex)) == 0.0) {
        if (state.generated - static_cast<double>(state.waiting.size()) == settings.maximwells) {
            state.active = false;
        } else {
            state.wellstarget = settings.maximwells;
            state.finalpush = true;
        }
    }
}

// The whole step: depletion, then wells brought on line or shut as the target moved, the year's
// bookkeeping, and the result.
void fieldstep::run()
{
    deplete();
    if (state.wellstarget > state.wellsprev) {
        const double target = state.wellstarget;
        double reached = state.wellsprev;
        if (!state.waiting.empty()) {
            reopen(target, reached);
        }
        if (target > reached) {
            generate(target, reached);
        }
    } else if (state.wellsprev > state.wellstarget) {
        shut();
    }
    bookkeeping();
    finish();
}

// The result: this year's production, the profile's last year, what the call counted.
void fieldstep::finish()
{
    state.thisyear = entryor0(state.profile, pass.yearindex - 1.0);
    state.lastyear = lastyear;
    if (!state.active) {
        // The field has ended and is not stepped again: the room its lists kept for wells goes
        // back for the fields still to come.
        work += workof(workkind::step,
                       static_cast<long long>(state.prevonline.size() + state.online.size() + state.waiting.size()));
        state.prevonline.shrink_to_fit();
        state.online.shrink_to_fit();
        state.waiting.shrink_to_fit();
    }
    state.caprejections = truncatedint(rejected);
    state.workunits = work;
}

}  // namespace

wellpainful wellmodelproc(wellpainful state, const wellmodelsettings& settings, const fieldpass& pass,
                          std::ostream& out)
{
    // Room on the stack for the traced curves of the usual lives and the working lists of shutting.
    std::array<std::byte, 8192> scratch;
    std::pmr::monotonic_buffer_resource pool(scratch.data(), scratch.size());
    fieldstep step(std::move(state), settings, pass, out, &pool);
    step.run();
    return std::move(step.state);
}

}  // namespace supplysim
