/*
 * Checks three ordering helpers against plain references. stableorder must give the same key and
 * rank pairs, in the same order, as a std::stable_sort of (key, index) entries over drawn keys,
 * which include ties, signed zeros, infinities and NaN. arrangeinorder must move units into the
 * order a permutation gives, with no copies, and must leave the list as it was when the order is
 * no permutation. splitinorder must cut the reordered units at a head size that is clamped to the
 * list, also with no copies. The unit type counts its copies in a static counter that each test
 * resets just before the call it checks.
 */
#include "models/sortorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace supplysim {
namespace {

// The ranks in the order std::stable_sort by key leaves the keys in.
std::vector<std::size_t> stablesorted(const std::vector<double>& keys)
{
    // Each entry pairs a key with its index, so after sorting the rank field tells where that key
    // started.
    std::vector<sortkey> entries;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries.push_back({keys[i], i});
    }
    // Only the key is compared, so equal keys, 0 and -0 among them, keep their index order.
    std::stable_sort(entries.begin(), entries.end(), [](const sortkey& a, const sortkey& b) { return a.key < b.key; });
    std::vector<std::size_t> ranks;
    for (const sortkey& e : entries) {
        ranks.push_back(e.rank);
    }
    return ranks;
}

std::vector<std::size_t> ranks(const std::vector<sortkey>& entries)
{
    std::vector<std::size_t> r;
    for (const sortkey& e : entries) {
        r.push_back(e.rank);
    }
    return r;
}

// Keys of every kind the lists hold: many ties, 0 and -0 (equal), values below 0, infinities,
// numbers a bit apart, already in order and in reverse; with `nan`, some keys that are not numbers.
std::vector<double> drawnkeys(std::mt19937& draw, std::size_t n, int kind, bool nan)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Picked by draw() % 12. The repeated 1.0 and 7.25 make ties, 1e-310 is subnormal, and 1.0 +
    // 2e-16 rounds to the double just above 1.0.
    const double values[] = {0.0, -0.0, 1.0, 1.0, -2.5, 3.0e300, -inf, inf, 1.0 + 1e-16 * 2, 7.25, 7.25, 1e-310};
    std::vector<double> keys;
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind) {
        case 0:
            keys.push_back(values[draw() % 12]);
            break;
        case 1:
            // For example, n 7 gives 0, 0, 0, 1, 1, 1, 2.
            keys.push_back(static_cast<double>(i / 3));  // in order, runs of equal keys
            break;
        case 2:
            // For example, n 7 gives 7, 7, 7, 7, 7, 6, 6.
            keys.push_back(static_cast<double>(n - i / 5));  // in reverse, runs of equal keys
            break;
        default:
            // A whole number in [-50000, 49999] scaled by 2 to a power from -20 to 19, so the
            // signs are mixed and ties are rare.
            keys.push_back(
                std::ldexp(static_cast<double>(draw() % 100000) - 50000.0, static_cast<int>(draw() % 40) - 20));
        }
        // About one key in six becomes NaN, whatever its kind drew.
        if (nan && draw() % 6 == 0) {
            keys.back() = std::nan("");
        }
    }
    return keys;
}

TEST(Stableorder, IsTheOrderOfAStableSort)
{
    std::mt19937 draw(3);
    for (const bool nan : {false, true}) {
        for (const std::size_t n : {0, 1, 2, 9, 255, 256, 257, 1000, 5000, 70000}) {
            for (int kind = 0; kind < 4; ++kind) {
                SCOPED_TRACE(testing::Message() << "n " << n << " kind " << kind << " nan " << nan);
                const std::vector<double> keys = drawnkeys(draw, n, kind, nan);
                const std::vector<sortkey> got = stableorder(keys.size(), [&](std::size_t i) { return keys[i]; });
                EXPECT_EQ(ranks(got), stablesorted(keys));
                for (const sortkey& e : got) {
                    ASSERT_LT(e.rank, keys.size());
                    // NaN is tested with isnan because NaN never equals itself.
                    EXPECT_EQ(std::isnan(e.key), std::isnan(keys[e.rank]));
                    if (!std::isnan(e.key)) {
                        // Needed because 0 == -0 holds, so the equality on the next line cannot
                        // catch a flipped sign.
                        EXPECT_EQ(std::signbit(e.key), std::signbit(keys[e.rank]));  // the key as given
                        EXPECT_EQ(e.key, keys[e.rank]);
                    }
                }
            }
        }
    }
}

