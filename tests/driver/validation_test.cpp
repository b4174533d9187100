#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/app.h"
#include "driver/inputs.h"
#include "driver/split.h"
#include "driver/validation.h"
#include "support/interactiontable.h"
#include "support/problemlines.h"
#include "support/tempdir.h"

#include <sys/stat.h>
#include <unistd.h>

namespace supplysim {
namespace {

using testsupport::interactiontext;
using testsupport::tempbase;

const std::string header = "Continent,Country,Region,Mineral,Type,Number,a,b,c,d,e,f,g,h,i,j,k\n";
const std::string fieldline = "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";
const std::string mineline = "Europe,Poland,Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000";

std::vector<std::string> interactionvalues()
{
    return {"0.1", "0",    "1.0", "0.02", "3.0", "0.1", "0.05", "0.05", "0.05", "0.05", "0",   "0.1",
            "5",   "10",   "1",   "0.03", "1970", "1",  "1",    "3",    "0.05", "0.3",  "0.05", "1990"};
}

struct inputset {
    std::vector<std::string> interaction = interactionvalues();
    std::string field = header + fieldline + "\n";
    std::string mine = header + mineline + "\n";
};

std::vector<std::string> problemsof(const inputset& in, const tempbase& base)
{
    base.input("Interaction", interactiontext(in.interaction));
    base.input("Field", in.field);
    base.input("Mine", in.mine);
    return testsupport::problemlines(base);
}

TEST(InputValidation, ASoundInputPasses)
{
    tempbase base;
    EXPECT_EQ(problemsof(inputset{}, base), std::vector<std::string>{});
}

TEST(InputValidation, RefusesValuesNoRuleIsDefinedOn)
{
    struct Case {
        const char* what;
        void (*change)(inputset&);
        std::string expected;  // after the base directory
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputset in;
        c.change(in);
        tempbase base;
        const std::vector<std::string> problems = problemsof(in, base);
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const std::string& p : problems) {
            found = found || p.rfind(base.str() + c.expected, 0) == 0;
        }
        EXPECT_TRUE(found) << problems[0];
    }
}

// The problems as runmain prints them, without the base directory in front.
std::vector<std::string> relativeproblems(const inputset& in, const tempbase& base)
{
    std::vector<std::string> lines = problemsof(in, base);
    for (std::string& line : lines) {
        if (line.rfind(base.str(), 0) == 0) {
            line.erase(0, base.str().size());
        }
    }
    return lines;
}

const std::string I = "/Inputs/Interaction.csv:";
const std::string M = "/Inputs/Mine.csv:2:";
const std::string F = "/Inputs/Field.csv:2:";
const std::string notfinite = "the number is infinite or not a number";

std::string fieldwith(const std::string& numbers)
{
    return header + "Asia,China,North,Oil,Conv,1," + numbers + "\n";
}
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
        EXPECT_EQ(relativeproblems(in, base), c.expected) << c.what;
    }
}

// The checks find these in the order: table (Mine, then Field rows), well side, mine side, run.
TEST(InputValidation, ProblemsAreSortedByFileLineAndColumn)
{
    inputset in;
    in.interaction[19] = "-1";
    in.mine = header + mineline + "\n" + "Europe,Poland,Sil/esia,Coal,Hard,2,1955,2,10,0,30,1980,0.05,5,2,5,3000\n";
    in.field = fieldwith("1950,0.5,2,nan,0.6,1.0,20,300,12,1.5,0");
    tempbase base;
    const std::vector<std::string> expected = {
        I + "20:2: value '-1': the recycling lag may not be negative (0 switches recycling off)",
        "/Inputs/Mine.csv:3:3: value 'Sil/esia': a title cell may not hold '/'",
        "/Inputs/Mine.csv:3:10: value '0': lifeearly must be above 0 (new mines of no URR never fill the deposit)",
        F + "10: value 'nan': " + notfinite,
        F + "17: value '0': totalurr must be above 0",
    };
    EXPECT_EQ(relativeproblems(in, base), expected);
}

