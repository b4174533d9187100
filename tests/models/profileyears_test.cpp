#include "models/profileyears.h"
#include "models/workunits.h"

#include <gtest/gtest.h>

#include <vector>

// The growth of a step's profile: one zero a year, one unit of work each; a year too many or too
// few moves every later booking and where a run stops.
namespace supplysim {
namespace {

// Each row: the last year the profile reaches, the year it is to reach, and the zeros appended.
TEST(Profileyears, AZeroForEveryYearAfterTheLastThroughTheNew)
{
    struct row {
        long long after, through, zeros;
    };
    const row rows[] = {
        {2010, 2013, 3}, {2010, 2011, 1}, {2010, 2010, 0}, {2010, 2005, 0}, {-3, 1, 4}, {2147483646, 2147483647, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.after << " " << r.through);
        std::vector<double> profile = {4.0, 5.0};
        long long work = 7;
        appendzeroyears(profile, r.after, r.through, work);
        ASSERT_EQ(profile.size(), static_cast<std::size_t>(2 + r.zeros));
        EXPECT_EQ(profile[0], 4.0);
        EXPECT_EQ(profile[1], 5.0);
        for (std::size_t i = 2; i < profile.size(); ++i) {
            EXPECT_EQ(profile[i], 0.0);
        }
        EXPECT_EQ(work, 7 + r.zeros * unitsper(workkind::step));
    }
}

}  // namespace
}  // namespace supplysim
