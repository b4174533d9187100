/*
 * Maps years to grid columns through the float the series hold, forms the span a run may fill,
 * tests each pass against it and formats years for messages.
 */
#include "runs/horizon.h"

#include <cmath>
#include <sstream>

namespace supplysim {

long long yearcolumn(double year)
{
    const float held = static_cast<float>(year);
    // NaN, infinities and magnitudes of 9e18 or more would overflow the cast; NaN gives column 0,
    // the others a fixed extreme of matching sign.
    if (!(std::fabs(held) < 9.0e18f)) {
        return std::isnan(held) ? 0 : (held < 0 ? -9000000000000000000LL : 9000000000000000000LL);
    }
    return static_cast<long long>(std::trunc(held));
}

runspan runspanfrom(double earlieststart, int horizon)
{
    runspan span;
    span.firstcolumn = yearcolumn(earlieststart);
    // Inclusive: first column 1950 with horizon 100000 gives last column 101949.
    span.lastcolumn = span.firstcolumn + horizon - 1;
    return span;
}

bool passfits(const runspan& span, double firstyear, int passindex)
{
    return yearcolumn(firstyear + passindex) <= span.lastcolumn;
}

std::string yeartext(double year)
{
    std::ostringstream text;
    // Fifteen significant digits print a year such as 123456789 whole instead of in exponent form.
    text.precision(15);
    text << year;
    return text.str();
}

}  // namespace supplysim
