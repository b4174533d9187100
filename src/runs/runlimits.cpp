/*
 * Charges a run in bytes and units of work and decides, after each pass, which limit stops it.
 * countfieldset and depositmines size the records. fixedrunbytes sums their fixed parts into the
 * meter's starting charge. listbytes and growinglistbytes price the lists that grow year by year,
 * and fitroom keeps a growing list's capacity within what growinglistbytes charges. runmeter adds
 * up work without wrapping, and reachedlimit notes the maxima, then checks the horizon, memory,
 * work and output in that order.
 */
#include "runs/runlimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/newmine.h"
#include "models/wellcurve.h"

namespace supplysim {

namespace {

// A count above 0, or 0 (a value the input checks refuse adds nothing).
double counted(double value)
{
    // NaN, infinities, zero and negative values all count 0.
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

// a + b for b of at least 0, held at the largest count where it would pass it.
long long saturatingsum(long long a, long long b)
{
    const long long most = std::numeric_limits<long long>::max();
    // The test runs before the addition, so the sum never overflows. For example, a = max - 5 with
    // b = 10 gives max.
    return b > most - a ? most : a + b;
}

}  // namespace

fieldsetcount countfieldset(const reservwelldata& set, double finalfrac)
{
    fieldsetcount count;
    count.fields = counted(set.numberfields);
    // Each field adds one well. For example, numberwells 100, totalurr 1000 and maxwellurr 8 give
    // 125 wells, and with 3 fields the count is 128.
    count.wells =
        std::max(counted(set.numberwells), set.maxwellurr > 0.0 ? counted(set.totalurr / set.maxwellurr) : 0.0) +
        count.fields;
    // The curve is traced only for values in the range the well curve accepts. Otherwise curve
    // stays 0, and no profile is charged.
    if (set.peakfrac > 0.0 && set.declinefrac > 0.0 && set.declinefrac <= 1.0 && set.rampyears >= 0.0 &&
        finalfrac > 0.0 && finalfrac < 1.0) {
        count.curve = std::min(counted(wellcurvelength(set.peakfrac, set.declinefrac, finalfrac, set.rampyears)),
                               longestwellcurve);
    }
    return count;
}

double beforerunbytes(const fieldsetcount& count)
{
    // For example, 128 wells, 3 fields and a curve of 40 give 128 × 160 + 3 × (1024 + 8 × 4 × 40)
    // = 20480 + 6912 = 27392 bytes.
    return count.wells * bytesperwell +
           count.fields * (bytesperfield + bytesperfieldyear * fieldspanwellcurves * count.curve);
}

double fixedbytes(const fieldsetcount& count)
{
    return count.wells * bytesperwell + count.fields * bytesperfield;
}

double smallestnewmineurr(const reservdata& d)
{
    // The sizing grows with the peak and, on either side of twice the ramp, with the life; just
    // above twice the ramp it drops to rampyears x peak.
    const double peak = std::min(d.peakearly, d.peaklate);
    const double shortest = std::min(d.lifeearly, d.lifelate);
    const double longest = std::max(d.lifeearly, d.lifelate);
    double smallest = newmineurr(shortest, peak, d.rampyears);
    // For example, rampyears 5 with lives 8 and 20 gives 8 ≤ 10 < 20, so 5 × peak is also a
    // candidate.
    if (shortest <= 2 * d.rampyears && 2 * d.rampyears < longest) {
        smallest = std::min(smallest, d.rampyears * peak);
    }
    return smallest;
}

double depositmines(const reservdata& d)
{
    // The condition is written negated, so a NaN in any sizing value also gives 0 mines.
    if (!(d.peakearly > 0.0 && d.peaklate > 0.0 && d.lifeearly > 0.0 && d.lifelate > 0.0 && d.rampyears > 0.0 &&
          d.totalurr > 0.0)) {
        return 0.0;
    }
    return counted(d.totalurr / smallestnewmineurr(d));
}

long long fixedrunbytes(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                        double finalfrac)
{
    double bytes = 0.0;
    for (const reservwelldata& set : fieldsets) {
        bytes += fixedbytes(countfieldset(set, finalfrac));
    }
    for (const reservdata& deposit : deposits) {
        bytes += depositmines(deposit) * bytespermine;
    }
    // The checks before the run hold the sum within the limit; any larger value stops the run at once.
    const double most = 4.0e18;
    return static_cast<long long>(std::ceil(std::min(bytes, most)));
}

long long listbytes(std::size_t values)
{
    return static_cast<long long>(values) * bytespervalue;
}

namespace {

std::size_t mostroom(std::size_t values)
{
    // For example, 100 values allow room for 100 + 25 + 8 = 133.
    return values + values / 4 + 8;
}

}  // namespace

void fitroom(std::vector<double>& list)
{
    const std::size_t n = list.size();
    // A list is kept as it is if it has room for at least 2 more values and no more than mostroom.
    // Otherwise it is rebuilt with n + n / 8 + 4 values of room; for example, 100 values get 116.
    if (list.capacity() >= n + 2 && list.capacity() <= mostroom(n)) {
        return;
    }
    std::vector<double> fitted;
    fitted.reserve(n + n / 8 + 4);
    fitted.assign(list.begin(), list.end());
    list.swap(fitted);
}

long long growinglistbytes(std::size_t values)
{
    return values == 0 ? 0 : listbytes(mostroom(values));
}

long long unitsbeyond(std::size_t units, double covered, std::size_t unitsize)
{
    const double n = static_cast<double>(units);
    // When covered is NaN, or at least the unit count, nothing is beyond and the result is 0.
    if (!(n > covered)) {
        return 0;
    }
    // For example, 10 units with 7.5 covered leave 2.5, which rounds up to 3 units times unitsize.
    const double beyond = std::min(n - std::max(covered, 0.0), n);
    return static_cast<long long>(std::ceil(beyond)) * static_cast<long long>(unitsize);
}

void runmeter::addwork(long long units)
{
    if (units <= 0) {
        return;
    }
    workunits = saturatingsum(workunits, units);
}

long long runmeter::work() const
{
    // The outputs' work is priced from the outputs as they stand now, not accumulated, and is
    // added to the models' sum.
    return saturatingsum(workunits, outputunits(outputs));
}

runlimit reachedlimit(runmeter& meter, const runlimits& limits, bool nextbutonefits)
{
    // The maxima are noted before any check, so they are recorded even in the pass that returns
    // horizon.
    meter.checkedbytes = std::max(meter.checkedbytes, meter.bytes());
    meter.checkedwork = std::max(meter.checkedwork, meter.work());
    meter.checkedoutput = std::max(meter.checkedoutput, meter.outputs.bytes);
    if (!nextbutonefits) {
        return runlimit::horizon;
    }
    // The comparisons are strict, so a charge exactly at a limit does not stop the run.
    if (meter.bytes() > limits.memorylimit) {
        return runlimit::memory;
    }
    if (meter.work() > limits.workbudget) {
        return runlimit::work;
    }
    if (meter.outputs.bytes > limits.outputlimit) {
        return runlimit::output;
    }
    return runlimit::none;
}

}  // namespace supplysim
