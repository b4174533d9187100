// One well: its analytic production curve (linear ramp, plateau, exponential decline to a final
// fraction of the peak rate) and the well record that a field keeps of each of its wells.
#pragma once

#include <vector>

namespace supplysim {

// One well of a field, as the field step keeps it in its lists.
struct cwells {
    double startyear = 0.0;  // calendar year its current curve starts: generated or last reopened
    double endyear = 0.0;    // well_life of its current curve: the last calendar year booked for it
    double remaining = 0.0;  // volume not yet produced; the URR of its next curve when reopened
    double urr = 0.0;        // URR of its current curve
};

// Cumulative production of the curve from `starttime` up to `time`.
double cumm_well(double time, double urr, double declineurr, double peak, double starttime, double finalfrac,
                 double rampyears);
// ceil(end of decline + 1): the last calendar year the field step books production for.
double well_life(double urr, double declineurr, double peak, double starttime, double finalfrac, double rampyears);
// Years from the start of a curve to the end of its decline (ramp, plateau and decline) for the
// fractions of a set: the end of decline of a well of URR 1 starting at 0, which well_life rounds
// up (a well of another URR has the same length but for rounding).
double wellcurvelength(double peakfrac, double declinefrac, double finalfrac, double rampyears);
// Production of the year centred on `time` (note: `time` is the fifth argument here).
double prodwellattimet(double urr, double declineurr, double peak, double starttime, double time, double finalfrac,
                       double rampyears);
// The yearly productions of a whole curve, from `starttime` to the first year past its life.
std::vector<double> prodwellmodel(double urr, double declineurr, double peak, double starttime, double finalfrac,
                                  double rampyears);

// One-line helpers kept for completeness; nothing in the model calls them.
double numberwellsreally(double factora, double factorb);
double numberwellsonline(double factora, double factorb);
double URRfromwells(double slope, double intercept, double divisor, double wells);
double peakwellprod(double urr, double peakfrac);
double URRremaining(double urr, double fraction);

}  // namespace supplysim
