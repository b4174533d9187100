#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/seriestitle.h"

namespace supplysim {
namespace {

TEST(Seriestitle, SixPartsReadByName)
{
    const titlesplit t = splittitle("Asia+China+North+Coal+Hard+7");
    ASSERT_TRUE(t.wellformed);
    EXPECT_EQ(t.continent(), "Asia");
    EXPECT_EQ(t.country(), "China");
    EXPECT_EQ(t.region(), "North");
    EXPECT_EQ(t.mineral(), "Coal");
    EXPECT_EQ(t.mineraltype(), "Hard");
    EXPECT_EQ(t.number(), "7");
    EXPECT_EQ(t.mineraltypekey(), "Coal+Hard");
    EXPECT_EQ(t.parts, (std::vector<std::string>{"Asia", "China", "North", "Coal", "Hard", "7"}));
}

TEST(Seriestitle, WellFormedOnlyWithExactlySixParts)
{
    struct Case {
        const char* title;
        std::size_t parts;
        bool wellformed;
    };
    const std::vector<Case> cases = {
        {"A+B+C+D+E+F", 6, true},
        {"+++++", 6, true},  // empty parts are parts
        {"A+B+C+D+E", 5, false},
        {"Asia+Chi+na+North+Coal+Hard+8", 7, false},
        {"", 1, false},
        {"demandall+demandall+demandall+demandall+demandall+demandall", 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const titlesplit t = splittitle(c.title);
        EXPECT_EQ(t.parts.size(), c.parts);
        EXPECT_EQ(t.wellformed, c.wellformed);
    }
}

// A part of a title that is not well formed is not there to read: the accessors refuse it
// rather than read past the parts.
TEST(Seriestitle, PartsOfAShortTitleAreCheckedAccess)
{
    const titlesplit t = splittitle("A+B+C");
    EXPECT_EQ(t.region(), "C");
    EXPECT_THROW(static_cast<void>(t.mineral()), std::out_of_range);
    EXPECT_THROW(static_cast<void>(t.number()), std::out_of_range);
}

}  // namespace
}  // namespace supplysim
