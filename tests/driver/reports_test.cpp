/*
 * Checks peakofaggregate, which picks the peak column of a summed row and turns it into a year,
 * addseries, which adds a series into a row of column sums from a column offset, and
 * isspecialname.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/reports.h"
#include "support/resultseries.h"

namespace supplysim {
namespace {

TEST(Reports, AggregatePeakTakesTheFirstColumnThenStrictlyGreater)
{
    // The first column is taken whatever its value, so an all-zero row peaks at minyear with rate
    // 0.
    const aggregatepeak<double> zeros = peakofaggregate<double>({0, 0, 0}, 2000.0f);
    EXPECT_EQ(zeros.year, 2000.0);
    EXPECT_EQ(zeros.rate, 0.0);
    const aggregatepeak<double> equal = peakofaggregate<double>({1, 3, 3}, 2000.0f);
    EXPECT_EQ(equal.year, 2001.0);
    EXPECT_EQ(equal.rate, 3.0);
    // A real sum of -1 in the first column is a taken peak, not the "not set" mark.
    const aggregatepeak<float> minusone = peakofaggregate<float>({-1, -3, -4}, 2000.0f);
    EXPECT_EQ(minusone.year, 2000.0f);
    EXPECT_EQ(minusone.rate, -1.0f);
    // The year is minyear + column, minyear not truncated.
    EXPECT_EQ(peakofaggregate<double>({0, 5}, 1949.5f).year, 1950.5);
}

TEST(Reports, SeriesAddedFromItsOffsetAndPastTheEndIntoTheLastColumn)
{
    struct Case {
        const char* what;
        std::size_t columns;
        std::size_t offset;
        std::vector<float> values;
        std::vector<float> sums;
        std::size_t moved;
    };
    // Value i goes to column offset + i; any past the end goes into the last column and is
    // counted. Second case: 10 + 1 = 11, 10 + 2 = 12, then 4 falls past the end, giving 12 + 4 =
    // 16 and one moved.
    const std::vector<Case> cases = {
        {"inside the grid", 4, 1, {1, 2}, {10, 11, 12, 10}, 0},
        {"the last value one column past the end", 3, 1, {1, 2, 4}, {10, 11, 16}, 1},
        {"every value past the end", 2, 5, {1, 2}, {10, 13}, 2},
        {"no columns: nothing is added, every value is moved", 0, 0, {1, 2}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> sums(c.columns, 10.0f);
        // The return value is the count of values moved into the last column.
        EXPECT_EQ(addseries(sums, c.offset, testsupport::yearly(2000, c.values)), c.moved);
        EXPECT_EQ(sums, c.sums);
    }
    // Each addition is rounded to float: 2^24 + 1 stays 2^24.
    std::vector<float> sums = {16777216.0f};
    addseries(sums, 0, {{2000, 1.0f}});
    EXPECT_EQ(sums[0], 16777216.0f);
}

TEST(Reports, SpecialNamesAreTheDemandAndRecyclingSeries)
{
    EXPECT_TRUE(isspecialname("demandall"));
    EXPECT_TRUE(isspecialname("recycle"));
    // Only exact, case-sensitive matches count.
    for (const char* name : {"Demandall", "demand", "recycled", "", "Production"}) {
        EXPECT_FALSE(isspecialname(name)) << name;
    }
}

}  // namespace
}  // namespace supplysim