TEST(InputValidation, SortKeepsTheOrderOfProblemsAtOnePlace)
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
    EXPECT_EQ(kept, (std::vector<std::string>{"r2.10", "r2.11", "r2.10", "r3.0", "r0.0", "r0.0", "i5"}));

    EXPECT_TRUE(problems.refused("F", row2, {9, 10}));
    EXPECT_FALSE(problems.refused("F", row2, {9, 12}));
    EXPECT_TRUE(problems.refused("F", row3, {1}));
    EXPECT_FALSE(problems.refused("G", row2, {10}));
    EXPECT_FALSE(problems.refused("F", inputrow{4, {}}, {0}));
    EXPECT_TRUE(problems.refused(tables, {5}));
    EXPECT_FALSE(problems.refused(tables, {6}));
    EXPECT_TRUE(problems.refused(tables, {6, 5}));
}

TEST(InputValidation, TheInteractionLineCountSaysHowItIsCounted)
{
    std::string twentytwo;
    for (const std::string& v : std::vector<std::string>(22, "1")) {
        twentytwo += "p," + v + "\n";
    }
    struct Case {
        std::string text;
        std::string count;
    };
    const std::vector<Case> cases = {
        {twentytwo, "23 lines (a final line end counts as an empty last line)"},
        {twentytwo.substr(0, twentytwo.size() - 1), "22 lines"},
        {"p,1\n", "2 lines (a final line end counts as an empty last line)"},
        {"p,1", "1 line"},
        {"", "1 line (an empty file reads as one empty line)"},
    };
    for (const Case& c : cases) {
        tempbase base;
        base.input("Interaction", c.text);
        base.input("Field", header + fieldline + "\n");
        std::ostringstream out;
        std::ostringstream err;
        const std::vector<inputproblem> problems = validateinputs(readinputtables(base.str(), out, err));
        ASSERT_EQ(problems.size(), 1u) << c.count;
        EXPECT_EQ(problems[0].reason, "the Interaction table has " + c.count + "; it needs 24");
    }
}

TEST(InputValidation, CellsTheReaderDoesNotUseAreNotChecked)
{
    inputset in;
    // a skipped triple, a change record with too few cells, cells after the last triple
    in.field = header + fieldline + ",NA,NA,NA,NA,2000,NA,inf,1990,1995,0.5,nan\n";
    in.mine = header + mineline + ",NA,inf,inf\n";
    tempbase base;
    EXPECT_EQ(problemsof(in, base), std::vector<std::string>{});
}

TEST(InputValidation, ReportsEveryProblem)
{
    inputset in;
    in.interaction[4] = "inf";
    in.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,inf,0.6,1.0,20,300,12,1.5,2000\n";
    in.mine = header + "Europe,Poland,Sil/esia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000\n";
    tempbase base;
    EXPECT_EQ(problemsof(in, base).size(), 3u);
}

struct runresult {
    int status;
    std::string out;
    std::string err;
};

runresult runon(const tempbase& base)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runmain({"supplysim", base.str()}, out, err);
    return {status, out.str(), err.str()};
}

bool outputsempty(const tempbase& base)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base.path() / "Outputs")) {
        if (entry.is_regular_file()) {
            return false;
        }
    }
    return true;
}

// A run refused for one problem, `problem` (after the base directory) first on standard error:
// status 1, the echo alone on standard output, nothing written.
void expectonerefusal(const tempbase& base, const runresult& r, const std::string& problem)
{
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, base.str() + "\n");
    EXPECT_EQ(r.err.rfind(base.str() + problem, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nsupplysim: run refused: 1 problem in the input\n"), std::string::npos) << r.err;
    EXPECT_TRUE(outputsempty(base));
}

TEST(RunRefusal, NoArgumentIsAUsageError)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runmain({"supplysim"}, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind("usage: supplysim BASEDIR", 0), 0u);
}

