#include "models/newmine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace supplysim {
namespace {

TEST(NewMineSizing, PeakLifeAndUrr)
{
    // (5 + 20) / 2 at the mid-year; tanh(0.1 x 200) is 1 to within 1e-17 two centuries on.
    EXPECT_EQ(newminepeak(5, 20, 2000, 0.1, 2000), 12.5);
    EXPECT_NEAR(newminepeak(5, 20, 2000, 0.1, 2200), 20, 1e-12);
    // A peak of peakearly gets lifeearly, of peaklate lifelate.
    EXPECT_EQ(newminelife(5, 5, 20, 30, 10), 30);
    EXPECT_EQ(newminelife(20, 5, 20, 30, 10), 10);
    EXPECT_EQ(newminelife(10, 5, 20, 30, 10), std::log10(0.5) / std::log10(0.25) * 20 + 10);
    // Equal peaks (exactly): the mean life.
    EXPECT_EQ(newminelife(7, 7, 7, 30, 10), 20);
    // Above twice the ramp: the trapezoid, (12 - 2) x 10; at exactly twice the ramp and below:
    // the ramps alone, 10 x 4 / (2 x 2) and 10 x 3 / (2 x 2).
    EXPECT_EQ(newmineurr(12, 10, 2), 100);
    EXPECT_EQ(newmineurr(4, 10, 2), 10);
    EXPECT_EQ(newmineurr(3, 10, 2), 7.5);
}

}  // namespace
}  // namespace supplysim
