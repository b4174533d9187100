#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

// The one set of helpers through which the field and deposit steps and the runs turn doubles into
// integers, counts and list indices: a wrong truncation or a missed bound moves a result or reads
// past a list.
#include "models/wholenumbers.h"

namespace supplysim {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

TEST(Wholenumbers, TruncatedIntHoldsNaNAndValuesBeyondTheRange)
{
    EXPECT_EQ(truncatedint(2017.9), 2017);
    EXPECT_EQ(truncatedint(-1.5), -1);
    EXPECT_EQ(truncatedint(std::nan("")), 0);
    EXPECT_EQ(truncatedint(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(truncatedint(-1e300), std::numeric_limits<int>::min());
}

// An index read, written or tested is trunc(v) when the list reaches it: a fraction, NaN, a
// negative index, one beyond the end and an infinity alike. Each row: v, and the index of the
// three-entry list it reaches (none when it reaches none).
TEST(Wholenumbers, AnIndexIsTheTruncationWhereTheListReachesIt)
{
    struct row {
        double v;
        std::optional<std::size_t> index;
    };
    const row rows[] = {
        {0.0, 0}, {-0.0, 0}, {1.5, 1}, {2.0, 2}, {2.999, 2},
        {-0.5, 0},  // toward zero: -0.5 truncates to index 0
        {-1.0, {}}, {-1.5, {}}, {3.0, {}}, {3.5, {}},
        {1e300, {}}, {-1e300, {}}, {inf, {}}, {-inf, {}}, {nan, {}},
    };
    const std::vector<double> list = {10.0, 11.0, 12.0};
    for (const row& r : rows) {
        SCOPED_TRACE(r.v);
        std::size_t index = 0;
        EXPECT_EQ(wholeindex(r.v, list.size(), index), r.index.has_value());
        std::vector<double> written = list;
        double* entry = entryat(written, r.v);
        if (r.index) {
            EXPECT_EQ(index, *r.index);
            EXPECT_EQ(entryor0(list, r.v), list[*r.index]);
            EXPECT_EQ(entry, written.data() + *r.index);
        } else {
            EXPECT_EQ(entryor0(list, r.v), 0.0);
            EXPECT_EQ(entry, nullptr);
        }
    }
    std::vector<double> empty;
    EXPECT_EQ(entryor0(empty, 0.0), 0.0);
    EXPECT_EQ(entryat(empty, 0.0), nullptr);
}

// A count is trunc(v) from 0 up to below 9e15; NaN, -1 and below, and larger values give none.
TEST(Wholenumbers, ACountIsTheTruncationWithinTheReachOfAList)
{
    struct row {
        double v;
        std::optional<std::size_t> count;
    };
    const row rows[] = {
        {0.0, 0}, {-0.5, 0}, {2.7, 2}, {8999999999999998.0, 8999999999999998},
        {-1.0, {}}, {9.0e15, {}}, {1e300, {}}, {inf, {}}, {-inf, {}}, {nan, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.v);
        std::size_t count = 0;
        EXPECT_EQ(wholecount(r.v, count), r.count.has_value());
        if (r.count) {
            EXPECT_EQ(count, *r.count);
        }
    }
}

// forwhole visits from, from + 1, ... through to, and nothing when a bound is not finite or too
// large for k + 1 to be exact.
TEST(Wholenumbers, ForwholeVisitsWholeStepsUpToTheBound)
{
    struct row {
        double from;
        double to;
        std::vector<double> visited;
    };
    const double exact = 9007199254740992.0;  // 2^53
    const std::vector<row> rows = {
        {1, 3, {1, 2, 3}},
        {1.5, 3, {1.5, 2.5}},
        {-2, 0, {-2, -1, 0}},
        {2, 2, {2}},
        {1, 3.9, {1, 2, 3}},
        {3, 1, {}},
        {1, inf, {}},
        {-inf, 0, {}},
        {nan, 3, {}},
        {1, nan, {}},
        {exact - 1, exact - 1, {exact - 1}},
        {exact, exact, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.from << " to " << r.to);
        std::vector<double> visited;
        forwhole(r.from, r.to, [&](double k) { visited.push_back(k); });
        EXPECT_EQ(visited, r.visited);
    }
}

TEST(Wholenumbers, SamebitsIsEqualityToTheBit)
{
    EXPECT_TRUE(samebits(2017.5, 2017.5));
    EXPECT_FALSE(samebits(0.0, -0.0));  // equal values, different bits
    EXPECT_TRUE(samebits(nan, nan));    // not equal values, the same bits
    EXPECT_FALSE(samebits(nan, -nan));
    EXPECT_FALSE(samebits(0.1 + 0.2, 0.3));
}

}  // namespace
}  // namespace supplysim
