/*
 * Checks how input problems are shown, ordered and kept: formatproblem builds the
 * "file:line:column: value '...': reason" text, sortproblems orders a list by the paths held in
 * the input tables, and problemlist drops a problem whose place is already refused and then
 * answers whether given cells were refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/problemlist.h"

namespace supplysim {
namespace {

TEST(ProblemList, AProblemShowsTheLineCellAndValueItHas)
{
    inputproblem p;
    p.file = "F";
    p.reason = "why";
    EXPECT_EQ(formatproblem(p), "F: why");
    p.column = 3;  // without a line, no column is shown
    EXPECT_EQ(formatproblem(p), "F: why");
    p.line = 2;
    // A column of 0 is left out even when a line is set, so 0 means no column.
    p.column = 0;
    EXPECT_EQ(formatproblem(p), "F:2: why");
    p.column = 3;
    p.hasvalue = true;
    // The length 6 keeps the embedded NUL, which the C-string constructor would stop at; tab, DEL
    // and NUL then show as \x escapes of two hex digits.
    p.value = std::string("a\tb\x7f\0c", 6);
    EXPECT_EQ(formatproblem(p), "F:2:3: value 'a\\x09b\\x7f\\x00c': why");
}

TEST(ProblemList, NumbersInReasonsReadAsTheStreamWritesThem)
{
    // Each expectation matches default ostream output for a double: six significant digits, no
    // trailing zeros, and exponent form once the value needs it.
    EXPECT_EQ(numbertext(10000.0), "10000");
    EXPECT_EQ(numbertext(0.001), "0.001");
    EXPECT_EQ(numbertext(1.93506e12), "1.93506e+12");
}

TEST(ProblemList, SortKeepsTheOrderOfProblemsAtOnePlace)
{
    inputtables tables;
    tables.interactionpath = "I";
    tables.minepath = "M";
    tables.fieldpath = "F";
    const auto problem = [](const char* file, std::size_t line, std::size_t column, const char* reason) {
        inputproblem p;
        p.file = file;
        p.line = line;
        p.column = column;
        p.reason = reason;
        return p;
    };
    std::vector<inputproblem> problems = {
        problem("F", 3, 2, "a"), problem("other", 1, 1, "b"), problem("F", 0, 0, "c"), problem("M", 2, 0, "d"),
        problem("F", 3, 2, "e"), problem("M", 2, 5, "f"), problem("I", 4, 2, "g"), problem("F", 0, 0, "h"),
        problem("F", 2, 9, "i"),
    };
    sortproblems(problems, tables);
    std::string order;
    for (const inputproblem& p : problems) {
        order += p.reason;
    }
    EXPECT_EQ(order, "gdfchiaeb");
}


TEST(ProblemList, RefusesEachValueOnce)
{
    inputtables tables;
    tables.interactionpath = "I";
    tables.interactionsources.at(4) = {5, 2, "x"};
    tables.interactionsources.at(5) = {6, 0, ""};
    const inputrow row2{2, {}};
    const inputrow row3{3, {}};
    const auto problem = [](const char* file, std::size_t line, std::size_t column) {
        inputproblem p;
        p.file = file;
        p.line = line;
        p.column = column;
        p.reason = "r" + std::to_string(line) + "." + std::to_string(column);
        return p;
    };
    problemlist problems;
    problems.push_back(problem("F", 2, 10));
    problems.push_back(problem("F", 2, 10));  // the same value: dropped
    problems.push_back(problem("F", 2, 11));
    problems.push_back(problem("M", 2, 10));  // another file
    problems.push_back(problem("F", 3, 0));   // the whole line
    problems.push_back(problem("F", 3, 5));   // on a line already refused: dropped
    problems.push_back(problem("F", 0, 0));   // a whole table: never dropped, refuses nothing
    problems.push_back(problem("F", 0, 0));
    problems.push_back(interactionproblem(tables, 5, "i5"));
    std::vector<std::string> kept;
    for (const inputproblem& p : problems) {
        kept.push_back(p.reason);
    }
    // The second F 2:10 and F 3:5 are gone; M 2:10 stays because it is another file, and both F
    // line-0 problems stay.
    EXPECT_EQ(kept, (std::vector<std::string>{"r2.10", "r2.11", "r2.10", "r3.0", "r0.0", "r0.0", "i5"}));

    EXPECT_TRUE(problems.refused("F", row2, {9, 10}));
    EXPECT_FALSE(problems.refused("F", row2, {9, 12}));
    EXPECT_TRUE(problems.refused("F", row3, {1}));
    EXPECT_FALSE(problems.refused("G", row2, {10}));
    EXPECT_FALSE(problems.refused("F", inputrow{4, {}}, {0}));
    // Index 5 is the one problem i5 was raised for and index 6 has none; a list is refused when
    // any index in it is.
    EXPECT_TRUE(problems.refused(tables, {5}));
    EXPECT_FALSE(problems.refused(tables, {6}));
    EXPECT_TRUE(problems.refused(tables, {6, 5}));
}


}  // namespace
}  // namespace supplysim
