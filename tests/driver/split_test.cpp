/*
 * Checks that splitstring keeps empty pieces, and how many non-empty cells checkstringvec needs.
 */
#include <gtest/gtest.h>

#include "driver/split.h"

namespace supplysim {
namespace {

TEST(Splitstring, KeepsEveryPiece)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // k separators give k + 1 pieces, so empty text splits into one empty piece.
    const std::vector<Case> cases = {
        {"", {""}},
        {"abc", {"abc"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitstring(c.text, ','), c.pieces) << "text '" << c.text << "'";
    }
}

// With lastindex 16, cells 0 to 16 must be present and non-empty, so 17 cells pass and 16 fail;
// "NA" counts as non-empty.
TEST(Checkstringvec, NeedsMoreThanLastindexNonEmptyCells)
{
    std::vector<std::string> seventeen(17, "x");
    EXPECT_TRUE(checkstringvec(seventeen, 16));
    EXPECT_FALSE(checkstringvec(std::vector<std::string>(16, "x"), 16));
    seventeen[8] = "";
    EXPECT_FALSE(checkstringvec(seventeen, 16));
    seventeen[8] = "NA";
    EXPECT_TRUE(checkstringvec(seventeen, 16));
    std::vector<std::string> longer(20, "x");
    longer[18] = "";  // past lastindex: not examined
    EXPECT_TRUE(checkstringvec(longer, 16));
}

}  // namespace
}  // namespace supplysim
