#include "models/shutting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "models/wholenumbers.h"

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

// ---- the choosing against the plain version of it ------------------------------------------

// The choosing done the plain way: every list a copy, each sort a std::stable_sort of the units
// themselves. The functions choose on positions and move each unit once: they must give the same
// units in the same order, ties included.
double plaincount(std::vector<cmines> candidates, double rampyears, double yearindex, double surplus)
{
    const std::size_t count = candidates.size();
    double removecount = 0;
    double urrsum = 0;
    bool covered = false;
    std::stable_sort(candidates.begin(), candidates.end(), splitteronline);
    std::vector<cmines> restlist;
    for (auto it = candidates.rbegin(); it != candidates.rend() && !covered; ++it) {
        if (it->startindex + rampyears > yearindex && it->endindex > yearindex) {
            removecount += 1;
            urrsum += it->urr;
            covered = urrsum > surplus;
        } else {
            restlist.push_back(*it);
        }
    }
    if (!covered && !restlist.empty()) {
        std::stable_sort(restlist.begin(), restlist.end(), splitterremain);
        for (auto it = restlist.begin(); it != restlist.end() && !covered; ++it) {
            if (it->endindex > yearindex && it->remaining > 0) {
                removecount += 1;
                urrsum += it->urr;
                covered = urrsum > surplus;
            }
        }
    }
    return removecount == static_cast<double>(count) ? removecount - 1 : removecount;
}

shutty2 plainshut(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut, std::ostream& out)
{
    const std::size_t count = candidates.size();
    double selected = 0;
    shutty2 result;
    std::stable_sort(candidates.begin(), candidates.end(), splitteronline);
    std::vector<cmines> restlist;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (toshut > selected && it->startindex + rampyears > yearindex && it->endindex > yearindex) {
            selected += 1;
            result.shut.push_back(*it);
        } else {
            restlist.push_back(*it);
        }
    }
    if (toshut > selected && !restlist.empty()) {
        std::stable_sort(restlist.begin(), restlist.end(), splitterremain);
        std::vector<cmines> passedover;
        for (const cmines& mine : restlist) {
            if (toshut > selected && mine.endindex > yearindex && mine.remaining > 0) {
                selected += 1;
                result.shut.push_back(mine);
            } else {
                passedover.push_back(mine);
            }
        }
        restlist = passedover;
    }
    result.kept = restlist;
    if (toshut > static_cast<double>(count)) {
        out << "too many mines shutting down" << '\n';
    }
    if (toshut > selected) {
        out << "warning too few mines removed " << selected << " " << toshut << " " << count << '\n';
    }
    result.backreserves = 0;
    if (selected >= 1) {
        const cmines putback = result.shut.back();
        result.shut.pop_back();
        result.backreserves = mineproduction(putback, rampyears, yearindex, noplateau, out) + putback.remaining;
        result.kept.push_back(putback);
    }
    result.shortfall = toshut - selected;
    return result;
}

// Each mine is told apart by its initialurr, which nothing here reads.
std::vector<double> names(const std::vector<cmines>& mines)
{
    std::vector<double> n;
    for (const cmines& m : mines) {
        n.push_back(m.initialurr);
    }
    return n;
}

// Mines drawn from a few values of each member, so that starts, remaining volumes and URRs tie
// often: young and old, ended and producing, spent, -0, an upgraded one now and then. With
// `nan`, some remaining volumes are not numbers.
std::vector<cmines> drawnmines(std::mt19937& draw, std::size_t n, bool nan)
{
    const double starts[] = {3, 6, 8, 9, 9, 10};
    const double remainings[] = {-1, -0.0, 0, 4, 4, 9, 15, 15, 30};
    std::vector<cmines> mines;
    for (std::size_t i = 0; i < n; ++i) {
        cmines m = mine(starts[draw() % 6], remainings[draw() % 9], draw() % 2 == 0 ? 40 : 60);
        if (draw() % 7 == 0) {
            m.endindex = 9;  // ended before year index 10
        }
        if (draw() % 11 == 0) {
            m.upgraded = 2;
            m.urratupgrade = 50;
            m.upgradeage = 2;
        }
        if (nan && draw() % 5 == 0) {
            m.remaining = std::nan("");
        }
        m.initialurr = static_cast<double>(i);
        mines.push_back(m);
    }
    return mines;
}

