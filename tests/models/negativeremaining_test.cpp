#include "models/negativeremaining.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

// The warning both steps write for a waiting unit reopened with a negative remaining volume: its
// bytes are compared by the whole-run tests, so the text before the value must stay as it is.
namespace supplysim {
namespace {

const std::string text = "warning remaining reserves are negative, panic if the following is smaller than -1";

// Each row: remaining, the tail, what is written, and remaining after.
TEST(Negativeremaining, WarnsAndClearsOnlyBelowZero)
{
    struct row {
        double remaining;
        const char* tail;
        std::string written;
        double after;
    };
    const row rows[] = {
        {-2.5, "", text + "-2.5\n", 0.0},    // a well: no blank before the value
        {-2.5, " ", text + " -2.5\n", 0.0},  // a mine: a blank
        {-1234567.0, " ", text + " -1.23457e+06\n", 0.0},
        {0.0, " ", "", 0.0},
        {-0.0, "", "", -0.0},
        {3.0, "", "", 3.0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.remaining);
        std::ostringstream out;
        double remaining = r.remaining;
        clearnegativeremaining(remaining, r.tail, out);
        EXPECT_EQ(out.str(), r.written);
        EXPECT_EQ(remaining, r.after);
        EXPECT_EQ(std::signbit(remaining), std::signbit(r.after));
    }
    std::ostringstream out;
    double remaining = std::nan("");
    clearnegativeremaining(remaining, "", out);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(std::isnan(remaining));
}

}  // namespace
}  // namespace supplysim
