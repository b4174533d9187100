/*
 * Checks the checks on input tables, mostly through tableproblems. tableproblems writes an
 * inputset into a fresh temporary base, runs checktableinputs on it and strips the base directory
 * from each problem. Records are built from the shared sound header and sound lines by swapping
 * one cell. One test runs the whole validateinputs instead, to read the wording given for an
 * Interaction table of the wrong length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/inputs.h"
#include "driver/outputshape.h"
#include "driver/tablechecks.h"
#include "driver/validation.h"
#include "support/problemlines.h"
#include "support/soundbase.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::inputset;
using testsupport::problemsof;
using testsupport::tempbase;

const std::string& header = testsupport::soundheader;
const std::string& fieldline = testsupport::soundfieldline;
const std::string& mineline = testsupport::soundmineline;

// The table checks alone on the tables of `in`, each problem without the base directory.
std::vector<std::string> tableproblems(const inputset& in)
{
    tempbase base;
    testsupport::writeinputs(in, base);
    return testsupport::withoutbase(testsupport::problemlines(base, checktableinputs), base);
}

// The start years of all records, of both tables, may span 10000 years; the latest is blamed.
TEST(TableChecks, TheStartYearSpanOnBothSidesOfItsBound)
{
    ASSERT_EQ(longeststartyearspan, 10000.0);
    struct Case {
        std::string fieldstart;
        std::string minestart;
        std::vector<std::string> problems;
    };
    const std::string field = "Asia,China,North,Oil,Conv,1,";
    const std::string mine = "Europe,Poland,Silesia,Coal,Hard,2,";
    // A span of exactly 10000 years passes, as in 1950 to 11950 or 1951 to 11951. The span 1950 to
    // 11950.5 fails on the mine record and 1951 to 11952 fails on the field record: each time the
    // later start is blamed.
    for (const Case& c : {Case{"1950", "11949", {}}, Case{"1950", "11950", {}},
                          Case{"1950", "11950.5",
                               {"/Inputs/Mine.csv:2:7: value '11950.5': the start years span more than 10000 years "
                                "(the earliest is at "}},
                          Case{"11951", "1951", {}},
                          Case{"11952", "1951",
                               {"/Inputs/Field.csv:2:7: value '11952': the start years span more than 10000 years "
                                "(the earliest is at "}}}) {
        SCOPED_TRACE(c.fieldstart + " and " + c.minestart);
        inputset in;
        in.field = header + field + c.fieldstart + fieldline.substr(fieldline.find(",1950,") + 5) + "\n";
        in.mine = header + mine + c.minestart + mineline.substr(mineline.find(",1955,") + 5) + "\n";
        std::vector<std::string> problems = tableproblems(in);
        for (std::string& p : problems) {
            // "(the earliest is at " is 20 characters, so each problem is cut just after it and
            // the rest of the message is not compared.
            p = p.substr(0, p.find("(the earliest is at ") + 20);
        }
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(TableChecks, TheInteractionLineCountSaysHowItIsCounted)
{
    std::string twentytwo;
    for (const std::string& v : std::vector<std::string>(22, "1")) {
        twentytwo += "p," + v + "\n";
    }
    struct Case {
        std::string text;
        std::string count;
    };
    // A final line end counts as an extra empty line, so 22 lines each ended by a line feed count
    // as 23. An empty file counts as 1 line.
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
        // The Field table holds a sound record, so the Interaction line count is the one problem
        // expected.
        base.input("Field", header + fieldline + "\n");
        const std::vector<inputproblem> problems = validateinputs(testsupport::readtables(base), outputshapeof, runlimits{});
        ASSERT_EQ(problems.size(), 1u) << c.count;
        EXPECT_EQ(problems[0].reason, "the Interaction table has " + c.count + "; it needs 24");
    }
}


TEST(TableChecks, CellsTheReaderDoesNotUseAreNotChecked)
{
    inputset in;
    // a skipped triple, a change record with too few cells, cells after the last triple
    in.field = header + fieldline + ",NA,NA,NA,NA,2000,NA,inf,1990,1995,0.5,nan\n";
    in.mine = header + mineline + ",NA,inf,inf\n";
    tempbase base;
    EXPECT_EQ(problemsof(in, base), std::vector<std::string>{});
}


}  // namespace
}  // namespace supplysim