// Lists of all sizes up to a few hundred (past where the ordering changes method), many ties; every
// count asked, too few and too many among them.
TEST(ChoosingMines, TheSameUnitsInTheSameOrderAsThePlainChoosing)
{
    std::mt19937 draw(20240611);
    const std::size_t sizes[] = {0, 1, 2, 3, 5, 8, 13, 40, 255, 256, 257, 700, 2000};
    for (const bool nan : {false, true}) {
        for (const std::size_t n : sizes) {
            for (int round = 0; round < 3; ++round) {
                const std::vector<cmines> mines = drawnmines(draw, n, nan);
                const double count = static_cast<double>(n);
                for (const double toshut : {0.0, 1.0, 2.0, 3.5, count / 2, count - 1, count, count + 2}) {
                    SCOPED_TRACE(testing::Message() << "nan " << nan << " n " << n << " toshut " << toshut);
                    std::ostringstream plainout;
                    std::ostringstream out;
                    const shutty2 expected = plainshut(mines, 2, 10, toshut, plainout);
                    const shutty2 got = shuttingmines2(mines, 2, 10, toshut, noplateau, out);
                    EXPECT_EQ(names(got.shut), names(expected.shut));
                    EXPECT_EQ(names(got.kept), names(expected.kept));
                    EXPECT_TRUE(samebits(got.shortfall, expected.shortfall));
                    EXPECT_TRUE(samebits(got.backreserves, expected.backreserves));
                    EXPECT_EQ(out.str(), plainout.str());
                }
                for (const double surplus : {-1.0, 0.0, 50.0, 300.0, 1.0e9}) {
                    SCOPED_TRACE(testing::Message() << "nan " << nan << " n " << n << " surplus " << surplus);
                    EXPECT_TRUE(samebits(howmanyminestoremove(mines, 2, 10, surplus, noplateau),
                                         plaincount(mines, 2, 10, surplus)));
                }
            }
        }
    }
}

// The count over positions of a list, with the remaining volumes given beside them, is the count
// over copies of those mines carrying those volumes; one set of lists serves call after call, of
// lists long and short, the choosing of mines to shut among them.
TEST(ChoosingMines, CountingOverPositionsIsCountingOverCopies)
{
    std::mt19937 draw(7);
    choosingbuffers buffers;
    for (const std::size_t n : {600, 1, 4, 30, 2000, 3}) {
        const std::vector<cmines> mines = drawnmines(draw, n, false);
        std::vector<minecandidate> candidates;
        std::vector<cmines> copies;
        for (std::size_t i = 0; i < n; i += 1 + draw() % 2) {
            const double remaining = mines[i].remaining - static_cast<double>(draw() % 4);
            candidates.push_back({i, remaining});
            copies.push_back(mines[i]);
            copies.back().remaining = remaining;
        }
        for (const double surplus : {-1.0, 0.0, 45.0, 200.0, 1.0e9}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " surplus " << surplus);
            EXPECT_EQ(howmanyminestoremove(mines, candidates, 2, 10, surplus, noplateau, buffers),
                      plaincount(copies, 2, 10, surplus));
            std::ostringstream plainout;
            std::ostringstream out;
            const shutty2 expected = plainshut(mines, 2, 10, surplus / 40, plainout);
            const shutty2 got = shuttingmines2(mines, 2, 10, surplus / 40, noplateau, out, buffers);
            EXPECT_EQ(names(got.shut), names(expected.shut));
            EXPECT_EQ(names(got.kept), names(expected.kept));
        }
    }
    std::vector<minecandidate> outside = {{3, 1.0}};
    EXPECT_THROW(howmanyminestoremove(drawnmines(draw, 3, false), outside, 2, 10, 0, noplateau, buffers),
                 std::out_of_range);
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

// The wells chosen the plain way, for a toshut no larger than the list: a copy sorted by
// std::stable_sort, split at toshut.
wellpair plainwells(std::vector<cwells> candidates, double toshut)
{
    wellpair choice;
    std::stable_sort(candidates.begin(), candidates.end(), splitterpercentremain);
    const auto count = static_cast<std::ptrdiff_t>(toshut > 0.0 ? toshut : 0.0);
    choice.shut.assign(candidates.begin(), candidates.begin() + count);
    choice.kept.assign(candidates.begin() + count, candidates.end());
    choice.shortfall = toshut - static_cast<double>(choice.shut.size());
    return choice;
}

// Wells of a few ratios (0/0 among them, which orders with nothing), each told apart by its start
// year; the smaller part of the split and the larger both tried.
TEST(Shuttingwells, TheSameWellsInTheSameOrderAsThePlainChoosing)
{
    std::mt19937 draw(99);
    const double remainings[] = {0, -0.0, 2, 2, 5, 5, 8, -3};
    for (const std::size_t n : {1, 2, 7, 100, 255, 256, 1000, 3000}) {
        for (const bool zerourr : {false, true}) {
            std::vector<cwells> wells;
            for (std::size_t i = 0; i < n; ++i) {
                const double urr = zerourr && draw() % 9 == 0 ? 0.0 : (draw() % 2 == 0 ? 10.0 : 20.0);
                wells.push_back({static_cast<double>(i), 2100.0, remainings[draw() % 8], urr});
            }
            for (const double toshut : {1.0, std::min(2.0, static_cast<double>(n)), static_cast<double>(n / 3),
                                        static_cast<double>(n - n / 4), static_cast<double>(n)}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " zero urr " << zerourr << " toshut " << toshut);
                std::ostringstream out;
                const wellpair got = shuttingwells(wells, toshut, out);
                const wellpair expected = plainwells(wells, toshut);
                const auto starts = [](const std::vector<cwells>& list) {
                    std::vector<double> s;
                    for (const cwells& w : list) {
                        s.push_back(w.startyear);
                    }
                    return s;
                };
                EXPECT_EQ(starts(got.shut), starts(expected.shut));
                EXPECT_EQ(starts(got.kept), starts(expected.kept));
                EXPECT_EQ(got.shortfall, expected.shortfall);
                EXPECT_EQ(out.str(), "");
            }
        }
    }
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
