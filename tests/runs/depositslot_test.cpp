/*
 * Exercises deposit slots: setting one up from a reserve record and model parameters, applying a
 * change record in its year, the yearly series it yields with its extent, and the bytes it is
 * charged. The setup and change tests build slots through setupdeposit; the series and byte tests
 * fill fields by hand, so each function is checked on its own, with no model run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "runs/depositslot.h"
#include "support/scriptedmodels.h"

namespace supplysim {
namespace {

// A deposit of the scripted models' kind, of type "Coal".
reservdata deposit(double startyear)
{
    // The type is overwritten with "Coal" so that setup takes coalfactor as the slot's typefactor,
    // as the first test checks with 3.0.
    reservdata r = testsupport::deposit(startyear, 100.0, "d");
    r.type = "Coal";
    return r;
}

TEST(Depositslot, SetUpKeepsItsStartbaseWholeAndCountsTheOffsetTwice)
{
    reservdata record = deposit(1950.0);
    // The first disruption ends in 2006, after the second starts in 2005, so setup writes the
    // overlap message naming record 2 and those two years.
    record.disruptions = {{2000, 2006, 1, 0.5}, {2005, 2010, 1, 0.5}};
    modelparams p;
    p.yearoffset = 10.0;
    p.coalfactor = 3.0;
    p.upgradefactor = 0.25;
    std::ostringstream out;
    // The offset is counted twice: startbase is 1950 + 10 = 1960, and runstart adds it again to
    // give 1970, which also becomes state.lastyear.
    const depositslot slot = setupdeposit(record, 2, p, out);
    EXPECT_EQ(slot.startbase, 1960.0);
    EXPECT_EQ(slot.runstart, 1970.0);
    EXPECT_EQ(slot.yearoffset, 10.0);
    EXPECT_EQ(slot.upgradefactor, 0.25);
    EXPECT_EQ(slot.typefactor, 3.0);
    EXPECT_EQ(slot.mines, depositmines(record));
    EXPECT_EQ(slot.settings.startbase, 1960);
    EXPECT_EQ(slot.state.lastyear, 1970.0);
    EXPECT_EQ(out.str(), "the disruptions overlap incorrectly 2 2006 2005\n");
}

TEST(Depositslot, AChangeRecordKeepsTheOldGrowthCoefficient)
{
    reservdata record = deposit(2000.0);
    // One change record for 2001, whose three values show up below as growthcoef, caplimit and
    // capfactor.
    record.prefchanges = {{2001.0, 7.0, 70.0, 2.0}};
    std::ostringstream out;
    depositslot slot = setupdeposit(record, 1, modelparams{}, out);
    // A year other than the record's leaves the slot untouched, so rescale stays false.
    applychange(slot, 2000.0);
    EXPECT_FALSE(slot.rescale);
    applychange(slot, 2001.0);
    EXPECT_TRUE(slot.rescale);
    // growthcoefold holds the coefficient from before the change, 5.0, while both growth
    // coefficients take the new 7.0.
    EXPECT_EQ(slot.settings.growthcoefold, 5.0);
    EXPECT_EQ(slot.settings.growthcoef, 7.0);
    EXPECT_EQ(slot.settings.growthcoef2, 7.0);
    EXPECT_EQ(slot.settings.caplimit, 70.0);
    EXPECT_EQ(slot.settings.capfactor, 2.0);
}

TEST(Depositslot, ItsSeriesRunsFromRunstartTruncatedToItsLastYearWithinTheSpan)
{
    struct seriescase {
        const char* name;
        double runstart;
        int lastrunpass;  // the run stopped it after this pass (0: it did not)
        long long spanlast;
        std::vector<float> years;
        std::vector<float> values;
        bool cut;
    };
    // Profile 1, 2, 3, 4 booked to 2005; a year past the profile reads 0.
    const std::vector<seriescase> cases = {
        {"whole", 2000.0, 0, 2099, {2000, 2001, 2002, 2003, 2004, 2005}, {1, 2, 3, 4, 0, 0}, false},
        {"cut at the span", 2000.0, 0, 2003, {2000, 2001, 2002, 2003}, {1, 2, 3, 4}, true},
        {"stopped by the run", 2000.0, 3, 2099, {2000, 2001, 2002}, {1, 2, 3}, false},
        // A runstart with a fraction: its first two years both read the first entry.
        {"fraction", 2000.5, 0, 2099, {2000, 2001, 2002, 2003, 2004, 2005}, {1, 1, 2, 3, 4, 0}, false},
    };
    for (const seriescase& c : cases) {
        SCOPED_TRACE(c.name);
        depositslot slot;
        slot.runstart = c.runstart;
        slot.state.profile = {1.0, 2.0, 3.0, 4.0};
        slot.state.lastyear = 2005.0;
        // Only a positive lastrunpass marks the slot stopped, so the series ends with that pass:
        // pass 3 from 2000 is year 2002.
        slot.watch.stopped = c.lastrunpass > 0;
        slot.watch.lastrunpass = c.lastrunpass;
        runspan span{2000, c.spanlast};
        bool cut = false;
        std::vector<float> years;
        std::vector<float> values;
        // cut reports whether the span's last column, rather than the slot's own last year, ended
        // the series.
        for (const mypair& p : depositseries(slot, 2000.0, span, cut)) {
            years.push_back(p.year);
            values.push_back(p.value);
        }
        EXPECT_EQ(years, c.years);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(cut, c.cut);
        outputmeter output;
        output.firstyear = 2000.0;
        output.lastcolumn = c.spanlast;
        // The extent must agree with the series just read: it starts in column 2000 and ends in
        // the column of its last year, with one point per year.
        const seriesextent extent = seriesextentof(slot, output);
        EXPECT_EQ(extent.firstcolumn, 2000);
        EXPECT_EQ(extent.lastcolumn, static_cast<long long>(c.years.back()));
        EXPECT_EQ(extent.points, static_cast<long long>(c.years.size()));
    }
}

TEST(Depositslot, ItIsChargedItsProfileTwiceAndTheMinesBeyondItsFixedPart)
{
    depositslot slot;
    slot.state.profile = std::vector<double>(20, 1.0);
    slot.mines = 1.0;  // 640 bytes: eight mines of 80 bytes
    // The 640 bytes that mines = 1.0 covers are eight mines only at this size, so the arithmetic
    // below rests on it.
    ASSERT_EQ(sizeof(cmines), 80u);
    slot.state.online = std::vector<cmines>(6);
    slot.state.waiting = std::vector<cmines>(2);
    // Six online and two waiting mines fit in those 640 bytes, so only the profile is charged,
    // once as a growing list and once as a list.
    EXPECT_EQ(grownbytes(slot), growinglistbytes(20) + listbytes(20));
    slot.state.prevonline = std::vector<cmines>(3);
    // Three previous mines bring the count to eleven, three beyond the eight covered, so 3 × 80
    // bytes are added.
    EXPECT_EQ(grownbytes(slot), growinglistbytes(20) + listbytes(20) + 3 * static_cast<long long>(sizeof(cmines)));
}

}  // namespace
}  // namespace supplysim
