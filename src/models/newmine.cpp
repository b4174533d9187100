/*
 * Sizes a new mine in chained steps: the opening year gives the peak, the peak gives the life, and
 * life and peak give the URR.
 */
#include "models/newmine.h"

#include <cmath>

namespace supplysim {

double newminepeak(double peakearly, double peaklate, double peakmidyear, double peaksteep, double y)
{
    return (peakearly + peaklate) / 2 + (peaklate - peakearly) / 2 * std::tanh((y - peakmidyear) * peaksteep);
}

double newminelife(double newminepeak, double peakearly, double peaklate, double lifeearly, double lifelate)
{
    // Equal peaks would make the log ratio below 0 / 0, which is NaN.
    if (peakearly == peaklate) {
        return (lifeearly + lifelate) / 2;
    }
    return std::log10(newminepeak / peaklate) / std::log10(peakearly / peaklate) * (lifeearly - lifelate) + lifelate;
}

double newmineurr(double newminelife, double newminepeak, double rampyears)
{
    if (newminelife > 2 * rampyears) {
        return (newminelife - rampyears) * newminepeak;
    }
    return newminepeak * newminelife / (2 * rampyears);
}

}  // namespace supplysim
