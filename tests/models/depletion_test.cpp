#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// The depletion of producing units and the cumulative production that the field step (wells) and
// the deposit step (mines) share.
#include "models/depletion.h"

namespace supplysim {
namespace {

// A unit of the shape both sides have: a curve (here a number), an end and what is left.
struct unit {
    int curve = 0;
    double end = 0.0;
    double remaining = 0.0;
};

struct depletion {
    std::vector<unit> prevonline;
    std::vector<unit> online;
    std::vector<int> evaluated;  // the curves evaluated, in order
    std::size_t room = 0;

    void run(double year)
    {
        depleteunits(
            prevonline, online,
            [this](std::vector<unit>& units, std::size_t count) {
                room = count;
                units.reserve(count);
            },
            [year](const unit& u) { return u.end + 1 > year && u.remaining > 0; },
            [this](const unit& u) {
                evaluated.push_back(u.curve);
                return 10.0 * u.curve;
            },
            [](const unit& a, const unit& b) { return a.curve == b.curve; });
    }
};

TEST(Depletion, OneEvaluationForEachRunOfUnitsOfOneCurve)
{
    depletion d;
    d.online = {{1, 2010, 50}, {1, 2010, 40}, {2, 2010, 30}, {2, 2010, 25}, {1, 2010, 20}};
    d.run(2005);
    EXPECT_EQ(d.evaluated, (std::vector<int>{1, 2, 1}));
    ASSERT_EQ(d.online.size(), 5u);
    const double remaining[] = {40, 30, 10, 5, 10};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(d.online[i].remaining, remaining[i]) << i;
    }
    EXPECT_EQ(d.prevonline.size(), 5u);  // the list as it stood
    EXPECT_EQ(d.room, 5u);
}

// A unit past its end or with nothing left leaves without being evaluated, and the units of one
// curve on either side of it share one evaluation still.
TEST(Depletion, UnitsThatStopLeaveUnevaluated)
{
    depletion d;
    d.online = {{1, 2010, 50}, {3, 2004, 50}, {3, 2010, 0}, {1, 2010, 40}, {1, 2005, -1}};
    d.run(2005);
    EXPECT_EQ(d.evaluated, (std::vector<int>{1}));
    ASSERT_EQ(d.online.size(), 2u);
    EXPECT_EQ(d.online[0].remaining, 40);
    EXPECT_EQ(d.online[1].remaining, 30);
    // The end year itself still produces; a remaining that went below 0 leaves next year.
    d.online = {{4, 2005, 10}};
    d.run(2005);
    ASSERT_EQ(d.online.size(), 1u);
    EXPECT_EQ(d.online[0].remaining, -30);
    d.run(2005);
    EXPECT_TRUE(d.online.empty());
}

TEST(Depletion, NothingOnLineKeepsThePreviousList)
{
    depletion d;
    d.prevonline = {{1, 2010, 50}};
    d.run(2005);
    EXPECT_EQ(d.prevonline.size(), 1u);
    EXPECT_TRUE(d.evaluated.empty());
}

struct books {
    std::vector<double> profile;
    double cumprod = 0.0;
    double cumprodprev = 0.0;
};

// cumprod starts at 0 in the first year and then adds the profile entry of last year, which
// reads 0 where the profile does not reach it.
TEST(Depletion, CumprodAddsLastYearsBookedProduction)
{
    books b{{5, 7, 11}, 100, 0};
    EXPECT_EQ(addlastyear(b, 1), 0.0);
    EXPECT_EQ(b.cumprod, 0.0);
    EXPECT_EQ(addlastyear(b, 2), 5.0);
    EXPECT_EQ(addlastyear(b, 4), 11.0);
    EXPECT_EQ(b.cumprod, 16.0);
    EXPECT_EQ(addlastyear(b, 5), 0.0);
    EXPECT_EQ(b.cumprod, 16.0);
    // A rescale from rate 3 to rate 4 keeps the year's increase at last year's production.
    rescalecumprod(b, 3, 4, 11);
    EXPECT_EQ(b.cumprod, 12.0);
    EXPECT_EQ(b.cumprod - b.cumprodprev, 11.0);
    // The year's increase, taken once: cumprodprev catches up.
    EXPECT_EQ(takecumprodincrease(b), 11.0);
    EXPECT_EQ(b.cumprodprev, 12.0);
    EXPECT_EQ(takecumprodincrease(b), 0.0);
}

// Each row: the curves of a list, where a run starts and how long it is.
TEST(Depletion, RunsOfUnitsOfOneCurve)
{
    const std::vector<unit> units = {{1, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}};
    const auto alike = [](const unit& a, const unit& b) { return a.curve == b.curve && a.end == b.end; };
    const std::size_t rows[][2] = {{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(runof(units, r[0], alike), r[1]) << r[0];
    }
}

}  // namespace
}  // namespace supplysim
