/*
 * Tests the checks that tell whether a double survives conversion to a 32-bit int or to a finite
 * float, and the text of the totalurr reason built from the largest float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driver/numberfits.h"

namespace supplysim {
namespace {

TEST(NumberFits, TruncationToA32BitInteger)
{
    // Truncation goes toward zero, so 2147483647.9 becomes INT_MAX and -2147483648.9 becomes
    // INT_MIN, and both fit; infinity and NaN never fit.
    EXPECT_TRUE(truncationfitsint(2147483647.0));
    EXPECT_TRUE(truncationfitsint(2147483647.9));
    EXPECT_FALSE(truncationfitsint(2147483648.0));
    EXPECT_TRUE(truncationfitsint(-2147483648.0));
    EXPECT_TRUE(truncationfitsint(-2147483648.9));
    EXPECT_FALSE(truncationfitsint(-2147483649.0));
    EXPECT_FALSE(truncationfitsint(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(truncationfitsint(std::nan("")));
}

TEST(NumberFits, RoundingToAFiniteFloat)
{
    const double largest = std::numeric_limits<float>::max();
    // halfway lies exactly between FLT_MAX and 2^128, so round-to-nearest-even takes it to
    // infinity, while its neighbour toward zero rounds to FLT_MAX.
    const double halfway = 0x1.ffffffp+127;  // rounds to even: to infinity
    EXPECT_TRUE(roundstofinitefloat(largest));
    EXPECT_TRUE(roundstofinitefloat(std::nextafter(halfway, 0.0)));
    EXPECT_TRUE(std::isfinite(static_cast<float>(std::nextafter(halfway, 0.0))));
    EXPECT_FALSE(roundstofinitefloat(halfway));
    EXPECT_FALSE(std::isfinite(static_cast<float>(halfway)));
    EXPECT_FALSE(roundstofinitefloat(-halfway));
    EXPECT_TRUE(roundstofinitefloat(-largest));
    EXPECT_FALSE(roundstofinitefloat(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(roundstofinitefloat(std::nan("")));
}

TEST(NumberFits, TheTotalurrReasonNamesTheLargestFloat)
{
    EXPECT_EQ(totalurrfloatreason(),
              "totalurr must fit a 32-bit float, at most 3.40282e+38 (the results and their totals are kept in such "
              "floats)");
}

}  // namespace
}  // namespace supplysim
