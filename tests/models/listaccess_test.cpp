#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Both headers in one file: the field step's list helpers and the whole-number helpers of the
// deposit side and the runs share one truncation to int.
#include "models/listaccess.h"
#include "models/wholenumbers.h"

namespace supplysim {
namespace {

TEST(Listaccess, OneTruncationForBothSides)
{
    EXPECT_EQ(truncatedint(2017.9), 2017);
    EXPECT_EQ(truncatedint(-1.5), -1);
    EXPECT_EQ(truncatedint(std::nan("")), 0);
    EXPECT_EQ(truncatedint(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(truncatedint(-1e300), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace supplysim
