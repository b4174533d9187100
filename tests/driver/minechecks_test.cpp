/*
 * Tests the per-deposit checks that checkmineinputs runs before a run, each refusing a value the
 * deposit step cannot compute with: fractional years, sizes and lives that are not positive,
 * overlong lives, growth coefficients too near 0 and totalurr values no float can hold. Each case
 * parses an interaction table with its year offset, at most one Mine record and at most one Field
 * record. It then compares the formatted problems with the expected lines in order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/inputs.h"
#include "driver/minechecks.h"
#include "driver/validation.h"
#include "support/interactiontable.h"
#include "support/problemlines.h"

namespace supplysim {
namespace {

using testsupport::totalurrfloat;

// Cells 7 to 17: startyear, peakearly, peaklate, lifeearly, lifelate, peakmidyear, peaksteep,
// growthcoef, rampyears, upgradeyears, totalurr.
std::string mineline(const std::string& numbers)
{
    // The first six cells are fixed, so the numbers start at cell 7, and a problem's cell index is
    // 6 plus the number's position.
    return "Asia,China,North,Copper,Ore,1," + numbers;
}
// A deposit that no check refuses; each case below changes one of its numbers.
const std::string soundmine = "2000,5,20,30,10,1989,0.05,5,2,1,5000";
// A Field record with a whole start year, 1950, which passes beside a deposit.
const std::string soundfield = "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";

struct minecase {
    const char* what;
    std::string yearoffset = "0";
    // The defaults give a sound deposit, no field and a year offset of 0.
    std::string mine = mineline(soundmine);  // empty: no Mine record
    std::string field;                      // empty: no Field record
    std::vector<std::string> problems;
};

std::vector<std::string> mineproblems(const minecase& c)
{
    inputtables tables;
    tables.interactionpath = "I";
    tables.minepath = "M";
    tables.fieldpath = "F";
    const std::string interaction = testsupport::interactiontext(testsupport::interactionvalues(
        "1", {{interactionline::finalfrac, "0.1"}, {interactionline::yearoffset, c.yearoffset}}));
    std::ostringstream out;
    parseinteraction(tables, splittextlines(interaction), out);
    // An empty record string leaves only the header, so that table has no records.
    parsemine(tables, splittextlines("header\n" + c.mine), out, out);
    parsefield(tables, splittextlines("header\n" + c.field), out, out);
    problemlist problems;
    checkmineinputs(tables, problems);
    return testsupport::formatted(problems);
}

TEST(MineInputChecks, RefusesWhatTheDepositStepHasNoOutcomeFor)
{
    const std::string fraction = "a deposit's year index would carry a fraction)";
    // The offset is named at the interaction table's row 2, cell 2.
    const std::string offset = "I:2:2: value '0.5': the year offset must be a whole number in a run with deposits (" +
                               fraction;
    // peakearly, peaklate, lifeearly, lifelate and rampyears refuse 0, negatives and NA alike.
    const std::string nourr = " must be above 0 (new mines of no URR never fill the deposit)";
    // Lives of exactly 10000 pass, while 10000.5 and 1e5 are refused.
    const std::string longlife = " may not exceed 10000 years (a mine's production is booked over its whole life)";
    // In double, exp(-1e-17) rounds to exactly 1, so exp(-growthcoef) - 1 is 0 and the value is
    // refused; exp(-1e-15) stays below 1 and passes. Negative coefficients are not refused.
    const std::string growth = "growthcoef may not be 0 or so near 0 that exp(-growthcoef) is 1 (the reserve-growth "
                               "level divides by exp(-growthcoef) - 1)";
    // A fractional year offset or start year is refused only in a run with a deposit; the same 0.5
    // offset passes beside a field alone. totalurr values of 9e38 and inf are refused, while
    // 3.4028234e38 passes. Values of 1e-200 give a first new mine a URR of 0, reported at cell 8.
    // A change record adds cells 18 to 21; only a growthcoef of 0 in cell 20 is refused, not NA.
    const std::vector<minecase> cases = {
        {"a sound deposit", "0", mineline(soundmine), soundfield, {}},
        {"year offset 10", "10", mineline(soundmine), "", {}},
        {"year offset 0.5", "0.5", mineline(soundmine), "", {offset}},
        {"year offset 0.5 without deposits", "0.5", "", soundfield, {}},
        {"fractional deposit start", "0", mineline("2000.5,5,20,30,10,1989,0.05,5,2,1,5000"), "",
         {"M:2:7: value '2000.5': the start year must be a whole number in a run with deposits (" + fraction}},
        {"fractional field start beside a deposit", "0", mineline(soundmine),
         "Asia,China,North,Oil,Conv,1,1950.25,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000",
         {"F:2:7: value '1950.25': the start year must be a whole number in a run with deposits (" + fraction}},
        {"peakearly 0", "0", mineline("2000,0,20,30,10,1989,0.05,5,2,1,5000"), "",
         {"M:2:8: value '0': peakearly" + nourr}},
        {"peaklate negative", "0", mineline("2000,5,-20,30,10,1989,0.05,5,2,1,5000"), "",
         {"M:2:9: value '-20': peaklate" + nourr}},
        {"lifeearly NA", "0", mineline("2000,5,20,NA,10,1989,0.05,5,2,1,5000"), "",
         {"M:2:10: value 'NA': lifeearly" + nourr}},
        {"lifelate 0", "0", mineline("2000,5,20,30,0,1989,0.05,5,2,1,5000"), "",
         {"M:2:11: value '0': lifelate" + nourr}},
        {"rampyears 0", "0", mineline("2000,5,20,30,10,1989,0.05,5,0,1,5000"), "",
         {"M:2:15: value '0': rampyears" + nourr}},
        {"lives of exactly 10000 years", "0", mineline("2000,5,20,10000,10000,1989,0.05,5,2,1,5000"), "", {}},
        {"lifeearly above 10000", "0", mineline("2000,5,20,10000.5,10,1989,0.05,5,2,1,5000"), "",
         {"M:2:10: value '10000.5': lifeearly" + longlife}},
        {"lifelate above 10000", "0", mineline("2000,5,20,30,1e5,1989,0.05,5,2,1,5000"), "",
         {"M:2:11: value '1e5': lifelate" + longlife}},
        {"growthcoef 0", "0", mineline("2000,5,20,30,10,1989,0.05,0,2,1,5000"), "",
         {"M:2:14: value '0': " + growth}},
        {"growthcoef 1e-17", "0", mineline("2000,5,20,30,10,1989,0.05,1e-17,2,1,5000"), "",
         {"M:2:14: value '1e-17': " + growth}},
        {"growthcoef 1e-15", "0", mineline("2000,5,20,30,10,1989,0.05,1e-15,2,1,5000"), "", {}},
        {"growthcoef negative", "0", mineline("2000,5,20,30,10,1989,0.05,-3,2,1,5000"), "", {}},
        {"totalurr 0", "0", mineline("2000,5,20,30,10,1989,0.05,5,2,1,0"), "",
         {"M:2:17: value '0': totalurr must be above 0"}},
        // Its raw summary URR would be the float infinity.
        {"totalurr 9e38", "0", mineline("2000,5,20,30,10,1989,0.05,5,2,1,9e38"), "",
         {"M:2:17: value '9e38': " + std::string(totalurrfloat)}},
        {"totalurr inf", "0", mineline("2000,5,20,30,10,1989,0.05,5,2,1,inf"), "",
         {"M:2:17: value 'inf': " + std::string(totalurrfloat)}},
        {"totalurr at the largest float", "0", mineline("2000,5,20,30,10,1989,0.05,5,2,1,3.4028234e38"), "", {}},
        {"a first mine that underflows to no URR", "0", mineline("2000,1e-200,1e-200,1e-200,1e-200,1989,0.05,5,1e-200,1,5000"),
         "", {"M:2:8: value '1e-200': the first new mine's URR (0) must be above 0"}},
        {"a change record's growthcoef 0", "0", mineline(soundmine + ",NA,2010,0,NA"), "",
         {"M:2:20: value '0': a change record's growthcoef may not be 0 (the change rescales the cumulative "
          "production by old / new growthcoef)"}},
        {"a change record without a growthcoef of its own", "0", mineline(soundmine + ",NA,2010,NA,NA"), "", {}},
    };
    // Every case runs even after one fails, and c.what names the failing case.
    for (const minecase& c : cases) {
        EXPECT_EQ(mineproblems(c), c.problems) << c.what;
    }
}

}  // namespace
}  // namespace supplysim
