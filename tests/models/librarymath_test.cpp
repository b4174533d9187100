#include "models/librarymath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace supplysim {
namespace {

const double infinity = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Librarymath, ExactPowersComeOutExact)
{
    // Every power of 2 a double holds, down to the smallest subnormal, and of a half.
    for (int k = -1074; k <= 1023; ++k) {
        EXPECT_EQ(librarypow(2.0, k), std::ldexp(1.0, k)) << "2 ^ " << k;
        EXPECT_EQ(librarypow(0.5, -k), std::ldexp(1.0, k)) << "0.5 ^ " << -k;
    }
    // Integer powers that a double holds exactly (10^k to 10^22, as 5^22 is below 2^53; 3^k to
    // 3^33; 7^k to 7^18; 1.5^k to 1.5^20), built by exact multiplications.
    struct basecase {
        double base;
        int highest;
    };
    for (const basecase& c : {basecase{10.0, 22}, basecase{3.0, 33}, basecase{7.0, 18}, basecase{-1.5, 20}}) {
        double exact = 1.0;
        for (int k = 0; k <= c.highest; ++k) {
            EXPECT_EQ(librarypow(c.base, k), exact) << c.base << " ^ " << k;
            exact *= c.base;
        }
    }
    EXPECT_EQ(librarypow(-2.0, 3.0), -8.0);
    EXPECT_EQ(librarypow(7.25, 3.0), 381.078125);
    EXPECT_EQ(librarypow(4.0, 1.5), 8.0);
    EXPECT_EQ(librarypow(9.0, 0.5), 3.0);
    EXPECT_EQ(librarypow(0.25, -0.5), 2.0);
}

TEST(Librarymath, NegativeIntegerExponentsAreRoundedOnce)
{
    // 10^-k as the nearest double, which is what strtod reads "1e-k" as; 3^-k as 1 / 3^k, one
    // correctly rounded division of exact values.
    for (int k = 1; k <= 30; ++k) {
        const std::string text = "1e-" + std::to_string(k);
        EXPECT_EQ(librarypow(10.0, -k), std::strtod(text.c_str(), nullptr)) << text;
    }
    std::uint64_t power = 1;
    for (int k = 1; k <= 33; ++k) {
        power *= 3;
        EXPECT_EQ(librarypow(3.0, -k), 1.0 / static_cast<double>(power)) << "3 ^ " << -k;
    }
}

TEST(Librarymath, ZeroOneAndTheEdges)
{
    for (const double x : {0.0, -0.0, 2.5, -3.0, infinity, nan}) {
        EXPECT_EQ(librarypow(x, 0.0), 1.0) << x;
        EXPECT_EQ(librarypow(x, -0.0), 1.0) << x;
    }
    for (const double y : {0.0, 2.5, -7.0, infinity, -infinity, nan}) {
        EXPECT_EQ(librarypow(1.0, y), 1.0) << y;
    }
    for (const double x : {0.1, 33.0 / 41.0, -2.5, 1e300}) {
        EXPECT_EQ(librarypow(x, 1.0), x) << x;
    }
    EXPECT_EQ(librarypow(0.0, 2.0), 0.0);
    EXPECT_EQ(librarypow(0.0, -1.0), infinity);
    EXPECT_EQ(librarypow(-0.0, -1.0), -infinity);
    EXPECT_EQ(librarypow(-0.0, -2.0), infinity);
    EXPECT_TRUE(std::signbit(librarypow(-0.0, 3.0)));
    EXPECT_FALSE(std::signbit(librarypow(-0.0, 2.0)));
    EXPECT_EQ(librarypow(2.0, 1024.0), infinity);
    EXPECT_EQ(librarypow(2.0, -1075.0), 0.0);
    EXPECT_EQ(librarypow(-1.0, infinity), 1.0);
    EXPECT_TRUE(std::isnan(librarypow(-8.0, 1.0 / 3.0)));
    EXPECT_TRUE(std::isnan(librarypow(nan, 2.0)));
}

TEST(Librarymath, RoundingCasesToTheBit)
{
    // The nearest double to the exact power of the double argument, worked out in exact rational
    // arithmetic; the C library gives the same bits. A power of 0.5 is checked against sqrt,
    // which is correctly rounded.
    struct roundingcase {
        double x;
        double y;
        double expected;
    };
    const std::vector<roundingcase> cases = {
        {0.1, 2.0, 0x1.47ae147ae147cp-7},
        {0.1, 3.0, 0x1.0624dd2f1a9fdp-10},
        {1.0 / 3.0, 3.0, 0x1.2f684bda12f67p-5},
        {123456.789, 2.0, 0x1.c63c047f18630p+33},
        {1.1, 10.0, 0x1.4bffc0c03023ep+1},
        {33.0 / 41.0, 3.0, 0x1.0af7f73be8d65p-1},
        {0.1, -2.0, 0x1.8ffffffffffffp+6},
        {1.0 / 3.0, -3.0, 0x1.b000000000001p+4},
        {2.0, 0.5, std::sqrt(2.0)},
        {10.0, 0.5, std::sqrt(10.0)},
        {33.0 / 41.0, 0.5, std::sqrt(33.0 / 41.0)},
    };
    for (const roundingcase& c : cases) {
        EXPECT_EQ(librarypow(c.x, c.y), c.expected) << c.x << " ^ " << c.y;
    }
    // The one case here where the C library is not the nearest double: the exact square of 33/41
    // lies 0.4997 of a spacing above x * x (the nearest, which a compiler puts for pow(x, 2.0)),
    // and the C library rounds it up. The stored base "squares" depends on these bits.
    const double x = 33.0 / 41.0;
    EXPECT_EQ(x * x, 0x1.4bb0332b6719cp-1);
    EXPECT_EQ(librarypow(x, 2.0), 0x1.4bb0332b6719dp-1);
}

}  // namespace
}  // namespace supplysim
