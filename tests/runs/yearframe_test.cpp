#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runs/yearframe.h"

namespace supplysim {
namespace {

TEST(Yearframe, APassComputesTheSupplyOfItsYearAndTheDemandOfTheNext)
{
    struct framecase {
        double firstyear;
        int passindex;
        double currentyear;
        double yearnext;
        std::string progress;
    };
    for (const framecase& c : {
             framecase{1950.0, 1, 1950.0, 1951.0, "1950\n"}, framecase{1950.0, 52, 2001.0, 2002.0, "2001\n"},
             framecase{1950.5, 3, 1952.5, 1953.5, "1952.5\n"},  // a first year's fraction stays
             framecase{-3.0, 2, -2.0, -1.0, "-2\n"},
             framecase{1950.0, 99999, 101948.0, 101949.0, "101948\n"},  // the last pass of a horizon from 1950
             framecase{16677216.0, 100000, 16777215.0, 16777216.0, "1.67772e+07\n"},  // six digits, as ever
         }) {
        SCOPED_TRACE(c.progress);
        const passframe frame = passframeof(c.firstyear, c.passindex);
        EXPECT_EQ(frame.passindex, c.passindex);
        EXPECT_EQ(frame.currentyear, c.currentyear);
        EXPECT_EQ(frame.yearnext, c.yearnext);
        std::ostringstream out;
        printprogress(out, frame);
        EXPECT_EQ(out.str(), c.progress);
    }
}

}  // namespace
}  // namespace supplysim
