#include <gtest/gtest.h>

#include <vector>

#include "runs/runlimits.h"

namespace supplysim {
namespace {

TEST(Runlimits, AGrowingListKeepsItsValuesWithinItsRoom)
{
    // Lengths and the room a vector's own growth left them: none, twice the length, exactly right.
    struct roomcase {
        std::size_t length;
        std::size_t capacity;
    };
    for (const roomcase& c : {roomcase{0, 0}, roomcase{1, 1}, roomcase{5, 5}, roomcase{100, 200}, roomcase{100, 112},
                              roomcase{1000, 1000}, roomcase{1000, 2048}}) {
        SCOPED_TRACE(c.length);
        std::vector<double> list;
        list.reserve(c.capacity);
        for (std::size_t k = 0; k < c.length; ++k) {
            list.push_back(0.1 * static_cast<double>(k));
        }
        const std::vector<double> before = list;
        fitroom(list);
        EXPECT_EQ(list, before);
        EXPECT_GE(list.capacity(), c.length + 2);
        EXPECT_LE(list.capacity(), c.length + c.length / 4 + 8);
        // What it is charged covers the room it keeps.
        EXPECT_GE(growinglistbytes(c.length), static_cast<long long>(c.length == 0 ? 0 : list.capacity() * 8));
    }
    EXPECT_EQ(growinglistbytes(0), 0);
    EXPECT_EQ(growinglistbytes(8), 8 * (8 + 2 + 8));
}

TEST(Runlimits, UnitsAreChargedOnlyBeyondWhatTheFixedPartCovers)
{
    struct unitcase {
        std::size_t units;
        double covered;
        long long bytes;
    };
    for (const unitcase& c : {unitcase{0, 0.0, 0}, unitcase{5, 5.0, 0}, unitcase{6, 5.0, 32}, unitcase{6, 4.5, 64},
                              unitcase{3, 0.0, 96}, unitcase{3, -1.0, 96}}) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(unitsbeyond(c.units, c.covered, 32), c.bytes);
    }
}

TEST(Runlimits, TheFixedChargeIsTheCheckBeforeTheRunWithoutTheProfiles)
{
    // 10 wells and a field: 11 wells of 160 bytes and a field of 1,024; a 20-year curve adds
    // 4 x 20 x 8 bytes a field before the run only.
    reservwelldata set;
    set.numberwells = 10;
    set.numberfields = 1;
    set.maxwellurr = 20;
    set.totalurr = 100;
    set.peakfrac = 0.1;
    set.declinefrac = 0.6;
    set.rampyears = 2;
    const fieldsetcount count = countfieldset(set, 0.1);
    EXPECT_EQ(count.wells, 11.0);
    EXPECT_EQ(fixedbytes(count), 11 * 160.0 + 1024.0);
    EXPECT_EQ(beforerunbytes(count), fixedbytes(count) + 32.0 * count.curve);
    EXPECT_GT(count.curve, 0.0);
    // A deposit of 1 mine of the smallest URR: 640 bytes, rounded up with the sets'.
    reservdata deposit;
    deposit.peakearly = deposit.peaklate = 1.0;
    deposit.lifeearly = deposit.lifelate = 10.0;
    deposit.rampyears = 1.0;
    deposit.totalurr = smallestnewmineurr(deposit);
    EXPECT_EQ(depositmines(deposit), 1.0);
    EXPECT_EQ(fixedrunbytes({set}, {deposit}, 0.1), 11 * 160 + 1024 + 640);
    deposit.rampyears = 0.0;  // refused before the run: counts none
    EXPECT_EQ(depositmines(deposit), 0.0);
}

TEST(Runlimits, TheHorizonComesFirstThenTheMemoryLimitThenTheWorkBudget)
{
    const runlimits limits{10, 100, 50};
    struct limitcase {
        long long bytes;
        long long work;
        bool fits;
        runlimit reached;
    };
    for (const limitcase& c : {limitcase{100, 50, true, runlimit::none}, limitcase{101, 50, true, runlimit::memory},
                               limitcase{100, 51, true, runlimit::work}, limitcase{101, 51, true, runlimit::memory},
                               limitcase{101, 51, false, runlimit::horizon}}) {
        runmeter meter;
        meter.runbytes = c.bytes;
        meter.addwork(c.work);
        EXPECT_EQ(reachedlimit(meter, limits, c.fits), c.reached);
        EXPECT_EQ(meter.checkedbytes, c.bytes);
        EXPECT_EQ(meter.checkedwork, c.work);
    }
    runmeter meter;
    meter.addwork(9000000000000000000LL);
    meter.addwork(9000000000000000000LL);
    EXPECT_EQ(meter.workunits, 9223372036854775807LL);
}

}  // namespace
}  // namespace supplysim
