/*
 * Gives one well's production from a closed-form cumulative curve: a linear ramp to the peak rate,
 * a plateau at it, then an exponential decline until the rate falls to finalfrac of the peak.
 * curvetimesof turns the curve's volumes into the times where its phases change. cumm_well
 * integrates up to a time, and prodwellattimet and prodwellmodel take yearly differences of that
 * integral.
 */
#include <cmath>

#include "models/curveprobe.h"
#include "models/wellcurve.h"

namespace supplysim {

namespace {

// The times that split the curve into ramp, plateau and decline.
struct curvetimes {
    double plateauend = 0.0;  // Tp
    double declineend = 0.0;  // Tend
};

curvetimes curvetimesof(double urr, double declineurr, double peak, double starttime, double finalfrac,
                        double rampyears)
{
    // The ramp yields peak*rampyears/2 and the plateau peak*plateau, so together they produce urr
    // - declineurr; e.g. urr 100, declineurr 40, peak 10, ramp 2 gives a plateau of 60/10 - 1 = 5
    // years.
    const double plateau = (urr - declineurr) / peak - 0.5 * rampyears;
    curvetimes times;
    times.plateauend = starttime + rampyears + plateau;
    // The decline rate is k = (1 - finalfrac)*peak/declineurr, and the rate peak*exp(-k t) reaches
    // finalfrac*peak at t = -ln(finalfrac)/k.
    times.declineend = times.plateauend - std::log(finalfrac) * declineurr / ((1 - finalfrac) * peak);
    return times;
}

}  // namespace

double cumm_well(double time, double urr, double declineurr, double peak, double starttime, double finalfrac,
                 double rampyears)
{
    const curvetimes times = curvetimesof(urr, declineurr, peak, starttime, finalfrac, rampyears);
    if (time <= starttime) {
        return 0.0;
    }
    if (time <= starttime + rampyears) {
        const double since = time - starttime;
        // Integral of the linear rate peak*since/rampyears.
        return peak * (since * since) / (2 * rampyears);
    }
    if (time <= times.plateauend) {
        return peak * rampyears / 2 + peak * (time - starttime - rampyears);
    }
    if (time <= times.declineend) {
        // At declineend the exponential term equals finalfrac, so this reaches urr, joining the
        // last branch without a jump.
        return (urr - declineurr) +
               declineurr / (1 - finalfrac) *
                   (1 - std::exp(-(1 - finalfrac) * peak / declineurr * (time - times.plateauend)));
    }
    return urr;
}

double well_life(double urr, double declineurr, double peak, double starttime, double finalfrac, double rampyears)
{
    const curvetimes times = curvetimesof(urr, declineurr, peak, starttime, finalfrac, rampyears);
    return std::ceil(times.declineend + 1);
}

double wellcurvelength(double peakfrac, double declinefrac, double finalfrac, double rampyears)
{
    return curvetimesof(1.0, declinefrac, peakfrac, 0.0, finalfrac, rampyears).declineend;
}

double prodwellattimet(double urr, double declineurr, double peak, double starttime, double time, double finalfrac,
                       double rampyears)
{
    SUPPLYSIM_CURVEPROBE(curveprobe::prodwell(urr, declineurr, peak, starttime, time, finalfrac, rampyears));
    // The volume of the year from time - 0.5 to time + 0.5.
    return cumm_well(time + 0.5, urr, declineurr, peak, starttime, finalfrac, rampyears) -
           cumm_well(time - 0.5, urr, declineurr, peak, starttime, finalfrac, rampyears);
}

std::vector<double> prodwellmodel(double urr, double declineurr, double peak, double starttime, double finalfrac,
                                  double rampyears)
{
    std::vector<double> productions;
    const double life = well_life(urr, declineurr, peak, starttime, finalfrac, rampyears);
    if (!std::isfinite(life) || !std::isfinite(starttime)) {
        // A curve outside its domain has no end: no year would ever pass it.
        return productions;
    }
    double t = starttime;
    bool going = true;
    // The test comes before the push, so one year past life is still booked; e.g. start 0 and life
    // 10 give years 0 to 11, twelve entries.
    while (going) {
        if (t - 0.5 > life) {
            going = false;
        }
        productions.push_back(prodwellattimet(urr, declineurr, peak, starttime, t, finalfrac, rampyears));
        t += 1;
    }
    return productions;
}

double numberwellsreally(double factora, double factorb)
{
    return std::ceil(factora * factorb + 1);
}

double numberwellsonline(double factora, double factorb)
{
    return std::ceil(factorb * factora + 1);
}

double URRfromwells(double slope, double intercept, double divisor, double wells)
{
    return (slope * std::log(wells + 1) - intercept) / divisor;
}

double peakwellprod(double urr, double peakfrac)
{
    return urr * peakfrac;
}

double URRremaining(double urr, double fraction)
{
    return urr * fraction;
}

}  // namespace supplysim
