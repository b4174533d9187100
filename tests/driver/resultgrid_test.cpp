/*
 * Checks preparestate, which reads the records an outputstate points to and builds the year grid,
 * each record's column offsets, its statistics and its titles, or names on err why the years give
 * no grid. The last test writes a header row and record cells through a checked CSV file, laid out
 * as the raw summary and country reports use them.
 */
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/resultgrid.h"
#include "support/resultseries.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::record;

TEST(Resultgrid, BoundsColumnsAndTheOffsetsOfEveryRecord)
{
    struct Case {
        const char* what;
        std::vector<returningdata> results;
        float minyear;
        float maxyear;
        long long firstyear;
        std::size_t yearcount;
        std::vector<std::size_t> gridoffset;
        std::vector<std::size_t> truncoffset;
        std::vector<float> seriesstart;
    };
    // minyear is the least first year and maxyear the greatest last year (start plus points minus
    // 1). Second case: B ends at 1950.5 + 2 = 1952.5, so 1952 - 1949 + 1 = 4 columns, gridoffset
    // ceil(1.5) = 2 and truncoffset 1950 - 1949 = 1. Fifth case: B at 1990 with no points does not
    // widen the grid and takes seriesstart 2000.
    const std::vector<Case> cases = {
        {"whole years", {record("A", 2001, {1, 1}), record("B", 2000, {1})}, 2000, 2002, 2000, 3, {1, 0}, {1, 0}, {2001, 2000}},
        {"a start with a fraction: the difference rounded up, or truncated years",
         {record("A", 1949, {1, 1, 1, 1}), record("B", 1950.5f, {1, 1, 1})}, 1949, 1952.5f, 1949, 4, {0, 2}, {0, 1}, {1949, 1950.5f}},
        {"the fraction of the start above that of minyear: one column apart",
         {record("A", 1950.25f, {1}), record("B", 1951.75f, {1})}, 1950.25f, 1951.75f, 1950, 2, {0, 2}, {0, 1},
         {1950.25f, 1951.75f}},
        {"year -1 is a bound like any other", {record("A", -1, {1, 1}), record("B", 5, {1})}, -1, 5, -1, 7, {0, 6}, {0, 6},
         {-1, 5}},
        {"a record without points sits at the first column", {record("A", 2000, {1, 1}), record("B", 1990, {})}, 2000, 2001,
         2000, 2, {0, 0}, {0, 0}, {2000, 2000}},
        {"no records: the grid is the year -1", {}, -1, -1, -1, 1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outputstate state;
        state.results = &c.results;
        std::ostringstream err;
        ASSERT_TRUE(preparestate(state, err));
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(state.grid.minyear, c.minyear);
        EXPECT_EQ(state.grid.maxyear, c.maxyear);
        EXPECT_EQ(state.grid.firstyear, c.firstyear);
        EXPECT_EQ(state.grid.yearcount, c.yearcount);
        EXPECT_EQ(state.gridoffset, c.gridoffset);
        EXPECT_EQ(state.truncoffset, c.truncoffset);
        EXPECT_EQ(state.stats.seriesstart, c.seriesstart);
        EXPECT_EQ(state.stats.urr.size(), c.results.size());
        EXPECT_EQ(state.titles.size(), c.results.size());
    }
}

// Years that give no grid: named on err, and every record still has its entries.
TEST(Resultgrid, YearsThatGiveNoGrid)
{
    const std::string no = "supplysim: error: no year grid for the summary and the reports: ";
    const std::string notwhole = "' has a first or last year that is not a finite whole-number year\n";
    returningdata backwards = record("Back", 2001, {1});
    backwards.series.push_back({2000, 1});
    struct Case {
        const char* what;
        std::vector<returningdata> results;
        std::string err;
    };
    // A NaN, an infinite year or 3e9, beyond a 32-bit int, each end with notwhole; the last case
    // spans 0 through runhorizon, which is runhorizon + 1 columns.
    const std::vector<Case> cases = {
        {"not a number", {record("A", 2000, {1}), record("N", std::numeric_limits<float>::quiet_NaN(), {1})},
         no + "the series 'N" + notwhole},
        {"an infinite last year", {record("I", std::numeric_limits<float>::infinity(), {1})}, no + "the series 'I" + notwhole},
        {"past a 32-bit integer", {record("Big", 3e9f, {1})}, no + "the series 'Big" + notwhole},
        {"a series that ends before it starts", {backwards}, no + "the series 'Back' ends before it starts\n"},
        {"one column more than the grid may have", {record("A", 0, {1}), record("B", static_cast<float>(runhorizon), {1})},
         no + "the series span " + std::to_string(runhorizon + 1) + " year columns, more than " +
             std::to_string(runhorizon) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outputstate state;
        state.results = &c.results;
        std::ostringstream err;
        EXPECT_FALSE(preparestate(state, err));
        EXPECT_EQ(err.str(), c.err);
        // Even on failure each record still gets its seriesstart and gridoffset entries, so these
        // vectors stay one per record.
        EXPECT_EQ(state.stats.seriesstart.size(), c.results.size());
        EXPECT_EQ(state.gridoffset.size(), c.results.size());
    }
    // The widest grid there may be is built.
    const std::vector<returningdata> widest = {record("A", 0, {1}), record("B", static_cast<float>(runhorizon - 1), {1})};
    outputstate state;
    state.results = &widest;
    std::ostringstream err;
    EXPECT_TRUE(preparestate(state, err));
    EXPECT_EQ(state.grid.yearcount, runhorizon);
    // A run given a horizon of its own: its grid is held to that.
    const std::vector<returningdata> eleven = {record("A", 2000, {1}), record("B", 2010, {1})};
    outputstate shorter;
    shorter.results = &eleven;
    // maxcolumns sets the limit in place of runhorizon; 2000 through 2010 is 11 columns.
    shorter.maxcolumns = 10;
    EXPECT_FALSE(preparestate(shorter, err));
    // err is reused from the widest case, so this also shows that a successful preparestate wrote
    // nothing to it.
    EXPECT_EQ(err.str(), no + "the series span 11 year columns, more than 10\n");
}

// The header row and a record's cells, as the raw summary and the country reports write them.
TEST(Resultgrid, HeaderRowAndRecordCells)
{
    const std::vector<returningdata> results = {record("A", 2000, {1}), record("B", 2001, {5, 6})};
    outputstate state;
    state.results = &results;
    std::ostringstream err;
    ASSERT_TRUE(preparestate(state, err));

    testsupport::tempbase base;
    std::vector<nonfiniterow> found;
    checkedfile file(csvfile(base.output("Raw_Summary.csv"), filename::allowed, unreported, state.log), found);
    writeheader(file, state.grid);
    // Records are written by index, so B comes before A; the rows carry no title cells from
    // writerecordcells.
    writerecordcells(file, state, 1);
    writerecordcells(file, state, 0);
    file.close();
    // Each row is urr, peak year and peak rate, then one cell per column from the grid start to
    // the record's last year, each followed by a comma: B starts at 2001, so its 2000 cell is
    // empty, and A stops after 2000.
    EXPECT_EQ(base.read("Raw_Summary.csv"), "Continent,Country,Region,Mineral,Type,Number,URR,Peak Year,Peak Rate,"
                                            "2000,2001,2002\n"
                                            "11,2002,6,,5,6,\n"
                                            "1,2000,1,1,\n");
    // The rows hold only finite values, so found stays empty.
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(state.log.failed.empty());
}

}  // namespace
}  // namespace supplysim
