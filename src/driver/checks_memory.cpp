// Bounds on how many wells, fields and mines one record can ask for, so that an input that would
// need more memory than a machine has is refused with a message instead of ending in a crash.
#include <algorithm>
#include <cmath>
#include <string>

#include "driver/validation.h"
#include "models/deposit.h"

namespace supplysim {

namespace {

std::string bound(double value)
{
    return std::to_string(static_cast<long long>(value));
}

// The smallest URR a new standard mine of the deposit can get: the sizing grows with the peak
// and, on either side of twice the ramp, with the life; just above twice the ramp it drops to
// rampyears x peak.
double smallestnewmineurr(const reservdata& d)
{
    const double peak = std::min(d.peakearly, d.peaklate);
    const double shortest = std::min(d.lifeearly, d.lifelate);
    const double longest = std::max(d.lifeearly, d.lifelate);
    double smallest = newmineurr(shortest, peak, d.rampyears);
    if (shortest <= 2 * d.rampyears && 2 * d.rampyears < longest) {
        smallest = std::min(smallest, d.rampyears * peak);
    }
    return smallest;
}

}  // namespace

void checkmemoryinputs(const inputtables& tables, problemlist& problems)
{
    for (std::size_t i = 0; i < tables.fieldsets.size(); ++i) {
        const reservwelldata& f = tables.fieldsets[i];
        const inputrow& row = tables.fieldsetrows.at(i);
        if (f.numberwells > maxwellsperset) {
            problems.push_back(cellproblem(tables.fieldpath, row, 14,
                                           "more than " + bound(maxwellsperset) + " wells in one set"));
        }
        if (!problems.refused(tables.fieldpath, row, {13, 17}) && f.maxwellurr > 0.0 &&
            f.totalurr / f.maxwellurr > maxwellsperset) {
            problems.push_back(cellproblem(tables.fieldpath, row, 13,
                                           "totalurr / maxwellurr asks for more than " + bound(maxwellsperset) +
                                               " wells in one set"));
        }
        if (f.numberfields > maxfieldsperset) {
            problems.push_back(cellproblem(tables.fieldpath, row, 15,
                                           "more than " + bound(maxfieldsperset) + " fields in one set"));
        }
    }
    for (std::size_t i = 0; i < tables.deposits.size(); ++i) {
        const reservdata& d = tables.deposits[i];
        const inputrow& row = tables.depositrows.at(i);
        // peakearly, peaklate, lifeearly, lifelate, rampyears, totalurr: each refused by the mine
        // checks unless above 0.
        if (problems.refused(tables.minepath, row, {8, 9, 10, 11, 15, 17}) ||
            !(d.peakearly > 0.0 && d.peaklate > 0.0 && d.lifeearly > 0.0 && d.lifelate > 0.0 && d.rampyears > 0.0 &&
              d.totalurr > 0.0)) {
            continue;
        }
        const double smallest = smallestnewmineurr(d);
        if (!(d.totalurr / smallest <= maxminesperdeposit)) {
            problems.push_back(cellproblem(tables.minepath, row, 17,
                                           "the deposit could need more than " + bound(maxminesperdeposit) +
                                               " mines (totalurr over the smallest new-mine URR)"));
        }
    }
}

}  // namespace supplysim