TEST(RunRefusal, ShortOrMissingInteractionTable)
{
    struct Case {
        bool present;
        int lines;
        std::string expected;
    };
    for (const Case& c : {Case{false, 0, "/Inputs/Interaction.csv: the Interaction table could not be read; it needs 24 lines"},
                          Case{true, 22, "/Inputs/Interaction.csv: the Interaction table has 23 lines (a final line end counts as an empty last line); it needs 24"}}) {
        tempbase base;
        base.makeoutputfolders();
        if (c.present) {
            std::vector<std::string> values = interactionvalues();
            values.resize(static_cast<std::size_t>(c.lines));
            base.input("Interaction", interactiontext(values));
        }
        base.input("Field", header + fieldline + "\n");
        const runresult r = runon(base);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, base.str() + "\n");
        EXPECT_NE(r.err.find(base.str() + c.expected + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("supplysim: run refused: 1 problem in the input"), std::string::npos);
        EXPECT_TRUE(outputsempty(base));
    }
}

// A title names its raw file (the title and ".csv") and, when it has six parts, the reports of
// its continent, country and mineral (the name and ".csv"); a file name has at most 255 bytes.
TEST(RunRefusal, FileNamesBeyondTheNameLimitAreRefusedBeforeTheRun)
{
    struct Case {
        const char* what;
        bool mine;             // the Mine line is changed, else the Field line
        std::size_t column;    // the title cell that is made long
        std::string cell;
        std::size_t problemcolumn;  // 0: the run goes ahead
        std::string reason;
    };
    const std::string toolong = " bytes long; a file name may have at most 255";
    const std::string raw = "the raw file name, the title (cells 1 to 6 joined by '+') and \".csv\", would be ";
    const std::vector<Case> cases = {
        {"raw file name of 255 bytes", false, 3, std::string(229, 'R'), 0, ""},
        {"raw file name of 256 bytes", false, 3, std::string(230, 'R'), 1, raw + "256" + toolong},
        {"country report of 255 bytes, raw file too long", false, 2, std::string(251, 'C'), 1, raw + "277" + toolong},
        {"country report of 256 bytes", false, 2, std::string(252, 'C'), 2,
         "the file name of the country report, the name and \".csv\", would be 256" + toolong},
        {"continent report of 256 bytes", true, 1, std::string(252, 'E'), 1,
         "the file name of the continent report, the name and \".csv\", would be 256" + toolong},
        {"mineral report of 256 bytes", true, 4, std::string(252, 'M'), 4,
         "the file name of the mineral report, the name and \".csv\", would be 256" + toolong},
        // A title of seven parts has no reports: only its raw file name counts.
        {"seven parts", true, 2, "P+" + std::string(250, 'P'), 1, raw + "283" + toolong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase base;
        std::vector<std::string> cells = splitstring(c.mine ? mineline : fieldline, ',');
        cells.at(c.column - 1) = c.cell;
        std::string line;
        for (const std::string& cell : cells) {
            line += (line.empty() ? "" : ",") + cell;
        }
        inputset in;
        (c.mine ? in.mine : in.field) = header + line + "\n";
        problemsof(in, base);  // writes the inputs
        const std::string title = titleofcells(cells);
        const runresult r = runon(base);
        if (c.problemcolumn == 0) {
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(base.read("Raw_Outputs/" + title + ".csv").substr(0, 5), "1950,");
            for (const auto& entry : std::filesystem::directory_iterator(base.path() / "Outputs" / "Raw_Outputs")) {
                EXPECT_EQ(entry.path().filename().string().rfind(".supplysim-", 0), std::string::npos);
            }
            continue;
        }
        const std::string value = c.problemcolumn == 1 && c.column != 1 ? title : c.cell;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, base.str() + "\n");
        EXPECT_EQ(r.err, base.str() + (c.mine ? "/Inputs/Mine.csv:2:" : "/Inputs/Field.csv:2:") +
                             std::to_string(c.problemcolumn) + ": value '" + value + "': " + c.reason +
                             "\nsupplysim: run refused: 1 problem in the input\n");
        EXPECT_TRUE(outputsempty(base));
    }
}

