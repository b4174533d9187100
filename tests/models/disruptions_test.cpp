#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// The disruption rules that the field step and the deposit step share: one set of cases run on
// both state records, so that the two sides cannot part; and the lookups by year against the walk
// through the list that they stand for.
#include "models/deposit.h"
#include "models/disruptions.h"
#include "models/fieldstep.h"

namespace supplysim {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The rules the lookups stand for, walked through the whole list: the last disruption of the list
// starting in the year; the last one covering it.
std::size_t walkstarting(const std::vector<disr>& list, double year)
{
    std::size_t found = 0;
    for (std::size_t j = 0; j < list.size(); ++j) {
        if (list[j].startyear == year) {
            found = j + 1;
        }
    }
    return found;
}

std::size_t walkcovering(const std::vector<disr>& list, double year)
{
    std::size_t found = 0;
    for (std::size_t j = 0; j < list.size(); ++j) {
        if (list[j].startyear <= year && list[j].endyear > year) {
            found = j + 1;
        }
    }
    return found;
}

// Every year where the answer of a list may change: its start and end years, each with its
// neighbouring doubles and half a year either side, and the years no list holds.
std::vector<double> probeyears(const std::vector<disr>& list)
{
    std::vector<double> years = {nan, -inf, inf, -0.0, 0.0, -1e308, 1e308, 1999, 2000, 2000.5};
    for (const disr& d : list) {
        for (const double y : {d.startyear, d.endyear}) {
            for (const double near : {y, std::nextafter(y, -inf), std::nextafter(y, inf), y - 0.5, y + 0.5}) {
                years.push_back(near);
            }
        }
    }
    return years;
}

// The schedule of `list` answers as the walk does in every probe year.
void expectaswalk(const std::vector<disr>& list)
{
    const disruptionschedule schedule(list);
    ASSERT_EQ(schedule.size(), list.size());
    for (const double year : probeyears(list)) {
        EXPECT_EQ(schedule.laststarting(year), walkstarting(list, year)) << "starting in " << year;
        EXPECT_EQ(schedule.lastcovering(year), walkcovering(list, year)) << "covering " << year;
    }
}

TEST(Disruptionschedule, LooksUpAsTheWalkThroughTheList)
{
    const std::vector<std::vector<disr>> lists = {
        {},
        {{2010, 2012, 1, 0.5}},
        // one start year three times, the last overlapping the first
        {{2010, 2011, 1, 0.5}, {2010, 2010, 1, 0.2}, {2011, 2013, 1, 0.1}, {2010, 2015, 1, 0.3}},
        // -0.0 and 0.0 are one year, as start and as end years
        {{-0.0, 3, 1, 0.5}, {0.0, 1, 1, 0.2}, {-2, -0.0, 1, 0.1}, {-5, 0.0, 1, 0.9}},
        // nested and crossing spans; an earlier long one around later short ones
        {{1990, 2050, 1, 0.5}, {2000, 2010, 1, 0.5}, {2005, 2020, 1, 0.5}, {1995, 2001, 1, 0.5}},
        // spans that cover no year: ending where they start, or before; they still start
        {{2010, 2010, 1, 0.5}, {2012, 2008, 1, 0.5}, {2009, 2011, 1, 0.5}, {2011, 2011, 1, 0.5}},
        // years that are not numbers, and infinite ones
        {{nan, 2010, 1, 0.5}, {2000, nan, 1, 0.5}, {nan, nan, 1, 0.5}, {2001, 2003, 1, 0.5}},
        {{-inf, 2000, 1, 0.5}, {1999, inf, 1, 0.5}, {inf, inf, 1, 0.5}, {-inf, inf, 1, 0.5}},
        // fractional years
        {{2000.25, 2000.75, 1, 0.5}, {2000.5, 2001, 1, 0.5}, {2000.75, 2000.8, 1, 0.5}},
    };
    for (std::size_t c = 0; c < lists.size(); ++c) {
        SCOPED_TRACE(c);
        expectaswalk(lists[c]);
    }
}

// Lists drawn at random (a fixed seed) over a few years, so that start years repeat and spans
// overlap, with now and then -0.0, a half year, a span that covers no year or a year that is not
// a number.
TEST(Disruptionschedule, LooksUpAsTheWalkOnDrawnLists)
{
    std::mt19937_64 random(4711);
    const auto draw = [&random](std::uint64_t n) { return static_cast<std::int64_t>(random() % n); };
    const auto year = [&](void) {
        switch (draw(20)) {
        case 0:
            return -0.0;
        case 1:
            return nan;
        case 2:
            return static_cast<double>(draw(12)) + 0.5;
        default:
            return static_cast<double>(draw(12) - 1);
        }
    };
    for (int c = 0; c < 400; ++c) {
        std::vector<disr> list(static_cast<std::size_t>(draw(c < 200 ? 8 : 60)));
        for (disr& d : list) {
            d.startyear = year();
            d.endyear = draw(4) == 0 ? year() : d.startyear + static_cast<double>(draw(6));
            d.startfactor = 1;
            d.endfactor = 0.5;
        }
        SCOPED_TRACE(c);
        expectaswalk(list);
    }
}

// Copies share the list: the settings of every field of a set read the set's.
TEST(Disruptionschedule, CopiesShareTheList)
{
    const disruptionschedule schedule = {{2010, 2012, 1, 0.5}, {2020, 2022, 1, 0.2}};
    const disruptionschedule copy = schedule;
    ASSERT_NE(schedule.at(2), nullptr);
    EXPECT_EQ(copy.at(2), schedule.at(2));
    EXPECT_EQ(copy.at(2)->startyear, 2020);
}

TEST(Disruptions, TheOneInForceIsAtItsOneBasedPositionTruncated)
{
    const std::vector<disr> list = {{2010, 2012, 1, 0.5}, {2020, 2022, 1, 0.2}};
    const disruptionschedule schedule(list);
    EXPECT_EQ(disruptionat(list, 1), &list[0]);
    EXPECT_EQ(disruptionat(list, 2), &list[1]);
    EXPECT_EQ(disruptionat(list, 2.9), &list[1]);
    EXPECT_EQ(disruptionat(list, 0.5), &list[0]);  // 0.5 - 1 truncates to position 0
    EXPECT_EQ(schedule.at(2.9)->startyear, 2020);
    EXPECT_EQ(schedule.at(0.5)->startyear, 2010);
    for (const double none : {0.0, -1.0, 3.0, 1e300, nan}) {
        EXPECT_EQ(disruptionat(list, none), nullptr) << none;
        EXPECT_EQ(schedule.at(none), nullptr) << none;
    }
    EXPECT_EQ(disruptionat({}, 1), nullptr);
    EXPECT_EQ(disruptionschedule().at(1), nullptr);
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
    const disruptionschedule list = {{2010, 2012, 1, 0.5}};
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
    const disruptionschedule list = {{2010, 2011, 1, 0.5}, {2010, 2010, 1, 0.2}, {2011, 2013, 1, 0.1}};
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
    const disruptionschedule list = {{2010, 2012, 1, 0.5}};
    TypeParam state{};
    state.indisruption = true;
    state.disruptionindex = 5;
    EXPECT_EQ(turndisruptions(state, list, 2013, 1.0), 0u);
    EXPECT_TRUE(state.indisruption);
}

// The disruption in force is the one at its position only while the state is in a disruption.
TYPED_TEST(Disruptionturn, InForceOnlyWhileInADisruption)
{
    const disruptionschedule list = {{2010, 2012, 1, 0.5}, {2020, 2022, 1, 0.2}};
    TypeParam state{};
    state.disruptionindex = 2;
    EXPECT_EQ(disruptioninforce(state, list), nullptr);
    state.indisruption = true;
    EXPECT_EQ(disruptioninforce(state, list), list.at(2));
    state.disruptionindex = 3;
    EXPECT_EQ(disruptioninforce(state, list), nullptr);
}

// The turn over many years of drawn lists as the walk through the list makes it: each year the
// one in force ends after its end year, then every disruption starting in the year comes into
// force in list order.
TYPED_TEST(Disruptionturn, TurnsAsTheWalkOnDrawnLists)
{
    std::mt19937_64 random(1213);
    const auto draw = [&random](std::uint64_t n) { return static_cast<double>(random() % n); };
    for (int c = 0; c < 100; ++c) {
        std::vector<disr> list(static_cast<std::size_t>(draw(12)));
        for (disr& d : list) {
            d.startyear = 2000 + draw(15);
            d.endyear = d.startyear + draw(5);
            d.startfactor = 1;
            d.endfactor = 0.5;
        }
        const disruptionschedule schedule(list);
        TypeParam state{};
        TypeParam walked{};
        for (int year = 1999; year <= 2020; ++year) {
            SCOPED_TRACE(testing::Message() << c << " " << year);
            const double target = draw(100);
            turndisruptions(state, schedule, year, target);
            walked.indisruptionprev = walked.indisruption;
            const disr* inforce = disruptionat(list, walked.disruptionindex);
            if (walked.indisruption && inforce != nullptr && inforce->endyear == year - 1) {
                walked.indisruption = false;
            }
            for (std::size_t j = 0; j < list.size(); ++j) {
                if (list[j].startyear == year) {
                    walked.indisruption = true;
                    walked.disruptionflag = false;
                    walked.targetatdisruption = target;
                    walked.disruptionindex = static_cast<double>(j + 1);
                }
            }
            EXPECT_EQ(state.indisruption, walked.indisruption);
            EXPECT_EQ(state.indisruptionprev, walked.indisruptionprev);
            EXPECT_EQ(state.disruptionflag, walked.disruptionflag);
            EXPECT_EQ(state.disruptionindex, walked.disruptionindex);
            EXPECT_EQ(state.targetatdisruption, walked.targetatdisruption);
        }
    }
}

}  // namespace
}  // namespace supplysim
