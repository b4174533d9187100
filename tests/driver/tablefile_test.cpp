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

// A carriage return is refused wherever it neither comes before a line feed nor is the text's
// last byte; the refusal names the first such one by its line and cell, as the text would be
// read, with the likely cause.
TEST(InputFiles, CarriageReturnsThatEndNoLine)
{
    enum class cause { none, macends, doubled };
    struct Case {
        std::string text;
        cause why;
        std::size_t line = 0;
        std::size_t column = 0;
        std::string value{};
    };
    const std::vector<Case> cases = {
        {"", cause::none},
        {"h\r\nl\r\n", cause::none},     // Windows line ends
        {"h\r\nl\nm\r\n", cause::none},  // Windows and Linux line ends mixed
        {"h\r", cause::none},            // a carriage return as the text's last byte
        {"h\nl,m\r", cause::none},
        {"h\nl\n\r", cause::none},
        {"h\rl", cause::macends, 1, 1, "h\rl"},
        {"\rl", cause::macends, 1, 1, "\rl"},
        {"a,b\rc,d\re", cause::macends, 1, 2, "b\rc"},  // carriage returns only
        {"a,b\rc,d\n", cause::macends, 1, 2, "b\rc"},
        // A first line with a line feed, carriage returns after it.
        {"a,b\nc,d\re,f\rg,h\r", cause::macends, 2, 2, "d\re"},
        {"h\n\rl", cause::macends, 2, 1, "\rl"},
        // One in the middle of a later line; the commas of earlier lines do not count.
        {"a,b\r\nc,d\r\ne,f,g\rh,i\r\n", cause::macends, 3, 3, "g\rh"},
        {"h\r\rl\r\n", cause::macends, 1, 1, "h\r\rl"},
        // Doubled before a line feed, or at the end of the text.
        {"h\r\r\nl", cause::doubled, 1, 1, "h\r"},
        {"a,b\nc,d\r\r\r\n", cause::doubled, 2, 2, "d\r\r"},
        {"a,b\r\nc,d\r\r", cause::doubled, 2, 2, "d\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const tablerefusal refusal = lineendrefusal(c.text);
        EXPECT_EQ(refusal.refused(), c.why != cause::none);
        EXPECT_EQ(refusal.line, c.line);
        EXPECT_EQ(refusal.column, c.column);
        EXPECT_EQ(refusal.value, c.value);
        if (c.why == cause::macends) {
            EXPECT_NE(refusal.reason.find("old Mac line ends"), std::string::npos) << refusal.reason;
        }
        if (c.why == cause::doubled) {
            EXPECT_NE(refusal.reason.find("converted to Windows ones twice"), std::string::npos) << refusal.reason;
        }
    }
}

}  // namespace
}  // namespace supplysim