TEST(RunRefusal, RefusedInputWritesNothing)
{
    tempbase base;
    base.makeoutputfolders();
    inputset in;
    in.interaction[0] = "nan";
    problemsof(in, base);  // writes the inputs
    const runresult r = runon(base);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Interaction.csv:1:2: value 'nan'"), std::string::npos) << r.err;
    EXPECT_TRUE(outputsempty(base));
}


// A Field line of `wells` wells in `fields` fields (totalurr / maxwellurr asks for 100); with
// peakfrac 0.1 a well's curve lasts 20.35 years, with 0.0002 9676.28 years.
std::string setline(const std::string& wells, const std::string& fields, const std::string& peakfrac = "0.1")
{
    return "Asia,China,North,Oil,Conv,1,1950,0.5,2," + peakfrac + ",0.6,1.0,20," + wells + "," + fields + ",1.5,2000\n";
}

// A Mine line whose deposit may need totalurr / 36 mines.
std::string depositline(const std::string& totalurr)
{
    return "Europe,Poland,Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5," + totalurr + "\n";
}

std::string repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

TEST(RunRefusal, TheWholeRunsWellsFieldsAndMinesMustFitTheMemoryLimit)
{
    // 160 bytes a well, 1024 a field and 32 a year of its well curve, 640 a mine; 3 GiB in all.
    struct Case {
        const char* what;
        std::string field;
        std::string mine;
        std::string refusal;  // empty: accepted
    };
    const std::string tenmillion = repeated(setline("1e7", "1"), 2);
    const std::string fivemillionmines = repeated(depositline("3.6e7"), 5);
    const std::vector<Case> cases = {
        {"wells just within", tenmillion + setline("132000", "1"), "", ""},
        {"wells just over", tenmillion + setline("133000", "1"), "",
         "/Inputs/Field.csv: the field sets and deposits together may hold 20133003 wells, 3 fields and 0 mines, "
         "an estimated 3221285505 bytes; a run may take at most 3221225472 bytes (3 GiB)"},
        {"fields of long wells just within", setline("10350", "10350", "0.0002"), "", ""},
        {"fields of long wells just over", setline("10360", "10360", "0.0002"), "",
         "/Inputs/Field.csv: the field sets and deposits together may hold 20720 wells, 10360 fields and 0 mines"},
        {"mines just within", "", fivemillionmines + depositline("1188000"), ""},
        {"mines just over", "", fivemillionmines + depositline("1224000"),
         "/Inputs/Mine.csv: the field sets and deposits together may hold 0 wells, 0 fields and 5034000 mines, "
         "an estimated 3221760000 bytes"},
        {"wells and mines each within, together over", setline("1e7", "1"), repeated(depositline("3.6e7"), 3),
         "/Inputs/Mine.csv: the field sets and deposits together may hold 10000001 wells, 1 field and 3000000 "
         "mines"},
        // Its own check names the totalurr; its 5e45 wells would only swell the run's total.
        {"a set whose totalurr is refused adds nothing",
         "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,1000,1,1.5,1e47\n", "",
         "/Inputs/Field.csv:2:17: value '1e47': totalurr must fit a 32-bit float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputset in;
        in.field = header + c.field;
        in.mine = header + c.mine;
        tempbase base;
        const std::vector<std::string> problems = problemsof(in, base);
        if (c.refusal.empty()) {
            EXPECT_EQ(problems, std::vector<std::string>{});
            continue;
        }
        const runresult r = runon(base);
        expectonerefusal(base, r, c.refusal);
    }
}

TEST(RunRefusal, ARecordOverItsOwnBoundIsNotCountedAgainInTheRunsTotal)
{
    inputset in;
    in.field = header + repeated(setline("2e7", "1"), 2);
    tempbase base;
    const std::vector<std::string> problems = problemsof(in, base);
    ASSERT_EQ(problems.size(), 2u);
    for (const std::string& p : problems) {
        EXPECT_NE(p.find("more than 10000000 wells in one set"), std::string::npos) << p;
    }
}

// Tables this program will not read: too large, too many cells, not regular files. Each is
// refused by name before anything runs, and nothing is written.
TEST(RunRefusal, TablesTooLargeOrNotRegularFiles)
{
    enum class made { text, fifo, devzero };
    struct Case {
        const char* what;
        const char* stem;
        made kind;
        std::string text;     // the table's bytes, for made::text
        std::string refusal;  // after the base directory; empty: accepted
    };
    const std::string head = "header\n";  // a line, so a cell
    const std::vector<Case> cases = {
        {"Mine table at the size limit", "Mine", made::text, head + std::string(maxtablebytes - 7, 'x'), ""},
        {"Mine table a byte over the size limit", "Mine", made::text, head + std::string(maxtablebytes - 6, 'x'),
         "/Inputs/Mine.csv: the table holds 16777217 bytes; a table may hold at most 16777216 (16 MiB)"},
        {"Field line at the cell limit", "Field", made::text, head + std::string(maxtablecells - 2, ','), ""},
        {"Field line a cell over the limit", "Field", made::text, head + std::string(maxtablecells - 1, ','),
         "/Inputs/Field.csv:2: the table passes 2097152 cells at this line (a cell for every comma and every "
         "line); a table may hold at most that many"},
        // 24 lines of two cells each, then a line of commas
        {"Interaction table a cell over the limit", "Interaction", made::text,
         interactiontext(interactionvalues()) + std::string(maxtablecells - 48, ','),
         "/Inputs/Interaction.csv:25: the table passes 2097152 cells at this line"},
        {"Mine table a FIFO", "Mine", made::fifo, "",
         "/Inputs/Mine.csv: the table is a FIFO, not a regular file; it is not read"},
        {"Interaction table a FIFO", "Interaction", made::fifo, "",
         "/Inputs/Interaction.csv: the table is a FIFO, not a regular file; it is not read"},
        {"Field table a link to /dev/zero", "Field", made::devzero, "",
         "/Inputs/Field.csv: the table is a character device, not a regular file; it is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase base;
        problemsof(inputset{}, base);  // sound tables, one of which the case replaces
        const std::filesystem::path path = base.path() / "Inputs" / (std::string(c.stem) + ".csv");
        std::filesystem::remove(path);
        if (c.kind == made::text) {
            std::ofstream(path, std::ios::binary) << c.text;
        } else if (c.kind == made::fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            ASSERT_TRUE(std::filesystem::exists("/dev/zero"));
            std::filesystem::create_symlink("/dev/zero", path);
        }
        const runresult r = runon(base);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        expectonerefusal(base, r, c.refusal);
        EXPECT_EQ(r.err.find("could not be read"), std::string::npos) << r.err;
    }
}

// A table that is there but cannot be opened or read is refused by name, with the system's
// reason, before anything runs; a table that is not there reads as empty, with a warning. (The
// tests may run as root, which reads any file whatever its mode: the unreadable tables are links
// to what even root cannot read.)
TEST(RunRefusal, TablesThatAreThereButCannotBeRead)
{
    enum class made { loop, link, unreadablefile };
    struct Case {
        const char* what;
        const char* stem;
        made kind;
        std::string target;   // for made::link
        std::string refusal;  // after the base directory; empty: the table reads as missing
    };
    const std::vector<Case> cases = {
        {"Mine table a link to itself", "Mine", made::loop, "",
         "/Inputs/Mine.csv: the table cannot be opened (Too many levels of symbolic links); it is not read"},
        {"Field table a link to a write-only file", "Field", made::link, "/proc/sys/vm/drop_caches",
         "/Inputs/Field.csv: the table cannot be opened (Permission denied); it is not read"},
        {"Interaction table a file whose read fails", "Interaction", made::link, "/proc/self/mem",
         "/Inputs/Interaction.csv: the table cannot be read (Input/output error); it is not read"},
        {"Mine table without read permission", "Mine", made::unreadablefile, "",
         "/Inputs/Mine.csv: the table cannot be opened (Permission denied); it is not read"},
        {"Mine table a link to nothing", "Mine", made::link, "no-such-table.csv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == made::unreadablefile && ::geteuid() == 0) {
            continue;  // root reads it all the same
        }
        if (c.kind == made::link && c.target.front() == '/' && !std::filesystem::exists(c.target)) {
            continue;
        }
        tempbase base;
        problemsof(inputset{}, base);  // sound tables, one of which the case replaces
        const std::filesystem::path path = base.path() / "Inputs" / (std::string(c.stem) + ".csv");
        if (c.kind == made::unreadablefile) {
            std::filesystem::permissions(path, std::filesystem::perms::none);
        } else {
            std::filesystem::remove(path);
            std::filesystem::create_symlink(c.kind == made::loop ? path : std::filesystem::path(c.target), path);
        }
        const runresult r = runon(base);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "supplysim: warning: " + base.str() + "/Inputs/Mine.csv could not be read; the run has "
                                                                   "no deposits\n");
            EXPECT_FALSE(outputsempty(base));
            continue;
        }
        expectonerefusal(base, r, c.refusal);
        EXPECT_EQ(r.err, base.str() + c.refusal + "\nsupplysim: run refused: 1 problem in the input\n");
    }
}

