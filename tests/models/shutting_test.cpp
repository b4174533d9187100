#include "models/shutting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <sstream>

namespace supplysim {
namespace {

const std::vector<double> noplateau;

// A plain mine of URR 100, peak 10 (ramp 2), starting at `start`, with `remaining` left.
cmines mine(double start, double remaining, double urr = 100)
{
    cmines m;
    m.startindex = start;
    m.peak = 10;
    m.urr = urr;
    m.endindex = start + 12;
    m.remaining = remaining;
    m.initialurr = urr;
    return m;
}

std::vector<double> starts(const std::vector<cmines>& mines)
{
    std::vector<double> s;
    for (const cmines& m : mines) {
        s.push_back(m.startindex);
    }
    return s;
}

TEST(ShuttingMines, PutsTheLastSelectedMineBack)
{
    // At year index 10 none is young: the least remaining go first.
    const std::vector<cmines> mines = {mine(1, 30), mine(2, 10), mine(3, 20)};
    std::ostringstream out;
    const shutty2 two = shuttingmines2(mines, 2, 10, 2, noplateau, out);
    EXPECT_EQ(starts(two.shut), (std::vector<double>{2}));
    EXPECT_EQ(starts(two.kept), (std::vector<double>{1, 3}));
    EXPECT_EQ(two.shortfall, 0);
    // Production of the mine started at 3 in year index 10 (on its plateau) plus its remaining.
    EXPECT_EQ(two.backreserves, 10 + 20);

    const shutty2 one = shuttingmines2(mines, 2, 10, 1, noplateau, out);
    EXPECT_TRUE(one.shut.empty());
    EXPECT_EQ(starts(one.kept), (std::vector<double>{3, 1, 2}));
    EXPECT_EQ(one.shortfall, 0);
    EXPECT_EQ(one.backreserves, 10 + 10);

    const shutty2 half = shuttingmines2(mines, 2, 10, 1.5, noplateau, out);
    EXPECT_EQ(starts(half.shut), (std::vector<double>{2}));
    EXPECT_EQ(starts(half.kept), (std::vector<double>{1, 3}));
    EXPECT_EQ(half.shortfall, -0.5);
    EXPECT_EQ(out.str(), "");
}

TEST(ShuttingMines, YoungMinesFirstNewestFirst)
{
    // At year index 10 with ramp 2, mines started at 9 and 10 are young; the young ones go first
    // whatever their remaining; a spent old mine and a finished one are never taken.
    cmines finished = mine(0, 50);
    finished.endindex = 10;
    const std::vector<cmines> mines = {mine(9, 90), mine(1, 5), mine(10, -3), mine(2, 0), finished, mine(3, 40)};
    std::ostringstream out;
    const shutty2 r = shuttingmines2(mines, 2, 10, 4, noplateau, out);
    EXPECT_EQ(starts(r.shut), (std::vector<double>{10, 9, 1}));
    // Pass 2's leftovers in ascending remaining, the put-back mine last.
    EXPECT_EQ(starts(r.kept), (std::vector<double>{2, 0, 3}));
    EXPECT_EQ(r.shortfall, 0);
    EXPECT_EQ(out.str(), "");

    // Only young mines asked: pass 2 does not run and kept stays newest first.
    const shutty2 y = shuttingmines2(mines, 2, 10, 2, noplateau, out);
    EXPECT_EQ(starts(y.shut), (std::vector<double>{10}));
    EXPECT_EQ(starts(y.kept), (std::vector<double>{3, 2, 1, 0, 9}));
}

TEST(ShuttingMines, TooFewAndTooMany)
{
    cmines spent = mine(1, 0);
    const std::vector<cmines> mines = {spent, mine(2, 10)};
    std::ostringstream out;
    const shutty2 r = shuttingmines2(mines, 2, 10, 3, noplateau, out);
    EXPECT_EQ(out.str(), "too many mines shutting down\nwarning too few mines removed 1 3 2\n");
    EXPECT_TRUE(r.shut.empty());
    EXPECT_EQ(r.shortfall, 2);
    EXPECT_EQ(starts(r.kept), (std::vector<double>{1, 2}));

    std::ostringstream emptyout;
    const shutty2 e = shuttingmines2({}, 2, 10, 1, noplateau, emptyout);
    EXPECT_EQ(emptyout.str(), "too many mines shutting down\nwarning too few mines removed 0 1 0\n");
    EXPECT_EQ(e.shortfall, 1);
    EXPECT_EQ(e.backreserves, 0);
    EXPECT_TRUE(e.kept.empty());
}

TEST(MinesToRemove, CountsUntilTheUrrPassesTheSurplus)
{
    // Year index 10: mines 9 and 10 are young (URR 30 and 40); the old ones by remaining.
    const std::vector<cmines> mines = {mine(1, 50, 60), mine(9, 80, 30), mine(2, 5, 70), mine(10, 90, 40)};
    const struct {
        double surplus;
        double count;
    } cases[] = {
        {-1, 1},   // the first young mine alone passes it
        {39, 1},   // 40 > 39
        {40, 2},   // strictly: 40 is not past 40, 70 is
        {70, 3},   // then the old mine with the least remaining (URR 70)
        {1000, 3}, // all four would be every candidate: one less
    };
    for (const auto& c : cases) {
        EXPECT_EQ(howmanyminestoremove(mines, 2, 10, c.surplus, noplateau), c.count) << c.surplus;
    }
    EXPECT_EQ(howmanyminestoremove({mine(10, 90, 40)}, 2, 10, 5, noplateau), 0);
}

cwells well(double remaining, double urr) { return {2000.0, 2010.0, remaining, urr}; }

TEST(Shuttingwells, ShutsTheMostDepletedFirst)
{
    std::ostringstream out;
    const wellpair one = shuttingwells({well(5, 10), well(2, 10), well(9, 10)}, 1.0, out);
    ASSERT_EQ(one.shut.size(), 1u);
    EXPECT_EQ(one.shut[0].remaining, 2.0);
    ASSERT_EQ(one.kept.size(), 2u);
    EXPECT_EQ(one.kept[0].remaining, 5.0);
    EXPECT_EQ(one.kept[1].remaining, 9.0);
    EXPECT_EQ(one.shortfall, 0.0);

    const wellpair all = shuttingwells({well(5, 10), well(-1, 10), well(9, 10)}, 3.0, out);
    ASSERT_EQ(all.shut.size(), 3u);
    EXPECT_EQ(all.shut[0].remaining, -1.0);  // a negative remaining sorts first
    EXPECT_EQ(all.shut[1].remaining, 5.0);
    EXPECT_EQ(all.shut[2].remaining, 9.0);
    EXPECT_TRUE(all.kept.empty());
    EXPECT_EQ(all.shortfall, 0.0);
    EXPECT_EQ(out.str(), "");
}

TEST(Shuttingwells, TooManyShutsAllInGivenOrderAndReportsTheShortfall)
{
    std::ostringstream out;
    const wellpair three = shuttingwells({well(5, 10), well(2, 10), well(9, 10)}, 5.0, out);
    EXPECT_EQ(out.str(), "you want to shut too many wells 3 5\n");
    ASSERT_EQ(three.shut.size(), 3u);
    EXPECT_EQ(three.shut[0].remaining, 5.0);
    EXPECT_EQ(three.shut[1].remaining, 2.0);
    EXPECT_EQ(three.shut[2].remaining, 9.0);
    EXPECT_TRUE(three.kept.empty());
    EXPECT_EQ(three.shortfall, 2.0);

    std::ostringstream none;
    const wellpair empty = shuttingwells({}, 1.0, none);
    EXPECT_EQ(none.str(), "you want to shut too many wells 0 1\n");
    EXPECT_TRUE(empty.shut.empty());
    EXPECT_TRUE(empty.kept.empty());
    EXPECT_EQ(empty.shortfall, 1.0);
}

TEST(Ordershutwells, ChecksTheCountAndKeepsTheOrder)
{
    std::ostringstream out;
    const std::vector<cwells> two = {well(5, 10), well(2, 10)};
    const std::vector<cwells> same = ordershutwells(two, 1.0, 3.0, out);
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[1].remaining, 2.0);
    ordershutwells(two, 1.0, 4.0, out);
    EXPECT_EQ(out.str(), "number disagreement\n");
}

// The check the field step makes after shutting, and ordershutwells before it copies. Each row:
// the wells shut, shutnetprev, shutnet, and whether they disagree.
TEST(Checkshutcount, DisagreesUnlessTheCountIsTheNetDifferenceExactly)
{
    struct row {
        std::size_t shut;
        double shutnetprev, shutnet;
        bool disagree;
    };
    const row rows[] = {
        {2, 1.0, 3.0, false},
        {0, 4.0, 4.0, false},
        {2, 1.0, 3.5, true},
        {3, 1.0, 3.0, true},
        {0, 1.0, 0.0, true},
        {0, 0.0, std::nan(""), true},
        {1, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.shut << " " << r.shutnetprev << " " << r.shutnet);
        std::ostringstream out;
        checkshutcount(r.shut, r.shutnetprev, r.shutnet, out);
        EXPECT_EQ(out.str(), r.disagree ? "number disagreement\n" : "");
    }
}

}  // namespace
}  // namespace supplysim
