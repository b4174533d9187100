/*
 * Checks the problem lines that input validation reports. Each test starts from a default
 * inputset, which the first test shows passes with no problems. It changes one or more cells,
 * writes the inputs under a fresh tempbase, and collects the lines that problemsof returns, each
 * shaped as path:line:column: value 'cell': reason. The first table matches only a prefix after
 * the base directory. The later tests compare whole lists with the base removed, so they also fix
 * that one bad value gives exactly one line, and the order the lines come in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/inputs.h"
#include "driver/validation.h"
#include "support/problemlines.h"
#include "support/soundbase.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::inputset;
using testsupport::problemsof;
using testsupport::tempbase;

// The shared header suits both the Field and Mine tables.
const std::string& header = testsupport::soundheader;
// The sound rows end without a newline, so a case can append optional cells to the same row. The
// sound Field row has 17 cells, so header + fieldline + ",nan\n" puts nan in column 18.
const std::string& fieldline = testsupport::soundfieldline;
const std::string& mineline = testsupport::soundmineline;

TEST(InputValidation, ASoundInputPasses)
{
    tempbase base;
    // With no changes the inputset is sound, so the expected list is empty rather than merely
    // short.
    EXPECT_EQ(problemsof(inputset{}, base), std::vector<std::string>{});
}

TEST(InputValidation, RefusesValuesNoRuleIsDefinedOn)
{
    struct Case {
        const char* what;
        // A captureless lambda, so it converts to this plain function pointer and the table needs
        // no std::function.
        void (*change)(inputset&);
        std::string expected;  // after the base directory
    };
    // Interaction values are one per line, with the value in column 2. Index i reports as line i +
    // 1, so interaction[3] is Interaction.csv:4:2.
    const std::vector<Case> cases = {
        {"NaN Interaction value", [](inputset& s) { s.interaction[3] = "nan"; },
         "/Inputs/Interaction.csv:4:2: value 'nan': the number is infinite or not a number"},
        {"year offset beyond int", [](inputset& s) { s.interaction[1] = "1e12"; },
         "/Inputs/Interaction.csv:2:2: value '1e12': the year offset does not fit a 32-bit integer"},
        {"demandscalenu 0", [](inputset& s) { s.interaction[18] = "0"; },
         "/Inputs/Interaction.csv:19:2: value '0': demandscalenu may not be 0"},
        {"infinite required cell", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,inf,0.6,1.0,20,300,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:10: value 'inf': the number is infinite or not a number"},
        {"NaN cap limit", [](inputset& s) { s.field = header + fieldline + ",nan\n"; },
         "/Inputs/Field.csv:2:18: value 'nan'"},
        {"infinite change value", [](inputset& s) { s.field = header + fieldline + ",NA,2000,-inf,NA\n"; },
         "/Inputs/Field.csv:2:20: value '-inf'"},
        {"infinite disruption factor", [](inputset& s) { s.mine = header + mineline + ",NA,NA,NA,NA,2000,2005,inf\n"; },
         "/Inputs/Mine.csv:2:24: value 'inf'"},
        {"start year beyond int", [](inputset& s) { s.mine = header + "Europe,Poland,Silesia,Coal,Hard,2,3e9,2,10,20,30,1980,0.05,5,2,5,3000\n"; },
         "/Inputs/Mine.csv:2:7: value '3e9': the start year does not fit a 32-bit integer"},
        {"slash in a title", [](inputset& s) { s.field = header + "Asia,../x,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:2: value '../x': a title cell may not hold '/'"},
        {"NUL in a title", [](inputset& s) { s.mine = header + std::string("Europe,Poland,Sil\0esia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000\n", 73); },
         "/Inputs/Mine.csv:2:3: value 'Sil\\x00esia': a title cell may not hold a NUL character"},
        {"start years too far apart", [](inputset& s) { s.mine = header + "Europe,Poland,Silesia,Coal,Hard,2,11955,2,10,20,30,1980,0.05,5,2,5,3000\n"; },
         "/Inputs/Mine.csv:2:7: value '11955': the start years span more than 10000 years (the earliest is at "},
        {"too many wells", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,2e7,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:14: value '2e7': more than 10000000 wells in one set"},
        {"wells too small", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,1e-5,300,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:13: value '1e-5': totalurr / maxwellurr asks for more than 10000000 wells"},
        {"too many fields", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,2e5,1.5,2000\n"; },
         "/Inputs/Field.csv:2:15: value '2e5': more than 100000 fields in one set"},
        {"mines too small", [](inputset& s) { s.mine = header + "Europe,Poland,Silesia,Coal,Hard,2,1955,1e-6,10,20,30,1980,0.05,5,2,5,3000\n"; },
         "/Inputs/Mine.csv:2:17: value '3000': the deposit could need more than 1000000 mines"},
    };
    // Every case gets its own inputset and tempbase, so no change or written file leaks into the
    // next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputset in;
        c.change(in);
        tempbase base;
        const std::vector<std::string> problems = problemsof(in, base);
        // ASSERT returns from the whole test, so one case that reports nothing ends the loop and
        // skips the remaining cases.
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const std::string& p : problems) {
            // rfind(x, 0) == 0 tests for a prefix, so an expected text may stop early. The
            // cap-limit case stops after the value, and the start-year span case stops
            // mid-sentence before its position-dependent tail. Any one of the reported lines may
            // match.
            found = found || p.rfind(base.str() + c.expected, 0) == 0;
        }
        // On failure the first reported line is printed, to show what was found instead.
        EXPECT_TRUE(found) << problems[0];
    }
}

// The problems as runmain prints them, without the base directory in front.
std::vector<std::string> relativeproblems(const inputset& in, const tempbase& base)
{
    return testsupport::withoutbase(problemsof(in, base), base);
}

const std::string I = "/Inputs/Interaction.csv:";
const std::string M = "/Inputs/Mine.csv:2:";
const std::string F = "/Inputs/Field.csv:2:";
const std::string notfinite = "the number is infinite or not a number";

// Fills the five title cells and Number 1, so the first given number lands in column 7.
// fieldwith("1950,...,2000") with eleven numbers puts 2000 in column 17.
std::string fieldwith(const std::string& numbers)
{
    return header + "Asia,China,North,Oil,Conv,1," + numbers + "\n";
}
// Same layout as fieldwith, with Number 2, so again the numbers start at column 7.
std::string minewith(const std::string& numbers)
{
    return header + "Europe,Poland,Silesia,Coal,Hard,2," + numbers + "\n";
}

// Each input here once gave two or three lines: checks ran on a value already refused, or
// blamed a sound cell for it. A comment names what else a case gave; the others gave a second
// reason for the same value.
TEST(InputValidation, EachProblemIsReportedOnce)
{
    struct Case {
        const char* what;
        void (*change)(inputset&);
        // A whole expected list, not a prefix. With one entry it asserts that exactly one line
        // comes out.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // once also: the field-size curve at column 16, totalurr / maxwellurr at column 13
        {"infinite Field totalurr", [](inputset& s) { s.field = fieldwith("1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,inf"); },
         {F + "17: value 'inf': " + notfinite}},
        // once also: "totalurr must be above 0"
        {"Field totalurr -inf", [](inputset& s) { s.field = fieldwith("1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,-inf"); },
         {F + "17: value '-inf': " + notfinite}},
        // once also: the field-size curve at column 16 and "more than 100000 fields"
        {"infinite numberfields", [](inputset& s) { s.field = fieldwith("1950,0.5,2,0.1,0.6,1.0,20,300,inf,1.5,2000"); },
         {F + "15: value 'inf': " + notfinite}},
        // once also: the field-size curve at column 16
        {"numberfields above the bound", [](inputset& s) { s.field = fieldwith("1950,0.5,2,0.1,0.6,1.0,20,300,1e9,1.5,2000"); },
         {F + "15: value '1e9': more than 100000 fields in one set"}},
        // once also: a well's curve of -nan years at column 10
        {"infinite Field rampyears", [](inputset& s) { s.field = fieldwith("1950,0.5,inf,0.1,0.6,1.0,20,300,12,1.5,2000"); },
         {F + "9: value 'inf': " + notfinite}},
        {"NaN drilledfrac", [](inputset& s) { s.field = fieldwith("1950,nan,2,0.1,0.6,1.0,20,300,12,1.5,2000"); },
         {F + "8: value 'nan': " + notfinite}},
        {"infinite numberwells", [](inputset& s) { s.field = fieldwith("1950,0.5,2,0.1,0.6,1.0,20,inf,12,1.5,2000"); },
         {F + "14: value 'inf': " + notfinite}},
        {"NaN changed drilledfrac", [](inputset& s) { s.field = header + fieldline + ",NA,2000,nan,NA\n"; },
         {F + "20: value 'nan': " + notfinite}},
        {"infinite finalfrac", [](inputset& s) { s.interaction[0] = "inf"; }, {I + "1:2: value 'inf': " + notfinite}},
        // once also: "must truncate to 0 in a run with field sets"
        {"year offset beyond int", [](inputset& s) { s.interaction[1] = "3e9"; },
         {I + "2:2: value '3e9': the year offset does not fit a 32-bit integer"}},
        {"recycling lag -inf", [](inputset& s) { s.interaction[19] = "-inf"; }, {I + "20:2: value '-inf': " + notfinite}},
        // once also: the first new mine's URR (nan) at column 8
        {"NaN peakmidyear", [](inputset& s) { s.mine = minewith("1955,2,10,20,30,nan,0.05,5,2,5,3000"); },
         {M + "12: value 'nan': " + notfinite}},
        // once also: "could need more than 1000000 mines" at column 17
        {"infinite Mine rampyears", [](inputset& s) { s.mine = minewith("1955,2,10,20,30,1980,0.05,5,inf,5,3000"); },
         {M + "15: value 'inf': " + notfinite}},
        {"infinite Mine totalurr", [](inputset& s) { s.mine = minewith("1955,2,10,20,30,1980,0.05,5,2,5,inf"); },
         {M + "17: value 'inf': " + notfinite}},
        {"mines of no URR", [](inputset& s) { s.mine = minewith("1955,1e-200,1e-200,1e-200,1e-200,1980,0.05,5,1e-200,5,3000"); },
         {M + "8: value '1e-200': the first new mine's URR (0) must be above 0"}},
        // once also: the span of the start years
        {"start year beyond int", [](inputset& s) { s.mine = minewith("3e9,2,10,20,30,1980,0.05,5,2,5,3000"); },
         {M + "7: value '3e9': the start year does not fit a 32-bit integer"}},
        // once also: "must be a whole number in a run with deposits"
        {"fractional start year beyond int", [](inputset& s) { s.mine = minewith("3000000000.5,2,10,20,30,1980,0.05,5,2,5,3000"); },
         {M + "7: value '3000000000.5': the start year does not fit a 32-bit integer"}},
    };
    for (const Case& c : cases) {
        inputset in;
        c.change(in);
        tempbase base;
        // Vector equality fails on any extra line, such as a second reason or a follow-on check on
        // the refused value. c.what names the case in the failure.
        EXPECT_EQ(relativeproblems(in, base), c.expected) << c.what;
    }
}

// The checks find these in the order: table (Mine, then Field rows), well side, mine side, run.
TEST(InputValidation, ProblemsAreSortedByFileLineAndColumn)
{
    inputset in;
    in.interaction[19] = "-1";
    in.mine = header + mineline + "\n" + "Europe,Poland,Sil/esia,Coal,Hard,2,1955,2,10,0,30,1980,0.05,5,2,5,3000\n";
    // With numbers starting at column 7, nan sits in column 10 and the final 0 (totalurr) in
    // column 17.
    in.field = fieldwith("1950,0.5,2,nan,0.6,1.0,20,300,12,1.5,0");
    tempbase base;
    // Expected order is Interaction, then Mine, then Field, and within a row by column. This
    // differs from the order in which the checks find them.
    const std::vector<std::string> expected = {
        I + "20:2: value '-1': the recycling lag may not be negative (0 switches recycling off)",
        "/Inputs/Mine.csv:3:3: value 'Sil/esia': a title cell may not hold '/'",
        "/Inputs/Mine.csv:3:10: value '0': lifeearly must be above 0 (new mines of no URR never fill the deposit)",
        F + "10: value 'nan': " + notfinite,
        F + "17: value '0': totalurr must be above 0",
    };
    // Exact list comparison, so both the content and the order are fixed.
    EXPECT_EQ(relativeproblems(in, base), expected);
}

TEST(InputValidation, ReportsEveryProblem)
{
    // One problem in each of the three files: an infinite interaction[4], an infinite Field column
    // 10, and a '/' in a Mine title.
    inputset in;
    in.interaction[4] = "inf";
    in.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,inf,0.6,1.0,20,300,12,1.5,2000\n";
    in.mine = header + "Europe,Poland,Sil/esia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000\n";
    tempbase base;
    // A count of 3 shows that none of the three is dropped after another file's problem, and none
    // is repeated.
    EXPECT_EQ(problemsof(in, base).size(), 3u);
}

}  // namespace
}  // namespace supplysim
