#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The disruption rules that the field step and the deposit step share: one set of cases run on
// both state records, so that the two sides cannot part.
#include "models/deposit.h"
#include "models/disruptions.h"
#include "models/fieldstep.h"

namespace supplysim {
namespace {

TEST(Disruptions, TheOneInForceIsAtItsOneBasedPositionTruncated)
{
    const std::vector<disr> list = {{2010, 2012, 1, 0.5}, {2020, 2022, 1, 0.2}};
    EXPECT_EQ(disruptionat(list, 1), &list[0]);
    EXPECT_EQ(disruptionat(list, 2), &list[1]);
    EXPECT_EQ(disruptionat(list, 2.9), &list[1]);
    EXPECT_EQ(disruptionat(list, 0.5), &list[0]);  // 0.5 - 1 truncates to position 0
    for (const double none : {0.0, -1.0, 3.0, 1e300, std::nan("")}) {
        EXPECT_EQ(disruptionat(list, none), nullptr) << none;
    }
    EXPECT_EQ(disruptionat({}, 1), nullptr);
}

// From the start year to the end year: linear from the start factor to the end factor (the
// targets ceil(10 x factor) of a field are 10, 9, 8, 7 and 5).
TEST(Disruptions, TheFactorRunsFromTheStartFactorToTheEndFactor)
{
    const disr d{2010, 2014, 1, 0.5};
    const double factors[] = {1, 0.875, 0.75, 0.625, 0.5};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(disruptionfactor(d, 2010 + k), factors[k]) << k;
    }
}

template <typename State>
class Disruptionturn : public ::testing::Test {};
using Bothstates = ::testing::Types<wellpainful, painful>;
TYPED_TEST_SUITE(Disruptionturn, Bothstates);

// A disruption is in force from the turn of its start year through its end year and ends at the
// turn of the year after; the start records the target and clears disruptionflag.
TYPED_TEST(Disruptionturn, InForceFromTheStartYearThroughTheEndYear)
{
    const std::vector<disr> list = {{2010, 2012, 1, 0.5}};
    TypeParam state{};
    state.disruptionflag = true;
    for (int year = 2009; year <= 2014; ++year) {
        SCOPED_TRACE(year);
        const bool before = state.indisruption;
        const std::size_t started = turndisruptions(state, list, year, 7.0 + year);
        EXPECT_EQ(state.indisruptionprev, before);
        EXPECT_EQ(state.indisruption, year >= 2010 && year <= 2012);
        EXPECT_EQ(started, year == 2010 ? 1u : 0u);
    }
    EXPECT_FALSE(state.disruptionflag);
    EXPECT_EQ(state.disruptionindex, 1.0);
    EXPECT_EQ(state.targetatdisruption, 7.0 + 2010);
}

// Of two disruptions starting in one year the later in the list is in force; one may start in
// the year after another ends.
TYPED_TEST(Disruptionturn, TheLastStartingWinsAndOneMayFollowAnother)
{
    const std::vector<disr> list = {{2010, 2011, 1, 0.5}, {2010, 2010, 1, 0.2}, {2011, 2013, 1, 0.1}};
    TypeParam state{};
    EXPECT_EQ(turndisruptions(state, list, 2010, 4.0), 2u);
    EXPECT_EQ(state.disruptionindex, 2.0);
    // 2011: the second ends (its end year was 2010) and the third starts in the same turn.
    EXPECT_EQ(turndisruptions(state, list, 2011, 3.0), 3u);
    EXPECT_TRUE(state.indisruption);
    EXPECT_TRUE(state.indisruptionprev);
    EXPECT_EQ(state.disruptionindex, 3.0);
    EXPECT_EQ(state.targetatdisruption, 3.0);
}

// A position the list does not reach never ends: the state stays in a disruption.
TYPED_TEST(Disruptionturn, APositionOutsideTheListDoesNotEnd)
{
    const std::vector<disr> list = {{2010, 2012, 1, 0.5}};
    TypeParam state{};
    state.indisruption = true;
    state.disruptionindex = 5;
    EXPECT_EQ(turndisruptions(state, list, 2013, 1.0), 0u);
    EXPECT_TRUE(state.indisruption);
}

// The disruption in force is the one at its position only while the state is in a disruption.
TYPED_TEST(Disruptionturn, InForceOnlyWhileInADisruption)
{
    const std::vector<disr> list = {{2010, 2012, 1, 0.5}, {2020, 2022, 1, 0.2}};
    TypeParam state{};
    state.disruptionindex = 2;
    EXPECT_EQ(disruptioninforce(state, list), nullptr);
    state.indisruption = true;
    EXPECT_EQ(disruptioninforce(state, list), &list[1]);
    state.disruptionindex = 3;
    EXPECT_EQ(disruptioninforce(state, list), nullptr);
}

}  // namespace
}  // namespace supplysim