// A unit that is counted when copied, to see that the rearranging moves instead.
struct unit {
    int name = 0;
    // Shared by all units.
    static inline int copies = 0;
    unit() = default;
    explicit unit(int n) : name(n) {}
    unit(const unit& other) : name(other.name) { ++copies; }
    unit& operator=(const unit& other)
    {
        name = other.name;
        ++copies;
        return *this;
    }
    // The defaulted moves leave copies alone, so a count of 0 shows that every unit was moved.
    unit(unit&&) noexcept = default;
    unit& operator=(unit&&) noexcept = default;
};

std::vector<unit> units(int n)
{
    std::vector<unit> list;
    for (int i = 0; i < n; ++i) {
        list.emplace_back(i);
    }
    return list;
}

std::vector<int> namesof(const std::vector<unit>& list)
{
    std::vector<int> n;
    for (const unit& u : list) {
        n.push_back(u.name);
    }
    return n;
}

TEST(Arrangeinorder, PutsEachUnitWhereTheOrderSaysWithoutCopies)
{
    std::mt19937 draw(11);
    for (const int n : {0, 1, 2, 5, 64, 1000}) {
        std::vector<std::size_t> order(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        // The expected list is the order itself: position i ends up holding unit order[i].
        std::shuffle(order.begin(), order.end(), draw);
        std::vector<int> expected;
        for (const std::size_t p : order) {
            expected.push_back(static_cast<int>(p));
        }
        std::vector<unit> list = units(n);
        unit::copies = 0;
        arrangeinorder(list, order);
        EXPECT_EQ(namesof(list), expected);
        EXPECT_EQ(unit::copies, 0);
    }
}

TEST(Arrangeinorder, RefusesAnOrderThatIsNoPermutation)
{
    // Too short, a repeated index, an index past the end, and too long.
    const std::vector<std::vector<std::size_t>> bad = {{0, 1}, {0, 1, 1}, {0, 1, 3}, {2, 0, 1, 3}};
    for (const std::vector<std::size_t>& order : bad) {
        std::vector<unit> list = units(3);
        std::vector<std::size_t> o = order;
        EXPECT_THROW(arrangeinorder(list, o), std::invalid_argument);
        // A throw must leave the units in their first order.
        EXPECT_EQ(namesof(list), (std::vector<int>{0, 1, 2}));
    }
}

// Each row: the list's size, the order, where the head ends, and the two parts' names.
TEST(Splitinorder, TwoPartsInTheGivenOrderWhicheverIsLarger)
{
    struct row {
        int n;
        std::vector<std::size_t> order;
        std::size_t first;
        std::vector<int> head, tail;
    };
    const row rows[] = {
        {5, {4, 0, 3, 1, 2}, 1, {4}, {0, 3, 1, 2}},
        {5, {4, 0, 3, 1, 2}, 4, {4, 0, 3, 1}, {2}},
        {4, {3, 2, 1, 0}, 2, {3, 2}, {1, 0}},
        {3, {2, 1, 0}, 0, {}, {2, 1, 0}},
        {3, {2, 1, 0}, 3, {2, 1, 0}, {}},
        {3, {2, 1, 0}, 7, {2, 1, 0}, {}},
        {0, {}, 0, {}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "n " << r.n << " first " << r.first);
        std::vector<std::size_t> order = r.order;
        unit::copies = 0;
        // The copy count also covers building the list, whose growth moves units because the move
        // constructor is noexcept.
        auto [head, tail] = splitinorder(units(r.n), order, r.first);
        EXPECT_EQ(namesof(head), r.head);
        EXPECT_EQ(namesof(tail), r.tail);
        EXPECT_EQ(unit::copies, 0);
    }
}

}  // namespace
}  // namespace supplysim