// A table with old Mac line ends (carriage returns, no line feeds) would read as its first line
// alone: it is refused by name with the likely cause. Only a carriage return with more text after
// it on the first line counts; Windows line ends and a lone carriage return at the end read as
// before.
TEST(RunRefusal, TablesWithOldMacLineEnds)
{
    const auto mac = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', '\r');
        return text;
    };
    const auto windows = [](const std::string& text) {
        std::string crlf;
        for (const char c : text) {
            crlf += c == '\n' ? "\r\n" : std::string(1, c);
        }
        return crlf;
    };
    const std::string cause =
        ": the table has old Mac line ends (carriage returns without line feeds): its first line holds a carriage "
        "return followed by more text, and the whole table would read as that one line; save it with line feeds (or "
        "carriage return and line feed) as line ends";
    struct Case {
        const char* what;
        const char* stem;
        std::string text;
        std::string refusal;  // after the base directory; empty: the input runs
    };
    const std::vector<Case> cases = {
        {"Mine table, carriage returns only", "Mine", mac(header + mineline + "\n"), "/Inputs/Mine.csv" + cause},
        {"Field table, carriage returns and one final line feed", "Field", mac(header + fieldline) + "\n",
         "/Inputs/Field.csv" + cause},
        {"Interaction table, carriage returns only", "Interaction", mac(interactiontext(interactionvalues())),
         "/Inputs/Interaction.csv" + cause},
        {"Field table, Windows line ends", "Field", windows(header + fieldline + "\n"), ""},
        {"Mine table, a header alone ending in a carriage return", "Mine", mac(header), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase base;
        problemsof(inputset{}, base);
        base.input(c.stem, c.text);
        const runresult r = runon(base);
        EXPECT_EQ(r.out.rfind(base.str() + "\n", 0), 0u);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_FALSE(outputsempty(base));
            continue;
        }
        expectonerefusal(base, r, c.refusal);
        EXPECT_EQ(r.err, base.str() + c.refusal + "\nsupplysim: run refused: 1 problem in the input\n");
    }
}

}  // namespace
}  // namespace supplysim
