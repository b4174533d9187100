/*
 * Turns a mine's parameters into a production curve by way of its cumulative volume. chooseshape
 * picks one of three shapes, and the matching cumulative function gives the volume produced up to
 * a time. A year's production is the difference of two cumulative values half a year apart.
 * minelife and every production function make the same shape choice, so their results agree only
 * when they are given the same urr, peak, rampyears, starttime and minplateau.
 */
#include "models/minecurve.h"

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
    // The two ramps together hold rampyears x peak, so this test is urr < rampyears x peak. With
    // urr 100, peak 10 and rampyears 2 it fails, and the plateau would last 8 years.
    if (starttime + rampyears > plateauend) {
        return minplateau.empty() ? mineshape::triangle : mineshape::lowered;
    }
    if (minplateau.empty() || plateauend - starttime - rampyears >= minplateau.front()) {
        return mineshape::trapezoid;
    }
    return mineshape::lowered;
}

double squared(double v)
{
    return v * v;
}

// The cumulative curve of each shape at time t, for a curve of URR urr and peak p starting at s
// with ramps of r years; every interval is closed at its left end.
double trapezoidcumulative(double urr, double p, double r, double s, double t)
{
    const double plateauend = s + urr / p;
    if (s > t) {
        return 0.0;
    }
    if (t < s + r) {
        return squared(t - s) * p / (2 * r);
    }
    if (t < plateauend) {
        // With urr 100, p 10, r 2 and s 0 this gives 2.5 at t 1, 40 at t 5, 97.5 at t 11 and urr
        // from t 12; each piece joins the next without a jump.
        return r * p / 2 + (t - s - r) * p;
    }
    if (t < plateauend + r) {
        return (urr - r * p / 2) + (t - plateauend) * p * (1 - (t - plateauend) / (2 * r));
    }
    return urr;
}

double trianglecumulative(double urr, double p, double r, double s, double t)
{
    // The ramps keep the slope p / r and meet at s + h, where p h^2 / r = urr. With urr 10, p 10
    // and r 2, h is about 1.41 and the top rate about 7.07.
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

// The plateau lasts exactly `plateau` years, at a rate below p.
double loweredcumulative(double urr, double p, double r, double s, double t, double plateau)
{
    // Each ramp lasts d = (sq - plateau) / 2, the positive root of p d^2 / r + p d plateau / r =
    // urr. With urr 100, p 10, r 2 and plateau 9: sq is about 12.69, d about 1.84, the rate about
    // 9.22 and end about 12.69.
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

}  // namespace

double cumm_mine(double urr, double peak, double rampyears, double starttime, double time,
                 const std::vector<double>& minplateau)
{
    switch (chooseshape(urr, peak, rampyears, starttime, minplateau)) {
    case mineshape::trapezoid:
        return trapezoidcumulative(urr, peak, rampyears, starttime, time);
    case mineshape::triangle:
        return trianglecumulative(urr, peak, rampyears, starttime, time);
    case mineshape::lowered:
        break;
    }
    return loweredcumulative(urr, peak, rampyears, starttime, time, minplateau.front());
}

double minelife(double urr, double peak, double rampyears, double starttime, const std::vector<double>& minplateau)
{
    const double s = starttime;
    const double r = rampyears;
    switch (chooseshape(urr, peak, rampyears, starttime, minplateau)) {
    case mineshape::trapezoid:
        // The trapezoid ends at s + urr / peak + rampyears, which is 12 for the example above, so
        // the life is 13.
        return std::ceil(s + urr / peak + r + 1);
    case mineshape::triangle:
        return std::ceil(s + 2 * std::sqrt(urr * r / peak) + 1);
    case mineshape::lowered:
        break;
    }
    const double plateau = minplateau.front();
    const double sq = std::sqrt(squared(plateau) + 4 * urr * r / peak);
    const double rampend = s + sq / 2 - plateau / 2;
    return std::ceil(2 * rampend + plateau - s + 1);
}

double prodmineattimet(double urr, double peak, double rampyears, double starttime, double time,
                       const std::vector<double>& minplateau)
{
    SUPPLYSIM_CURVEPROBE(curveprobe::prodmine(urr, peak, rampyears, starttime, time, minplateau));
    // A year that starts before starttime or runs past the curve's end books only its part inside
    // the curve, so the year at time 0 of the trapezoid example books 0.625.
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
    // The second unit takes two ramp volumes plus addedplateau and the first takes the rest, so
    // their URRs add up to urr. With peak 10, rampyears 2 and urratupgrade 70, the second unit
    // gets 30. A negative value leaves the second unit below rampyears x peak, so it is no longer
    // a trapezoid.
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
    // An infinite or NaN life would keep the break test below false forever.
    if (!std::isfinite(life) || !std::isfinite(starttime)) {
        // A curve without a finite end has no year-by-year list.
        return yearly;
    }
    for (double k = 0;; k += 1) {
        const double t = starttime + k;
        yearly.push_back(prodmineattimet(urr, peak, rampyears, starttime, t, minplateau));
        // The last value pushed is the first year that starts past life, so the list always ends
        // with a 0. The trapezoid example gives 15 values, for t 0 to 14.
        if (t - 0.5 > life) {
            break;
        }
    }
    return yearly;
}

double numberminesreally_ds(double maxmines, double exponent)
{
    // Gives 1 at exponent 0 and rises toward maxmines. With maxmines 5 and exponent ln 2, the
    // value is 5 - 0.5 x 4 = 3.
    return std::ceil(maxmines - std::exp(-exponent) * (maxmines - 1));
}

double numberminesonline_ds(double amount, double maxmines, double rate, double scale)
{
    return std::ceil((1 - maxmines) * std::exp(-rate * (amount / scale)) + maxmines);
}

double mineproduction(const cmines& mine, double rampyears, double time, const std::vector<double>& minplateau,
                      std::ostream& out)
{
    if (mine.upgraded == -1) {
        return prodmineattimet(mine.urr, mine.peak, rampyears, mine.startindex, time, minplateau);
    }
    return upgradprodattimet(mine.urr, mine.urratupgrade, mine.peak, rampyears, mine.startindex, time, minplateau,
                             mine.upgradeage, mine.endindex, out);
}

}  // namespace supplysim
