/*
 * Computes mine production curves and chooses which mines to shut. Each curve comes from its
 * cumulative volume, and chooseshape picks a trapezoid, a triangle or a lowered plateau.
 * howmanyminestoremove and shuttingmines2 work on their own copies of the candidates, sorted by
 * start. Both take young producing mines newest first, then producing mines with reserves, least
 * remaining first. shuttingmines2 then hands its last pick back to the kept list and reports what
 * that mine holds.
 */
#include "models/mines.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "models/curveprobe.h"

namespace supplysim {

namespace {

enum class mineshape { trapezoid, triangle, lowered };

// The shape of the curve: the ramps alone would hold more than the URR, or the plateau would be
// shorter than the minimum, or neither.
mineshape chooseshape(double urr, double peak, double rampyears, double starttime,
                      const std::vector<double>& minplateau)
{
    const double plateauend = starttime + urr / peak;
    if (starttime + rampyears > plateauend) {
        return minplateau.empty() ? mineshape::triangle : mineshape::lowered;
    }
    // A trapezoid's plateau would be urr / peak - rampyears. With minplateau {9}, urr 100, peak 10
    // and rampyears 2 it would be 8, so the lowered shape is chosen.
    if (minplateau.empty() || plateauend - starttime - rampyears >= minplateau.front()) {
        return mineshape::trapezoid;
    }
    return mineshape::lowered;
}

double squared(double v)
{
    return v * v;
}

}  // namespace

double cumm_mine(double urr, double peak, double rampyears, double starttime, double time,
                 const std::vector<double>& minplateau)
{
    const double s = starttime;
    const double t = time;
    const double r = rampyears;
    const double p = peak;
    switch (chooseshape(urr, peak, rampyears, starttime, minplateau)) {
    case mineshape::trapezoid: {
        const double plateauend = s + urr / p;
        if (s > t) {
            return 0.0;
        }
        if (t < s + r) {
            return squared(t - s) * p / (2 * r);
        }
        if (t < plateauend) {
            return r * p / 2 + (t - s - r) * p;
        }
        if (t < plateauend + r) {
            // On the ramp-down the rate falls linearly from peak at plateauend to 0 at plateauend
            // + rampyears, where this expression reaches urr.
            return (urr - r * p / 2) + (t - plateauend) * p * (1 - (t - plateauend) / (2 * r));
        }
        return urr;
    }
    case mineshape::triangle: {
        const double h = std::sqrt(urr * r / p);
        if (s > t) {
            return 0.0;
        }
        if (t < s + h) {
            return p / (2 * r) * squared(t - s);
        }
        if (t < s + 2 * h) {
            return urr - p / (2 * r) * squared(t - s - 2 * h);
        }
        return urr;
    }
    case mineshape::lowered:
        break;
    }
    // This is reached only for the lowered shape, which chooseshape returns only when minplateau
    // has an element, so front() has one to read.
    const double plateau = minplateau.front();
    const double sq = std::sqrt(squared(plateau) + 4 * urr * r / p);
    const double rampend = s + sq / 2 - plateau / 2;
    const double end = 2 * rampend + plateau - s;
    if (s > t) {
        return 0.0;
    }
    if (t < rampend) {
        return squared(t - s) * p / (2 * r);
    }
    if (t < rampend + plateau) {
        return squared(sq - plateau) * p / (8 * r) + (sq - plateau) * p * (t - rampend) / (2 * r);
    }
    if (t < end) {
        return urr - squared(t - end) * p / (2 * r);
    }
    return urr;
}

double minelife(double urr, double peak, double rampyears, double starttime, const std::vector<double>& minplateau)
{
    const double s = starttime;
    const double r = rampyears;
    switch (chooseshape(urr, peak, rampyears, starttime, minplateau)) {
    case mineshape::trapezoid:
        return std::ceil(s + urr / peak + r + 1);
    case mineshape::triangle:
        return std::ceil(s + 2 * std::sqrt(urr * r / peak) + 1);
    case mineshape::lowered:
        break;
    }
    const double plateau = minplateau.front();
    const double sq = std::sqrt(squared(plateau) + 4 * urr * r / peak);
    const double rampend = s + sq / 2 - plateau / 2;
    // The lowered curve ends at s + sq. With the example above, the end is about 12.69 and the
    // life is 14.
    return std::ceil(2 * rampend + plateau - s + 1);
}

double prodmineattimet(double urr, double peak, double rampyears, double starttime, double time,
                       const std::vector<double>& minplateau)
{
    SUPPLYSIM_CURVEPROBE(curveprobe::prodmine(urr, peak, rampyears, starttime, time, minplateau));
    return cumm_mine(urr, peak, rampyears, starttime, time + 0.5, minplateau) -
           cumm_mine(urr, peak, rampyears, starttime, time - 0.5, minplateau);
}

double upgradprodattimet(double urr, double urratupgrade, double peak, double rampyears, double starttime,
                         double time, const std::vector<double>& minplateau, double upgradeage,
                         double /*endindex*/, std::ostream& out)
{
    SUPPLYSIM_CURVEPROBE(const curveprobe::upgradprod probe(urr, urratupgrade, peak, rampyears, starttime, time,
                                                            minplateau, upgradeage));
    if (upgradeage == 0) {
        return prodmineattimet(urr, 2 * peak, rampyears, starttime, time, minplateau);
    }
    const double rampvolume = peak * 0.5 * rampyears;
    const double addedplateau = (urratupgrade - 5 * rampvolume) * 0.5;
    if (addedplateau < 0) {
        out << "error remaining reserves too low " << addedplateau << '\n';
    }
    return prodmineattimet(urr - 2 * rampvolume - addedplateau, peak, rampyears, starttime, time, minplateau) +
           prodmineattimet(2 * rampvolume + addedplateau, peak, rampyears, starttime + upgradeage, time,
                           minplateau);
}

std::vector<double> prodminemodel(double urr, double peak, double rampyears, double starttime,
                                  const std::vector<double>& minplateau)
{
    std::vector<double> yearly;
    const double life = minelife(urr, peak, rampyears, starttime, minplateau);
    if (!std::isfinite(life) || !std::isfinite(starttime)) {
        // A curve without a finite end has no year-by-year list.
        return yearly;
    }
    for (double k = 0;; k += 1) {
        const double t = starttime + k;
        yearly.push_back(prodmineattimet(urr, peak, rampyears, starttime, t, minplateau));
        // Years are appended up to and including the first one past life; that last year lies
        // after the curve's end, so it books 0.
        if (t - 0.5 > life) {
            break;
        }
    }
    return yearly;
}

double numberminesreally_ds(double maxmines, double exponent)
{
    return std::ceil(maxmines - std::exp(-exponent) * (maxmines - 1));
}

double numberminesonline_ds(double amount, double maxmines, double rate, double scale)
{
    return std::ceil((1 - maxmines) * std::exp(-rate * (amount / scale)) + maxmines);
}

double mineproduction(const cmines& mine, double rampyears, double time, const std::vector<double>& minplateau,
                      std::ostream& out)
{
    // -1 marks a mine that was never upgraded; an upgraded mine is split into two units.
    if (mine.upgraded == -1) {
        return prodmineattimet(mine.urr, mine.peak, rampyears, mine.startindex, time, minplateau);
    }
    return upgradprodattimet(mine.urr, mine.urratupgrade, mine.peak, rampyears, mine.startindex, time, minplateau,
                             mine.upgradeage, mine.endindex, out);
}

bool splitteronline(const cmines& first, const cmines& second)
{
    // The comparison is strict, so stable_sort keeps equal starts in their input order.
    return first.startindex < second.startindex;
}

bool splitterremain(const cmines& first, const cmines& second)
{
    return first.remaining < second.remaining;
}

namespace {

// A mine still in its ramp-up in year index yearindex that still produces then.
bool youngandproducing(const cmines& mine, double rampyears, double yearindex)
{
    // The mine is still in its ramp-up: it started fewer than rampyears before yearindex, and its
    // visited years are not yet over.
    return mine.startindex + rampyears > yearindex && mine.endindex > yearindex;
}

bool producingwithreserves(const cmines& mine, double yearindex)
{
    return mine.endindex > yearindex && mine.remaining > 0;
}

}  // namespace

double howmanyminestoremove(std::vector<cmines> candidates, double rampyears, double yearindex, double surplus,
                            const std::vector<double>& /*minplateau*/)
{
    // candidates is taken by value, so the sorts never reorder the caller's list.
    const std::size_t count = candidates.size();
    double removecount = 0;
    double urrsum = 0;
    bool covered = false;
    std::stable_sort(candidates.begin(), candidates.end(), splitteronline);
    std::vector<cmines> restlist;
    // Walking the start-sorted list backwards takes the newest starts first; mines with equal
    // starts come in reverse input order.
    for (auto it = candidates.rbegin(); it != candidates.rend() && !covered; ++it) {
        if (youngandproducing(*it, rampyears, yearindex)) {
            removecount += 1;
            urrsum += it->urr;
            // Coverage needs urrsum strictly above surplus. With surplus 50 and young URRs of 30
            // and 30, the first leaves urrsum at 30 and the second covers it at 60, giving 2.
            covered = urrsum > surplus;
        } else {
            restlist.push_back(*it);
        }
    }
    // The walk stops once covered, so restlist holds every mine that is not young only when the
    // first pass fell short, which is the one case in which it is read.
    if (!covered && !restlist.empty()) {
        std::stable_sort(restlist.begin(), restlist.end(), splitterremain);
        for (auto it = restlist.begin(); it != restlist.end() && !covered; ++it) {
            if (producingwithreserves(*it, yearindex)) {
                removecount += 1;
                // URR, not remaining, counts toward surplus here even though the order is by
                // remaining. Mines with no reserves or past endindex are skipped.
                urrsum += it->urr;
                covered = urrsum > surplus;
            }
        }
    }
    // When every candidate would go, one is left, so two candidates that are both needed give 1.
    if (removecount == static_cast<double>(count)) {
        removecount -= 1;
    }
    return removecount;
}

shutty2 shuttingmines2(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut,
                       const std::vector<double>& minplateau, std::ostream& out)
{
    const std::size_t count = candidates.size();
    double selected = 0;
    shutty2 result;
    std::stable_sort(candidates.begin(), candidates.end(), splitteronline);
    std::vector<cmines> restlist;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        // selected rises in whole steps while toshut is above it, so a fractional toshut rounds
        // up. When enough mines qualify, a toshut of 2.5 selects 3 and leaves a shortfall of -0.5.
        if (toshut > selected && youngandproducing(*it, rampyears, yearindex)) {
            selected += 1;
            result.shut.push_back(*it);
        } else {
            restlist.push_back(*it);
        }
    }
    // Unpicked mines reach restlist newest first, and the stable sort by remaining keeps that
    // order among equal remaining volumes.
    if (toshut > selected && !restlist.empty()) {
        std::stable_sort(restlist.begin(), restlist.end(), splitterremain);
        std::vector<cmines> passedover;
        for (const cmines& mine : restlist) {
            if (toshut > selected && producingwithreserves(mine, yearindex)) {
                selected += 1;
                result.shut.push_back(mine);
            } else {
                passedover.push_back(mine);
            }
        }
        // kept ends up as the unpicked mines: sorted by remaining when this second pass ran, and
        // newest first when it did not.
        restlist = std::move(passedover);
    }
    result.kept = std::move(restlist);
    if (toshut > static_cast<double>(count)) {
        out << "too many mines shutting down" << '\n';
    }
    if (toshut > selected) {
        out << "warning too few mines removed " << selected << " " << toshut << " " << count << '\n';
    }
    result.backreserves = 0;
    // The last mine selected is taken back out of shut. With toshut 3 and three picks, shut keeps
    // 2 and kept gains the third.
    if (selected >= 1) {
        const cmines putback = result.shut.back();
        result.shut.pop_back();
        result.backreserves = mineproduction(putback, rampyears, yearindex, minplateau, out) + putback.remaining;
        result.kept.push_back(putback);
    }
    result.shortfall = toshut - selected;
    return result;
}

}  // namespace supplysim
