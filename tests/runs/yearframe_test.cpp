/*
 * Tests how start years are derived and framed. The truncated rule adds the truncated offset to
 * the truncated start year to form the start base; the untruncated rule adds the two as given. In
 * both, the run start is the start base plus the full offset. setupfieldset and setupdeposit are
 * checked to take these same years. passframeof maps a pass index to its current year, firstyear +
 * passindex - 1, and to the following demand year, and printprogress writes the current year.
 */
#include "runs/yearframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "models/wholenumbers.h"
#include "runs/depositslot.h"
#include "runs/fieldsetslot.h"
#include "runs/setup.h"

namespace supplysim {
namespace {

// The start years of both kinds of record, and the slots and deposit start built on them taking
// the same years.
TEST(StartYears, FieldSetsTruncateTheStartBaseDepositsKeepItsFraction)
{
    struct row {
        double startyear;
        double yearoffset;
        double fieldstartbase;
        double fieldrunstart;
        double depositstartbase;
        double depositrunstart;
    };
    // For example, 1950.75 with an offset of 1.5: a field set has 1950 + 1 = 1951 and runs from
    // 1952.5, while a deposit has 1952.25 and runs from 1953.75. A negative value truncates toward
    // zero: -12.5 becomes -12, plus 3 gives -9.
    const row rows[] = {
        {1950, 0, 1950, 1950, 1950, 1950},
        {1950, 10, 1960, 1970, 1960, 1970},
        {1950, -3, 1947, 1944, 1947, 1944},
        {1950, 0.5, 1950, 1950.5, 1950.5, 1951},
        {1950, -0.5, 1950, 1949.5, 1949.5, 1949},
        {1950, 2.5, 1952, 1954.5, 1952.5, 1955},
        {1950, -2.5, 1948, 1945.5, 1947.5, 1945},
        {1950.5, 0, 1950, 1950, 1950.5, 1950.5},
        {1950.75, 1.5, 1951, 1952.5, 1952.25, 1953.75},
        {-12.5, 3.25, -9, -5.75, -9.25, -6},
        // The start base of a field set is held at the 32-bit range.
        {3.0e9, 5, 2147483647.0, 2147483652.0, 3.0e9 + 5, 3.0e9 + 10},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "startyear " << r.startyear << ", yearoffset " << r.yearoffset);
        const startyears field = startyearsof(r.startyear, r.yearoffset, startbaserule::truncated);
        EXPECT_EQ(field.startbase, r.fieldstartbase);
        EXPECT_EQ(field.runstart, r.fieldrunstart);
        const startyears deposit = startyearsof(r.startyear, r.yearoffset, startbaserule::untruncated);
        EXPECT_EQ(deposit.startbase, r.depositstartbase);
        EXPECT_EQ(deposit.runstart, r.depositrunstart);

        std::ostringstream out;
        reservwelldata f;
        f.startyear = r.startyear;
        const fieldsetslot fs = setupfieldset(f, 1, 0.1, r.yearoffset, out);
        EXPECT_EQ(fs.startbase, field.startbase);
        EXPECT_EQ(fs.settings.startbase, fs.startbase);
        EXPECT_EQ(fs.runstart, field.runstart);

        reservdata d;
        d.startyear = r.startyear;
        d.peakearly = d.peaklate = 10;
        d.lifeearly = d.lifelate = 20;
        d.rampyears = 2;
        d.totalurr = 1000;
        d.growthcoef = 1;
        modelparams p;
        p.yearoffset = r.yearoffset;
        const depositslot ds = setupdeposit(d, 1, p, out);
        EXPECT_EQ(ds.startbase, deposit.startbase);
        EXPECT_EQ(ds.runstart, deposit.runstart);
        // The deposit's own settings keep the truncated start base, and its first year is the run
        // start rounded up: 1953.75 gives 1954.
        EXPECT_EQ(ds.settings.startbase, truncatedint(deposit.startbase));
        EXPECT_EQ(ds.state.lastyear, static_cast<double>(truncatedint(std::ceil(deposit.runstart))));
    }
}

TEST(StartYears, NaNStartYearGivesAFieldSetStartBaseOf0)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN start year is taken as 0 for a field set: 0 plus the truncated 2.5 gives 2, and the
    // run starts at 4.5. The untruncated rule carries the NaN through.
    const startyears field = startyearsof(nan, 2.5, startbaserule::truncated);
    EXPECT_EQ(field.startbase, 2);
    EXPECT_EQ(field.runstart, 4.5);
    EXPECT_TRUE(std::isnan(startyearsof(nan, 2.5, startbaserule::untruncated).runstart));
}

TEST(Yearframe, APassComputesTheSupplyOfItsYearAndTheDemandOfTheNext)
{
    struct framecase {
        double firstyear;
        int passindex;
        double currentyear;
        double yearnext;
        std::string progress;
    };
    for (const framecase& c : {
             framecase{1950.0, 1, 1950.0, 1951.0, "1950\n"}, framecase{1950.0, 52, 2001.0, 2002.0, "2001\n"},
             framecase{1950.5, 3, 1952.5, 1953.5, "1952.5\n"},  // a first year's fraction stays
             framecase{-3.0, 2, -2.0, -1.0, "-2\n"},
             framecase{1950.0, 99999, 101948.0, 101949.0, "101948\n"},  // the last pass of a horizon from 1950
             framecase{16677216.0, 100000, 16777215.0, 16777216.0, "1.67772e+07\n"},  // six digits, as ever
         }) {
        SCOPED_TRACE(c.progress);
        const passframe frame = passframeof(c.firstyear, c.passindex);
        EXPECT_EQ(frame.passindex, c.passindex);
        EXPECT_EQ(frame.currentyear, c.currentyear);
        EXPECT_EQ(frame.yearnext, c.yearnext);
        std::ostringstream out;
        printprogress(out, frame);
        EXPECT_EQ(out.str(), c.progress);
    }
}

}  // namespace
}  // namespace supplysim
