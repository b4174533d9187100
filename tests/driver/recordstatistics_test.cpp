/*
 * Checks computestatistics, which turns one yearly series into its float total (urr), the year of
 * its first highest value above 0 and that value, and statisticsofrecords, which does the same for
 * each record in turn and leaves seriesstart empty.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/recordstatistics.h"
#include "support/resultseries.h"

namespace supplysim {
namespace {

using testsupport::yearly;

TEST(Recordstatistics, FloatTotalAndFirstPeakAboveZero)
{
    struct Case {
        const char* what;
        std::vector<float> values;
        float urr;
        float peakyear;
        float peakrate;
    };
    const std::vector<Case> cases = {
        {"equal highest values keep the earlier year", {1, 3, 3, 2}, 9.0f, 2001.0f, 3.0f},
        {"no value above 0: peak year and rate stay 0, the total is the plain sum", {-1, -3, 0}, -4.0f, 0.0f, 0.0f},
        {"the total is rounded to float after every addition: 2^24 + 1 + 1 stays 2^24",
         {16777216.0f, 1.0f, 1.0f}, 16777216.0f, 2000.0f, 16777216.0f},
        {"no points", {}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // yearly(2000, ...) starts at 2000, so a peak at index 1 gives year 2001.
        const seriesstatistics s = computestatistics(yearly(2000, c.values));
        EXPECT_EQ(s.urr, c.urr);
        EXPECT_EQ(s.peakyear, c.peakyear);
        EXPECT_EQ(s.peakrate, c.peakrate);
    }
}

TEST(Recordstatistics, OneEntryPerRecordInRecordOrder)
{
    const std::vector<returningdata> results = {{yearly(2000, {1, 2}), "A"}, {yearly(1990, {}), "B"},
                                                {yearly(2010, {5, 4}), "C"}};
    const recordstatistics stats = statisticsofrecords(results);
    // B has no points, so all its entries are 0; C's peak is its first value, at its start year
    // 2010, with total 5 + 4 = 9.
    EXPECT_EQ(stats.urr, (std::vector<float>{3, 0, 9}));
    EXPECT_EQ(stats.peakyear, (std::vector<float>{2001, 0, 2010}));
    EXPECT_EQ(stats.peakrate, (std::vector<float>{2, 0, 5}));
    // The first years come with the year grid.
    EXPECT_TRUE(stats.seriesstart.empty());
}

}  // namespace
}  // namespace supplysim
