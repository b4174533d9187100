/*
 * Tests the lookup of scheduled changes. changeinyear returns a pointer to a list's first element,
 * and only when that element's year exactly equals the pass's year; otherwise it returns null.
 * changeahead reports whether that first element's year still lies ahead. Later elements are never
 * consulted, and a NaN year neither matches nor counts as ahead. The same lookup reads the change
 * lists of field sets and of deposits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "runs/records.h"
#include "runs/scheduledchange.h"

namespace supplysim {
namespace {

TEST(Scheduledchange, OnlyTheFirstElementInItsExactYear)
{
    struct Case {
        const char* what;
        std::vector<changer> changes;
        double currentyear;
        bool applies;
        bool ahead;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"its year", {{1950.0, 0.1}}, 1950.0, true, false},
        {"the year before", {{1950.0, 0.1}}, 1949.0, false, true},
        {"the year after", {{1950.0, 0.1}}, 1951.0, false, false},
        {"a fractional year never equals a pass's year", {{1950.5, 0.1}}, 1950.0, false, true},
        {"a later element is never read", {{1960.0, 0.1}, {1950.0, 0.2}}, 1950.0, false, true},
        {"no changes", {}, 1950.0, false, false},
        {"a NaN year", {{nan, 0.1}}, 1950.0, false, false},
    };
    for (const Case& c : cases) {
        const changer* change = changeinyear(c.changes, c.currentyear);
        EXPECT_EQ(change != nullptr, c.applies) << c.what;
        if (change != nullptr) {
            // The pointer must address the element inside the list, not a copy of it.
            EXPECT_EQ(change, &c.changes.front()) << c.what;
        }
        EXPECT_EQ(changeahead(c.changes, c.currentyear), c.ahead) << c.what;
    }
}

TEST(Scheduledchange, ARecordsChangeRecordReadsAsTheRunsDo)
{
    const std::vector<chprefwell> wells = {{1970.0, 0.5, 10.0, 2.0}};
    // A field set's change record matches in its own year and exposes its cap limit.
    const chprefwell* change = changeinyear(wells, 1970.0);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->caplimit, 10.0);
    const std::vector<chpref> mines = {{1970.0, 0.3, 10.0, 2.0}};
    // A mine change record for 1970 does not match 1971: no later year matches.
    EXPECT_EQ(changeinyear(mines, 1971.0), nullptr);
}

}  // namespace
}  // namespace supplysim
