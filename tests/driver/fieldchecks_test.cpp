/*
 * Tests checkfieldinputs on one-line Field tables. Each case writes Interaction, Mine and Field
 * tables into a fresh temporary base, runs the check through problemlines, and compares the
 * problem lines to the expected ones after the base directory is stripped. A case's Interaction
 * table sets only finalfrac and yearoffset, and its Mine table is a header alone. Many cases come
 * in pairs on either side of a boundary, so a refused value sits next to an accepted one. The
 * second test shows that a line with many bad cells, and the lines after it, are all reported.
 */
#include <gtest/gtest.h>

#include "driver/fieldchecks.h"
#include "driver/inputs.h"
#include "driver/validation.h"
#include "support/interactiontable.h"
#include "support/problemlines.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::totalurrfloat;

using testsupport::interactiontext;
using testsupport::interactionvalues;
using testsupport::tempbase;

// Cells 7 to 17: startyear, drilledfrac, rampyears, peakfrac, declinefrac, wellcurveexp,
// maxwellurr, numberwells, numberfields, fieldsizeshape, totalurr.
std::string fieldline(const std::string& numbers)
{
    // The six title cells are fixed, so a value's column in the expected text is its 1-based
    // position in numbers plus 6: drilledfrac, the second number, is cell 8.
    return "Asia,China,North,Oil,Conv,1," + numbers;
}
// A set every check accepts (drilledfrac 0.5, numberfields 12, fieldsizeshape 1.5, totalurr 2000).
// Most cases below change one of its cells.
const std::string sound = "1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";

// One case: the two Interaction values, the Field line and the problem lines expected. The
// defaults describe the sound set.
struct wellcase {
    const char* what;
    std::string finalfrac = "0.1";
    std::string yearoffset = "0";
    std::string field = fieldline(sound);  // empty: no Field record
    std::vector<std::string> problems;     // after the base directory
};

// Writes the three tables for one case into base. Returns checkfieldinputs' problem lines with the
// base directory removed, so each expectation starts at /Inputs/.
std::vector<std::string> wellproblems(const wellcase& c, const tempbase& base)
{
    const std::vector<std::string> interaction = interactionvalues(
        "1", {{interactionline::finalfrac, c.finalfrac}, {interactionline::yearoffset, c.yearoffset}});
    base.input("Interaction", interactiontext(interaction));
    base.input("Mine", "header\n");
    // An empty field leaves only the header. The "without field sets" cases use this to show that
    // finalfrac and the year offset are refused only when a Field record exists.
    base.input("Field", "header\n" + c.field + (c.field.empty() ? "" : "\n"));
    return testsupport::withoutbase(testsupport::problemlines(base, checkfieldinputs), base);
}

// Problems on the first data line of Field.csv; the column number and the value follow.
const std::string F = "/Inputs/Field.csv:2:";
// Shared by the three fieldsizeshape refusals: 0, 1e-17 (too near 0) and -1000 (where exp(1000)
// overflows).
const std::string sizeshape = "fieldsizeshape may not be 0 (the field-size curve divides by 1 - exp(-fieldsizeshape), which must be a number other than 0)";
const std::string I = "/Inputs/Interaction.csv:";

