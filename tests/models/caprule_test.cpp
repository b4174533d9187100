#include "models/caprule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/deposit.h"
#include "models/fieldstep.h"
#include "models/wholenumbers.h"

// The cap rule both yearly steps apply: a wrong comparison accepts a unit over the cap, or lets a
// NaN through as if it were under it.
namespace supplysim {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

// Each row: caplimit, capfactor, peak, and whether the peak is over the cap.
TEST(Caprule, OverTheCapIsNotAtOrBelowTheLimitSoNaNIsOver)
{
    struct row {
        double caplimit, capfactor, peak;
        bool over;
    };
    const row rows[] = {
        {100, 0.5, 200, false},  // exactly at the limit passes
        {100, 0.5, 200.000001, true},
        {100, 0.5, 0, false},
        {100, 0.5, -50, false},
        {100, 0.5, nan, true},
        {nan, 0.5, 10, true},
        {100, nan, 10, true},
        {100, 0.5, inf, true},
        {inf, 0.5, 1e308, false},
        {inf, 0.5, inf, false},  // inf >= inf
        {100, 0.0, inf, true},   // 0 * inf is NaN
        {-1, 0.5, 0, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.caplimit << " " << r.capfactor << " " << r.peak);
        EXPECT_EQ(overcap(r.caplimit, r.capfactor, r.peak), r.over);
    }
}

TEST(Caprule, OnOnlyWhileTheFactorIsAboveZero)
{
    EXPECT_TRUE(capon(1e-300));
    EXPECT_TRUE(capon(inf));
    EXPECT_FALSE(capon(0.0));
    EXPECT_FALSE(capon(-0.0));
    EXPECT_FALSE(capon(-1.0));
    EXPECT_FALSE(capon(nan));
}

template <typename State>
class Caprejection : public ::testing::Test {};
using Bothstates = ::testing::Types<wellpainful, painful>;
TYPED_TEST_SUITE(Caprejection, Bothstates);

// On both sides the running peak decides: under the cap it becomes the accepted peak; over it (or
// NaN) both peaks stay as they are for the step to deal with.
TYPED_TEST(Caprejection, ThePeakUnderTheCapBecomesTheAcceptedOne)
{
    struct row {
        double peaktrial;
        bool passes;
    };
    const row rows[] = {{200, true}, {-3, true}, {200.5, false}, {nan, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.peaktrial);
        TypeParam state{};
        state.peaktrial = r.peaktrial;
        state.peakaccepted = 1.5;
        EXPECT_EQ(passesatpeak(state, 100, 0.5), r.passes);
        EXPECT_EQ(state.peakaccepted, r.passes ? r.peaktrial : 1.5);
        EXPECT_TRUE(samebits(state.peaktrial, r.peaktrial));
    }
}

// On both sides a rejection leaves the running peak at the last accepted one.
TYPED_TEST(Caprejection, ARejectionPutsTheAcceptedPeakBack)
{
    TypeParam state{};
    state.peaktrial = 7.5;
    state.peakaccepted = 3.25;
    restoreacceptedpeak(state);
    EXPECT_EQ(state.peaktrial, 3.25);
    EXPECT_EQ(state.peakaccepted, 3.25);
}

// Each row: the rejected units, whether any are taken off, and the target and this year's count
// after (both from 10 and 8).
TEST(Caprule, RejectedUnitsComeOffTheTargetAndThisYearsCount)
{
    struct row {
        double rejected;
        bool taken;
        double target, count;
    };
    const row rows[] = {
        {0, false, 10, 8},
        {-1, false, 10, 8},
        {nan, false, 10, 8},
        {1, true, 9, 7},
        {3, true, 7, 5},
        {12, true, -2, -4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.rejected);
        double target = 10;
        double count = 8;
        EXPECT_EQ(takeoffrejectedcount(target, count, r.rejected), r.taken);
        EXPECT_EQ(target, r.target);
        EXPECT_EQ(count, r.count);
    }
}

}  // namespace
}  // namespace supplysim
