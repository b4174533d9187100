#include "models/repeatedsum.h"
#include "models/workunits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace supplysim {
namespace {

double onebyone(double x, double w, long long times)
{
    for (long long k = 0; k < times; ++k) {
        x = x + w;
    }
    return x;
}

void expectsamebits(double x, double w, long long times)
{
    long long work = 0;
    const double fast = repeatedsum(x, w, times, work);
    const double slow = onebyone(x, w, times);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(slow))
        << std::hexfloat << "x " << x << " w " << w << " times " << times << ": " << fast << " against " << slow;
}

TEST(Repeatedsum, EqualsTheAdditionsOneByOne)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        double w;
        long long times;
    };
    const Case cases[] = {
        {0.0, 0.0, 5},
        {-0.0, 0.0, 3},             // -0 + 0 is +0, which then stays
        {-0.0, -0.0, 3},
        {1.0, 0.1, 1000},           // up through several binades
        {1000.0, -0.1, 20000},      // down through zero and on below it
        {0.3, -0.1, 3},             // ends a rounding residue off zero
        {1.0, 0x1p-53, 100},        // exactly half a spacing: ties to even, nothing moves
        {1.0 + 0x1p-52, 0x1p-53, 100},  // a tie from an odd value: one move, then an even one
        {1.0, 3 * 0x1p-53, 1000},   // a tie of an odd number of half spacings: the step alternates
        {1.0, 0x1p-60, 1000000},    // too small to move it
        {1e300, 1e300, 100},        // overflow to inf, which stays
        {inf, 1.0, 10},
        {1.0, inf, 10},
        {inf, -inf, 10},
        {nan, 1.0, 10},
        {1.0, nan, 10},
        {1e-310, 1e-312, 1000},     // subnormal values
        {0.0, 1e-300, 100000},
        {-5.5, 0.25, 40},
        {12345.678, -0.00123, 1000000},
    };
    for (const Case& c : cases) {
        expectsamebits(c.x, c.w, c.times);
    }
}

TEST(Repeatedsum, EqualsTheAdditionsOneByOneOnDrawnValues)
{
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<long long> count(0, 20000);
    for (int k = 0; k < 3000; ++k) {
        const double x = std::ldexp(mantissa(random), exponent(random));
        // A step from far smaller to about as large as x, and a booked total taken off again.
        const double w = std::ldexp(mantissa(random), exponent(random));
        const long long times = count(random);
        expectsamebits(x, w, times);
        expectsamebits(times * w, -w, times);
    }
}

TEST(Repeatedsum, WorkGrowsWithTheBinadesNotTheAdditions)
{
    long long work = 0;
    repeatedsum(1.0e6, -1.0, 1000000, work);
    EXPECT_LT(work, 200 * unitsper(workkind::step));
    long long unmoved = 0;
    repeatedsum(1.0, 0x1p-60, 1000000, unmoved);
    EXPECT_EQ(unmoved, unitsper(workkind::step));
}

}  // namespace
}  // namespace supplysim