TEST(FieldInputChecks, RefusesWhatTheWellModelHasNoOutcomeFor)
{
    const std::string finalfracrange = "finalfrac must lie strictly between 0 and 1 in a run with field sets";
    const std::string offset =
        "the year offset must truncate to 0 in a run with field sets (their fields would start before their first "
        "year)";
    // The year offset is judged after truncation toward 0, so 0.9 and -0.9 pass while 1 and -1.5
    // are refused. totalurr 9e38 lies beyond the largest float and is refused; 3.4028234e38 is
    // accepted. In the change cases the suffix fills cell 18 (cap) with NA, cell 19 with the year
    // 2000, cell 20 with the changed drilledfrac and cell 21 with NA. So a changed drilledfrac of
    // 0 is reported at column 20, and NA there keeps the set's own value.
    const std::vector<wellcase> cases = {
        {"a sound set", "0.1", "0", fieldline(sound), {}},
        {"finalfrac 0", "0", "0", fieldline(sound), {I + "1:2: value '0': " + finalfracrange}},
        {"finalfrac 1", "1", "0", fieldline(sound), {I + "1:2: value '1': " + finalfracrange}},
        {"finalfrac 0 without field sets", "0", "0", "", {}},
        {"year offset 0.9", "0.1", "0.9", fieldline(sound), {}},
        {"year offset -0.9", "0.1", "-0.9", fieldline(sound), {}},
        {"year offset 1", "0.1", "1", fieldline(sound), {I + "2:2: value '1': " + offset}},
        {"year offset -1.5", "0.1", "-1.5", fieldline(sound), {I + "2:2: value '-1.5': " + offset}},
        {"year offset 5 without field sets", "0.1", "5", "", {}},
        {"drilledfrac 0", "0.1", "0", fieldline("1950,0,2,0.1,0.6,1.0,20,300,12,1.5,2000"),
         {F + "8: value '0': drilledfrac must be above 0"}},
        {"rampyears negative", "0.1", "0", fieldline("1950,0.5,-1,0.1,0.6,1.0,20,300,12,1.5,2000"),
         {F + "9: value '-1': rampyears may not be negative"}},
        {"rampyears 0", "0.1", "0", fieldline("1950,0.5,0,0.1,0.6,1.0,20,300,12,1.5,2000"), {}},
        {"peakfrac NA", "0.1", "0", fieldline("1950,0.5,2,NA,0.6,1.0,20,300,12,1.5,2000"),
         {F + "10: value 'NA': peakfrac must be above 0"}},
        {"declinefrac 0", "0.1", "0", fieldline("1950,0.5,2,0.1,0,1.0,20,300,12,1.5,2000"),
         {F + "11: value '0': declinefrac must be above 0 and at most 1"}},
        {"declinefrac above 1", "0.1", "0", fieldline("1950,0.5,2,0.1,1.2,1.0,20,300,12,1.5,2000"),
         {F + "11: value '1.2': declinefrac must be above 0 and at most 1"}},
        {"declinefrac 1", "0.1", "0", fieldline("1950,0.5,2,0.1,1,1.0,20,300,12,1.5,2000"), {}},
        {"maxwellurr 0", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,0,300,12,1.5,2000"),
         {F + "13: value '0': maxwellurr must be above 0"}},
        {"numberfields negative", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,-2,1.5,2000"),
         {F + "15: value '-2': numberfields must be above 0"}},
        // pow(m / maximwells, -1) falls: later wells get negative URRs and the set negative years.
        {"wellcurveexp negative", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,-1,20,300,12,1.5,2000"),
         {F + "12: value '-1': wellcurveexp may not be negative (later wells would get negative URRs)"}},
        {"wellcurveexp 0", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,0,20,300,12,1.5,2000"), {}},
        // Field 1 is always created: with 0.5 fields it would get more than totalurr.
        {"numberfields 0.5", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,0.5,1.5,2000"),
         {F + "15: value '0.5': numberfields must be at least 1 (the first year creates field 1, which would "
              "get more than totalurr)"}},
        {"numberfields 1", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,1,1.5,2000"), {}},
        {"fieldsizeshape 0", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,0,2000"),
         {F + "16: value '0': " + sizeshape}},
        {"fieldsizeshape too near 0", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,1e-17,2000"),
         {F + "16: value '1e-17': " + sizeshape}},
        {"fieldsizeshape whose curve overflows", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,-1000,2000"),
         {F + "16: value '-1000': " + sizeshape}},
        {"fieldsizeshape negative", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,-1,2000"), {}},
        // 1 - exp(-50 * 0.81) rounds to 1: field 10 gets nothing.
        {"fieldsizeshape 50 for 10 fields", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,10,50,2000"),
         {F + "16: value '50': the field-size curve gives field 10 a URR of 0, not above 0 (fieldsizeshape too "
              "close to 0 or too steep for numberfields)"}},
        {"fieldsizeshape 20 for 10 fields", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,10,20,2000"), {}},
        {"fieldsizeshape 50 for 2.5 fields", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,2.5,50,2000"),
         {}},
        {"totalurr 0", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,0"),
         {F + "17: value '0': totalurr must be above 0"}},
        {"totalurr 9e38", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,9e38"),
         {F + "17: value '9e38': " + std::string(totalurrfloat)}},
        {"totalurr at the largest float", "0.1", "0", fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,3.4028234e38"),
         {}},
        {"changed drilledfrac 0", "0.1", "0", fieldline(sound + ",NA,2000,0,NA"),
         {F + "20: value '0': the changed drilledfrac must be above 0"}},
        {"change keeping drilledfrac", "0.1", "0", fieldline(sound + ",NA,2000,NA,NA"), {}},
        // A curve lasts ramp + plateau + decline = r + ((1 - declinefrac) / peakfrac - r / 2) +
        // (-ln(finalfrac) declinefrac / ((1 - finalfrac) peakfrac)): with finalfrac 0.1 and declinefrac
        // 0.6, 2 + (0.4e12 - 1) + 1.53506e12 here, 1936.06 years at peakfrac 0.001, and
        // 20001 - 9996.5 + 15.35 for the long ramp.
        {"curve of 1e12 years", "0.1", "0", fieldline("1950,0.5,2,1e-12,0.6,1.0,20,300,12,1.5,2000"),
         {F + "10: value '1e-12': a well's curve would last 1.93506e+12 years (ramp, plateau and decline), more "
              "than 10000"}},
        {"curve of about 1900 years", "0.1", "0", fieldline("1950,0.5,2,0.001,0.6,1.0,20,300,12,1.5,2000"), {}},
        {"long ramp", "0.1", "0", fieldline("1950,0.5,20001,0.1,0.6,1.0,20,300,12,1.5,2000"),
         {F + "10: value '0.1': a well's curve would last 10019.9 years (ramp, plateau and decline), more than "
              "10000"}},
    };
    // A fresh base for each case, so no table from an earlier case can be read by a later one.
    for (const wellcase& c : cases) {
        tempbase base;
        // c.what names the failing case in the test output.
        EXPECT_EQ(wellproblems(c, base), c.problems) << c.what;
    }
}

TEST(FieldInputChecks, ReportsEveryProblemOfEveryLine)
{
    // finalfrac 1.5 and yearoffset 2 give the two Interaction problems. The first Field line
    // refuses eight cells: drilledfrac, rampyears, peakfrac, declinefrac, maxwellurr,
    // numberfields, fieldsizeshape and totalurr. wellcurveexp 1.0 and numberwells 300 pass.
    wellcase c{"two bad lines", "1.5", "2", fieldline("1950,0,-1,0,0,1.0,0,300,0,0,0"), {}};
    c.field += "\n" + fieldline(sound) + "\n" + fieldline("1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,-5");
    tempbase base;
    const std::vector<std::string> problems = wellproblems(c, base);
    // The count shows the check does not stop at a line's first bad cell, nor at the first bad
    // line.
    ASSERT_EQ(problems.size(), 11u);  // 2 Interaction lines, 8 on line 2, 1 on line 4
    EXPECT_EQ(problems.back(), "/Inputs/Field.csv:4:17: value '-5': totalurr must be above 0");
}

}  // namespace
}  // namespace supplysim
