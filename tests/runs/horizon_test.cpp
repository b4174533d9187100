#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runs/horizon.h"

namespace supplysim {
namespace {

TEST(Horizon, AYearFallsInTheColumnOfItsFloatTruncated)
{
    struct columncase {
        double year;
        long long column;
    };
    for (const columncase& c : {
             columncase{1950.0, 1950},
             columncase{1950.7, 1950},
             columncase{-0.5, 0},  // toward zero
             columncase{-1950.5, -1950},
             columncase{16777217.0, 16777216},  // as the series' 32-bit float holds it
             columncase{std::nan(""), 0},
             columncase{1e30, 9000000000000000000LL},
             columncase{-1e30, -9000000000000000000LL},
         }) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(yearcolumn(c.year), c.column);
    }
}

TEST(Horizon, ThePassesThatFitTheSpan)
{
    // 100,000 columns from 1950: the demand point of pass 99999 (101949) is the last that fits.
    const runspan span = runspanfrom(1950.0, runhorizon);
    EXPECT_EQ(span.firstcolumn, 1950);
    EXPECT_EQ(span.lastcolumn, 101949);
    EXPECT_TRUE(passfits(span, 1950.0, 99999));
    EXPECT_FALSE(passfits(span, 1950.0, 100000));
    // Counted from the earliest series (1999.3 falls in 1999), whatever the first year's fraction.
    const runspan early = runspanfrom(1999.3, 10);
    EXPECT_EQ(early.lastcolumn, 2008);
    EXPECT_TRUE(passfits(early, 2000.5, 8));
    EXPECT_FALSE(passfits(early, 2000.5, 9));
}

TEST(Horizon, AYearForAMessageKeepsEveryDigit)
{
    EXPECT_EQ(yeartext(1950.0), "1950");
    EXPECT_EQ(yeartext(123456789.0), "123456789");
    EXPECT_EQ(yeartext(1950.5), "1950.5");
    EXPECT_EQ(yeartext(-49998.0), "-49998");
}

}  // namespace
}  // namespace supplysim
