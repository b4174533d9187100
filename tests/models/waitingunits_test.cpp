#include "models/waitingunits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace supplysim {
namespace {

// Each row: the waiting list, how many were tried from its back, the positions rejected in the
// order tried, and the list after.
TEST(Requeuerejected, UntriedFirstThenTheRejectedInTheirOldOrder)
{
    struct row {
        std::vector<int> waiting;
        std::size_t tries;
        std::vector<std::size_t> rejectedat;
        std::vector<int> after;
    };
    const row rows[] = {
        {{10, 11, 12, 13, 14}, 3, {4, 2}, {10, 11, 12, 14}},
        {{10, 11, 12, 13, 14}, 3, {}, {10, 11}},
        {{10, 11, 12}, 3, {2, 1, 0}, {10, 11, 12}},
        {{10, 11, 12}, 0, {}, {10, 11, 12}},
        {{10}, 1, {0}, {10}},
    };
    for (const row& r : rows) {
        std::vector<int> waiting = r.waiting;
        requeuerejected(waiting, r.tries, r.rejectedat);
        EXPECT_EQ(waiting, r.after);
    }
    std::vector<int> waiting = {1, 2};
    EXPECT_THROW(requeuerejected(waiting, 1, {2}), std::out_of_range);
}

}  // namespace
}  // namespace supplysim
