/*
 * Checks the merging of yearly series. combinetwo adds two series point by point over the union of
 * their years. combinetwosets and combinesets fold a list from the left, and an empty series
 * leaves the other unchanged. Any input without exactly one point per consecutive year makes the
 * result empty and sets the optional status to notconsecutive. The helpers build runs of whole
 * years with rising values and read results back by year.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runs/merging.h"

namespace supplysim {
namespace {

// Years first..last with value base + (year - first).
std::vector<mypair> span(int first, int last, float base)
{
    // For example, span(2000, 2002, 1) gives (2000, 1), (2001, 2) and (2002, 3).
    std::vector<mypair> s;
    for (int y = first; y <= last; ++y) {
        s.push_back({static_cast<float>(y), base + static_cast<float>(y - first)});
    }
    return s;
}

std::vector<float> years(const std::vector<mypair>& s)
{
    std::vector<float> out;
    for (const mypair& p : s) {
        out.push_back(p.year);
    }
    return out;
}

float valueat(const std::vector<mypair>& s, float year)
{
    for (const mypair& p : s) {
        if (p.year == year) {
            return p.value;
        }
    }
    // A missing year fails the test but returns 0, so the remaining checks still run.
    ADD_FAILURE() << "no point for " << year;
    return 0.0f;
}

TEST(Combinetwo, SameYearsSumPointwise)
{
    // Sums by year: 1 + 10 = 11 in 2000 and 3 + 12 = 15 in 2002.
    const std::vector<mypair> r = combinetwo(span(2000, 2002, 1.0f), span(2000, 2002, 10.0f));
    EXPECT_EQ(years(r), (std::vector<float>{2000, 2001, 2002}));
    EXPECT_EQ(valueat(r, 2000), 11.0f);
    EXPECT_EQ(valueat(r, 2002), 15.0f);
}

TEST(Combinetwo, OverlappingTouchingAndGappedSpans)
{
    struct Case {
        int a0, a1, b0, b1;
        std::size_t points;
    };
    // Point counts: overlapping spans cover 1990–2010, which is 21 years; touching spans cover
    // 1990–2000, which is 11; gapped spans keep only their own 3 + 2 years.
    for (const Case c : {Case{1990, 2000, 1995, 2010, 21}, Case{1990, 1994, 1995, 2000, 11},
                         Case{1990, 1992, 1995, 1996, 5}}) {
        SCOPED_TRACE(std::to_string(c.a0) + "-" + std::to_string(c.a1) + " with " + std::to_string(c.b0) + "-" +
                     std::to_string(c.b1));
        const std::vector<mypair> one = span(c.a0, c.a1, 1.0f);
        const std::vector<mypair> two = span(c.b0, c.b1, 100.0f);
        const std::vector<mypair> r = combinetwo(one, two);
        ASSERT_EQ(r.size(), c.points);
        for (const mypair& p : r) {
            // Each span is contiguous, so a year lies in the first series up to a1 and in the
            // second from b0; a series adds 0 where it has no point.
            const bool inone = p.year <= static_cast<float>(c.a1);
            const bool intwo = p.year >= static_cast<float>(c.b0);
            const float expected = (inone ? 1.0f + (p.year - static_cast<float>(c.a0)) : 0.0f) +
                                   (intwo ? 100.0f + (p.year - static_cast<float>(c.b0)) : 0.0f);
            EXPECT_EQ(p.value, expected) << p.year;
        }
        // Argument order does not matter.
        const std::vector<mypair> swapped = combinetwo(two, one);
        ASSERT_EQ(swapped.size(), r.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(swapped[i].year, r[i].year);
            EXPECT_EQ(swapped[i].value, r[i].value);
        }
    }
    // The merge keeps the gap as it is: no points are made up for 1993 and 1994.
    const std::vector<mypair> gapped = combinetwo(span(1990, 1992, 1.0f), span(1995, 1996, 1.0f));
    EXPECT_EQ(years(gapped), (std::vector<float>{1990, 1991, 1992, 1995, 1996}));
}

TEST(Combinetwosets, EmptySeriesLeaveTheOther)
{
    const std::vector<mypair> s = span(2000, 2003, 2.0f);
    // The status starts as notconsecutive so that the check below proves the merge overwrote it
    // with ok.
    mergestatus status = mergestatus::notconsecutive;
    EXPECT_EQ(years(combinetwosets(s, {}, &status)), years(s));
    EXPECT_EQ(status, mergestatus::ok);
    EXPECT_EQ(years(combinetwosets({}, s)), years(s));
    EXPECT_TRUE(combinetwosets({}, {}).empty());
    // The same rule where the merge of two series is asked for.
    EXPECT_EQ(years(combinetwo({}, s)), years(s));
    EXPECT_TRUE(combinetwo({}, {}).empty());
}

TEST(Combinesets, FromTheLeft)
{
    const std::vector<mypair> a = span(2000, 2001, 1.0f);
    const std::vector<mypair> b = span(2001, 2003, 10.0f);
    const std::vector<mypair> c = span(1999, 2000, 100.0f);
    // 2000 collects a's 1 and c's 101, giving 102; 2001 collects a's 2 and b's 10, giving 12.
    const std::vector<mypair> three = combinesets({a, b, c});
    const std::vector<mypair> nested = combinetwosets(combinetwosets(a, b), c);
    ASSERT_EQ(three.size(), nested.size());
    for (std::size_t i = 0; i < three.size(); ++i) {
        EXPECT_EQ(three[i].year, nested[i].year);
        EXPECT_EQ(three[i].value, nested[i].value);
    }
    EXPECT_EQ(years(three), (std::vector<float>{1999, 2000, 2001, 2002, 2003}));
    EXPECT_EQ(valueat(three, 2000), 102.0f);
    EXPECT_EQ(valueat(three, 2001), 12.0f);
    EXPECT_EQ(years(combinesets({b})), years(b));
    mergestatus status = mergestatus::notconsecutive;
    // An empty list also yields an empty result, yet reports ok.
    EXPECT_TRUE(combinesets({}, &status).empty());
    EXPECT_EQ(status, mergestatus::ok);
}

TEST(Merging, RefusesSeriesWithoutOnePointPerConsecutiveYear)
{
    const std::vector<mypair> good = span(2000, 2002, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<mypair>> bad = {
        {{2000, 1}, {2002, 1}},                 // a missing year
        {{2000, 1}, {2000, 1}},                 // a repeated year
        {{2001, 1}, {2000, 1}},                 // decreasing
        {{nan, 1}},                             // not a year
        {{1e30f, 1}},                           // beyond exact float years
        combinetwo(span(1990, 1992, 1.0f), span(1995, 1996, 1.0f)),  // a gapped merge result
    };
    for (const std::vector<mypair>& s : bad) {
        mergestatus status = mergestatus::ok;
        EXPECT_TRUE(combinetwo(good, s, &status).empty());
        EXPECT_EQ(status, mergestatus::notconsecutive);
        status = mergestatus::ok;
        // The bad series comes third, after two good ones, and still empties the whole fold.
        EXPECT_TRUE(combinesets({good, good, s}, &status).empty());
        EXPECT_EQ(status, mergestatus::notconsecutive);
    }
    // Fractional years are consecutive when they step by exactly 1.
    EXPECT_TRUE(consecutiveyears({{1950.5f, 1}, {1951.5f, 2}}));
}

}  // namespace
}  // namespace supplysim
