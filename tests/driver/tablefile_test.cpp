#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/tablefile.h"

namespace supplysim {
namespace {

TEST(InputFiles, PathsJoinThePiecesUnchanged)
{
    EXPECT_EQ(inputpath("base", "Mine"), "base/Inputs/Mine.csv");
    EXPECT_EQ(inputpath("base/", "Field"), "base//Inputs/Field.csv");
}

// As a getline loop reads a text: k line feeds give k + 1 lines, a carriage return before a line
// feed belongs to the line end, one anywhere else to the line.
TEST(InputFiles, TheLinesOfAText)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{"", {""}}, Case{"a", {"a"}}, Case{"a\n", {"a", ""}}, Case{"a\r\nb\r\n", {"a", "b", ""}},
                          Case{"a\rb\n\n", {"a\rb", "", ""}}, Case{"\r\n", {"", ""}}, Case{"a\r", {"a\r"}}}) {
        EXPECT_EQ(splittextlines(c.text), c.lines);
    }
}

}  // namespace
}  // namespace supplysim
