/*
 * Tests the memory checks on parsed input tables. Each field set and deposit is held to its own
 * bounds on wells, fields and mines, and the run as a whole is held to a byte estimate against a
 * memory limit. Helpers build Field and Mine lines and parse them, together with an interaction
 * table, into inputtables whose paths are the single letters I, M and F. The problems
 * checkmemoryinputs finds are then formatted as text led by the table path and, for a single
 * record, its row and cell.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/columns.h"
#include "driver/inputs.h"
#include "driver/memorychecks.h"
#include "driver/outputshape.h"
#include "driver/validation.h"
#include "runs/runlimits.h"
#include "support/interactiontable.h"
#include "support/problemlines.h"

namespace supplysim {
namespace {

// A Field line of `wells` wells in `fields` fields, maxwellurr `maxwellurr` and totalurr
// `totalurr`; its well curve lasts 20.35 years.
std::string setline(const std::string& wells, const std::string& fields, const std::string& maxwellurr = "20",
                    const std::string& totalurr = "2000")
{
    // Cell 13 is maxwellurr, 14 the well count, 15 the field count and 17 totalurr, which are the
    // cells the expected problems point at.
    return "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0," + maxwellurr + "," + wells + "," + fields +
           ",1.5," + totalurr;
}

// A Mine line whose smallest new mine has a URR of 36: it may need totalurr / 36 mines.
std::string depositline(const std::string& totalurr)
{
    // totalurr is cell 17; with a smallest new mine of 36, a totalurr of 36000000 gives exactly
    // 1,000,000 mines.
    return "Europe,Poland,Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5," + totalurr;
}

std::string table(const std::vector<std::string>& lines)
{
    // The header row puts the first record at row 2, as the expected problem locations assume.
    std::string text = "header\n";
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

inputtables memorytables(const std::vector<std::string>& fieldlines, const std::vector<std::string>& minelines)
{
    inputtables tables;
    // Single-letter paths keep the expected problem text short, so a problem reads 'F:2:14: ...'.
    tables.interactionpath = "I";
    tables.minepath = "M";
    tables.fieldpath = "F";
    std::ostringstream out;
    // The interaction table is parsed first, with finalfrac set to 0.1; all parse messages go to a
    // stream that is never read.
    parseinteraction(tables,
                     splittextlines(testsupport::interactiontext(
                         testsupport::interactionvalues("1", {{interactionline::finalfrac, "0.1"}}))),
                     out);
    parsefield(tables, splittextlines(table(fieldlines)), out, out);
    parsemine(tables, splittextlines(table(minelines)), out, out);
    return tables;
}

std::vector<std::string> memoryproblems(const inputtables& tables)
{
    problemlist problems;
    // Checks against the default run memory limit, the 3 GiB asserted in the run-total test.
    checkmemoryinputs(tables, runlimits{}.memorylimit, problems);
    return testsupport::formatted(problems);
}

std::vector<std::string> repeated(const std::string& line, int times)
{
    return std::vector<std::string>(static_cast<std::size_t>(times), line);
}

TEST(MemoryChecks, TheSmallestNewMineOfTheTestDepositIs36)
{
    const inputtables tables = memorytables({}, {depositline("3000")});
    ASSERT_EQ(tables.deposits.size(), 1u);
    EXPECT_EQ(smallestnewmineurr(tables.deposits[0]), 36.0);
}

// Each bound of one record, just below, at and just above it.
TEST(MemoryChecks, EachRecordsBoundOnBothSides)
{
    struct Case {
        const char* what;
        std::string field;  // empty: none
        std::string mine;   // empty: none
        std::vector<std::string> problems;
    };
    const std::string wells = "wells in one set";
    // Each bound is probed at one below, at, and one above it: 199999980 / 20 = 9999999 wells and
    // 200000020 / 20 = 10000001; 35999964 / 36 = 999999 mines and 36000036 / 36 = 1000001. A count
    // at the bound passes, and only the one above it is named, at the cell that carries it.
    const std::vector<Case> cases = {
        {"numberwells below the bound", setline("9999999", "1"), "", {}},
        {"numberwells at the bound", setline("10000000", "1"), "", {}},
        {"numberwells above the bound", setline("10000001", "1"), "",
         {"F:2:14: value '10000001': more than 10000000 " + wells}},
        {"totalurr / maxwellurr below the bound", setline("300", "1", "20", "199999980"), "", {}},
        {"totalurr / maxwellurr at the bound", setline("300", "1", "20", "200000000"), "", {}},
        {"totalurr / maxwellurr above the bound", setline("300", "1", "20", "200000020"), "",
         {"F:2:13: value '20': totalurr / maxwellurr asks for more than 10000000 " + wells}},
        {"numberfields below the bound", setline("300", "99999"), "", {}},
        {"numberfields at the bound", setline("300", "100000"), "", {}},
        {"numberfields above the bound", setline("300", "100001"), "",
         {"F:2:15: value '100001': more than 100000 fields in one set"}},
        {"mines below the bound", "", depositline("35999964"), {}},
        {"mines at the bound", "", depositline("36000000"), {}},
        {"mines above the bound", "", depositline("36000036"),
         {"M:2:17: value '36000036': the deposit could need more than 1000000 mines (totalurr over the smallest "
          "new-mine URR)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty field or mine string gives no record of that kind, so each case checks one
        // record on its own.
        const inputtables tables = memorytables(c.field.empty() ? std::vector<std::string>{}
                                                                : std::vector<std::string>{c.field},
                                                c.mine.empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.mine});
        EXPECT_EQ(memoryproblems(tables), c.problems);
    }
}

// The run's total against its limit of 3 GiB, 640 bytes a mine: 5,033,164 mines take
// 3,221,224,960 bytes, one more 3,221,225,600, past the 3,221,225,472 of the limit. (No whole
// count of wells and mines makes the limit to the byte.)
TEST(MemoryChecks, TheRunsTotalOnBothSidesOfItsLimit)
{
    ASSERT_EQ(runmemorylimit, 3221225472.0);
    ASSERT_EQ(bytespermine, 640.0);
    std::vector<std::string> mines = repeated(depositline("36000000"), 5);  // 5,000,000 mines
    mines.push_back(depositline("1193904"));                               // 33,164 more
    EXPECT_EQ(memoryproblems(memorytables({}, mines)), std::vector<std::string>{});
    // 1193940 / 36 = 33,165 mines, the one extra mine that puts the estimate 128 bytes past the
    // limit.
    mines.back() = depositline("1193940");  // 33,165
    EXPECT_EQ(memoryproblems(memorytables({}, mines)),
              std::vector<std::string>{
                  "M: the field sets and deposits together may hold 0 wells, 0 fields and 5033165 mines, an estimated "
                  "3221225600 bytes; a run may take at most 3221225472 bytes (3 GiB), taking 160 bytes a well, 1024 a "
                  "field and 8 a year of its profile (4 times its well curve), 640 a mine"});
}

// A run given a memory limit of its own is checked against it: the input checks refuse by it.
TEST(MemoryChecks, TheRunsTotalAgainstTheLimitTheRunIsGiven)
{
    const inputtables tables = memorytables({}, {depositline("36000")});  // 1,000 mines, 640,000 bytes
    // Runs the full input validation under the given memory limit and keeps only lines starting
    // 'M: ', the run-total problems reported at the Mine table, so problems from other checks do
    // not matter here.
    const auto memoryproblemsat = [&tables](long long limit) {
        runlimits limits;
        limits.memorylimit = limit;
        std::vector<std::string> found;
        for (const std::string& line : testsupport::formatted(validateinputs(tables, outputshapeof, limits))) {
            if (line.rfind("M: ", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    };
    // 1000 mines at 640 bytes is 640000 bytes: a limit equal to the estimate passes, and one byte
    // less refuses it.
    EXPECT_EQ(memoryproblemsat(640000), std::vector<std::string>{});
    EXPECT_EQ(memoryproblemsat(639999),
              std::vector<std::string>{
                  "M: the field sets and deposits together may hold 0 wells, 0 fields and 1000 mines, an estimated "
                  "640000 bytes; a run may take at most 639999 bytes, taking 160 bytes a well, 1024 a field and 8 a "
                  "year of its profile (4 times its well curve), 640 a mine"});
}

// The total is named in the table that holds the larger part of it.
TEST(MemoryChecks, TheRunsTotalIsNamedInTheTableOfItsLargerPart)
{
    struct Case {
        int sets;   // of 10,000,000 wells each
        std::string deposittotalurr;
        int deposits;
        std::string named;
    };
    // First case: 2 sets give 20000002 wells, about 3.2e9 bytes at 160 each, while 1200000 / 36 =
    // 33333 mines take about 21 million bytes, so Field is named. Second case: 10000001 wells take
    // about 1.6e9 bytes against 3.2e9 for 5000000 mines, so Mine is named.
    for (const Case& c : {Case{2, "1200000", 1, "F: the field sets and deposits together may hold 20000002 wells, 2 "
                                               "fields and 33333 mines"},
                          Case{1, "36000000", 5, "M: the field sets and deposits together may hold 10000001 wells, 1 "
                                                 "field and 5000000 mines"}}) {
        const std::vector<std::string> problems = memoryproblems(
            memorytables(repeated(setline("10000000", "1"), c.sets), repeated(depositline(c.deposittotalurr), c.deposits)));
        ASSERT_EQ(problems.size(), 1u);
        // rfind at 0 checks only that the problem starts with the expected text; the byte counts
        // after it are not compared.
        EXPECT_EQ(problems[0].rfind(c.named, 0), 0u) << problems[0];
    }
}

TEST(MemoryChecks, ARecordOverItsOwnBoundIsNotCountedAgainInTheRunsTotal)
{
    // Each '2e7' row exceeds the per-set bound and is named; the two refused sets add nothing to
    // the run total, so no total line follows for their 40 million wells.
    const std::vector<std::string> problems = memoryproblems(memorytables(repeated(setline("2e7", "1"), 2), {}));
    EXPECT_EQ(problems, (std::vector<std::string>{"F:2:14: value '2e7': more than 10000000 wells in one set",
                                                  "F:3:14: value '2e7': more than 10000000 wells in one set"}));
}

// A set whose counts another check has refused is named there; it adds nothing to the total.
TEST(MemoryChecks, ARefusedCountAddsNothingToTheRunsTotal)
{
    const inputtables tables = memorytables(repeated(setline("10000000", "1"), 3), {});
    problemlist problems;
    // Three sets at the per-set bound each pass on their own, but 30,000,003 wells at 160 bytes
    // come to about 4.8e9 bytes; this count uses its own problem list.
    EXPECT_EQ(memoryproblems(tables).size(), 1u);  // 30,000,003 wells are too many
    // A problem already on the first set's numberwells cell marks that set as refused before the
    // check runs.
    problems.push_back(cellproblem(tables.fieldpath, tables.fieldsetrows.at(0), fieldcolumn::numberwells, "refused"));
    // checkmemoryinputs appends to the list it is given; without the refused set, 20,000,002 wells
    // come to about 3.2e9 bytes, under 3,221,225,472.
    checkmemoryinputs(tables, runlimits{}.memorylimit, problems);
    EXPECT_EQ(problems.size(), 1u);  // two sets' 20,000,002 wells fit
}

}  // namespace
}  // namespace supplysim
