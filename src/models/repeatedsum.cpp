#include "models/repeatedsum.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "models/wholenumbers.h"
#include "models/workunits.h"

namespace supplysim {

namespace {

constexpr std::int64_t binadestart = std::int64_t{1} << 52;  // |x| / spacing at the start of a binade
constexpr std::int64_t binadeend = std::int64_t{1} << 53;    // ... at its end (not in it)

// The binary exponent of x as its bits hold it: ilogb(x) for a normal x; -1023 for 0 and the
// subnormal values, 1024 for those that are not finite.
int exponentof(double x)
{
    return static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) - 1023;
}

// 2^k for k from -1022 to 1023 (a normal double).
double powerof2(int k)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// How many of the next additions, at most `times`, one run may take from x (with x1 = x + w
// already computed): 0 when the step is not the same for the additions after the first.
std::int64_t runlength(double x, double w, double x1, std::int64_t times, std::int64_t& q, std::int64_t& step,
                       int& exponent)
{
    if (!(std::fabs(x) >= 0x1p-960) || !std::isfinite(x) || std::signbit(x) != std::signbit(x1)) {
        return 0;
    }
    exponent = exponentof(x);
    if (exponentof(x1) != exponent) {
        return 0;
    }
    // x and x1 as whole multiples of the binade's spacing (exact: both lie in the binade, and the
    // scale 2^(52 - exponent) is a normal double for exponents from -960 on).
    const double scale = powerof2(52 - exponent);
    q = static_cast<std::int64_t>(x * scale);
    const std::int64_t q1 = static_cast<std::int64_t>(x1 * scale);
    step = q1 - q;
    // The rounding error of the first addition, exactly (the two-sum of x and w).
    const double back = x1 - x;
    const double error = (x - (x1 - back)) + (w - back);
    if (std::fabs(error) == 0.5 / scale && step % 2 != 0) {
        return 0;  // a tie that an odd step would round the other way next time
    }
    // Every later value stays a spacing inside the binade, so that its exact sum rounds on the
    // same spacing, with the same error, to the same step.
    const std::int64_t lowest = q > 0 ? binadestart + 1 : -(binadeend - 1);
    const std::int64_t highest = q > 0 ? binadeend - 1 : -(binadestart + 1);
    std::int64_t most = 0;
    if (step > 0) {
        most = (highest - q) / step;
    } else if (step < 0) {
        most = (q - lowest) / -step;
    }
    return most < times ? most : times;
}

}  // namespace

double repeatedsum(double x, double w, long long times, long long& work)
{
    std::int64_t left = times;
    while (left > 0) {
        work += workof(workkind::step, 1);
        const double x1 = x + w;
        if (samebits(x1, x) || left == 1) {
            return left == 1 ? x1 : x;  // an addition that changes nothing changes nothing again
        }
        std::int64_t q = 0;
        std::int64_t step = 0;
        int exponent = 0;
        const std::int64_t run = runlength(x, w, x1, left, q, step, exponent);
        if (run < 1) {
            x = x1;
            left -= 1;
            continue;
        }
        // run * step spacings stay inside the binade: the product is a whole number below 2^53.
        x = static_cast<double>(q + run * step) * powerof2(exponent - 52);
        left -= run;
    }
    return x;
}

}  // namespace supplysim
