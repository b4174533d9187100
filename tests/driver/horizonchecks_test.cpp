// The checks of the run's horizon, each on both sides of its boundary: a refusal names the cell
// and writes nothing; the accepted side passes every check.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "driver/app.h"
#include "support/nothingwritten.h"
#include "support/problemlines.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readwhole;
using testsupport::tempbase;

const std::filesystem::path exampleinputs = std::filesystem::path(SUPPLYSIM_EXAMPLES_DIR) / "basic" / "Inputs";

// The example's Interaction table with another year offset.
std::string interactionwith(const std::string& yearoffset)
{
    const std::string text = readwhole(exampleinputs / "Interaction.csv");
    const std::size_t second = text.find('\n') + 1;
    return text.substr(0, second) + "yearoffset," + yearoffset + text.substr(text.find('\n', second));
}

const std::string field = "Europe,Norway,North Sea,Oil,Conventional,1,";
const std::string fieldcurve = ",0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";  // totalurr 2000
const std::string mine = "Europe,Poland,Silesia,Coal,Hard,1,";
const std::string minecurve = ",2,10,20,30,1980,0.05,5,2,5,3000";  // totalurr 3000

TEST(HorizonChecks, EachCheckOnBothSidesOfItsBoundary)
{
    struct Case {
        std::string yearoffset;
        std::string fieldline;  // "" for none
        std::string mineline;
        std::string problem;    // "" when accepted; else FILE:LINE:COLUMN with the base's path left out
    };
    const std::string beyondfloats = ", beyond the years a 32-bit float holds whole (magnitude below 16777216)";
    const std::string offsetspan = "), more than its horizon of 100000 years (the year offset counts twice in a "
                                   "deposit's first running year)";
    const std::vector<Case> cases = {
        // A change record at most 99999 years after the first year (1950).
        {"0", field + "1950" + fieldcurve + ",NA,101949,0.5,NA", "", ""},
        {"0", field + "1950" + fieldcurve + ",NA,101950,0.5,NA", "",
         "Field.csv:2:19: value '101950': the change record's year lies 100000 years after the run's first year "
         "(1950), beyond its horizon of 100000 years: the change could never apply"},
        // The year offset counts twice for a deposit: its series start 2 x 49998 years before the
        // first year, or it first runs that long after it.
        {"49998", "", mine + "1950" + minecurve, ""},
        {"49999", "", mine + "1950" + minecurve,
         "Interaction.csv:2:2: value '49999': the run would span at least 100001 years (1950 to 101950" + offsetspan},
        {"-49998", "", mine + "1950" + minecurve, ""},
        {"-49999", "", mine + "1950" + minecurve,
         "Interaction.csv:2:2: value '-49999': the run would span at least 100001 years (-98048 to 1952" +
             offsetspan},
        // Every year of the horizon below 2^24 in magnitude.
        {"0", field + "16677216" + fieldcurve, "", ""},
        {"0", field + "16677217" + fieldcurve, "",
         "Field.csv:2:7: value '16677217': a run from year 16677217 may last to year 16777216 (its horizon of 100000 "
         "years)" +
             beyondfloats},
        {"0", field + "-16777215" + fieldcurve, "", ""},
        {"0", field + "-16777216" + fieldcurve, "",
         "Field.csv:2:7: value '-16777216': the run's series would start in year -16777216" + beyondfloats},
        // totalurr at the largest cap takes at most the horizon.
        {"0", field + "1950" + fieldcurve + ",0.02", "", ""},
        {"0", field + "1950" + fieldcurve + ",0.0199", "",
         "Field.csv:2:18: value '0.0199': at this cap (at most 0.0199 a year) totalurr 2000 takes 100503 years, "
         "more than the run's horizon of 100000 years"},
        {"0", "", mine + "1950" + minecurve + ",0.03", ""},
        {"0", "", mine + "1950" + minecurve + ",0.0299",
         "Mine.csv:2:18: value '0.0299': at this cap (at most 0.0299 a year) totalurr 3000 takes 100334 years, "
         "more than the run's horizon of 100000 years"},
        {"0", field + "1950" + fieldcurve + ",0", "",
         "Field.csv:2:18: value '0': a cap of 0 admits no production: totalurr 2000 is never produced within the "
         "run's horizon of 100000 years"},
        {"0", field + "1950" + fieldcurve + ",-1", "",
         "Field.csv:2:18: value '-1': a cap of -1 admits no production: totalurr 2000 is never produced within the "
         "run's horizon of 100000 years"},
        // A change record that removes the cap lifts the check; one with a larger cap is the one
        // that counts.
        {"0", field + "1950" + fieldcurve + ",0.001,1960,0.5,NA", "", ""},
        {"0", field + "1950" + fieldcurve + ",0.001,1960,0.5,0.02", "", ""},
        {"0", field + "1950" + fieldcurve + ",0.001,1960,0.5,0.0199", "",
         "Field.csv:2:21: value '0.0199': at this cap (at most 0.0199 a year) totalurr 2000 takes 100503 years, "
         "more than the run's horizon of 100000 years"},
        {"0", field + "1950" + fieldcurve + ",0.001,1960,0.5,0.0001", "",
         "Field.csv:2:18: value '0.001': at this cap (at most 0.001 a year) totalurr 2000 takes 2e+06 years, "
         "more than the run's horizon of 100000 years"},
        // A value an earlier check refused is not checked again.
        {"0", field + "1950" + fieldcurve + ",0,inf,0.5,NA", "",
         "Field.csv:2:19: value 'inf': the number is infinite or not a number"},
        {"1e10", "", mine + "1950" + minecurve,
         "Interaction.csv:2:2: value '1e10': the year offset does not fit a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fieldline + c.mineline + " offset " + c.yearoffset);
        tempbase base;
        base.input("Interaction", interactionwith(c.yearoffset));
        base.input("Field", "header\n" + (c.fieldline.empty() ? "" : c.fieldline + "\n"));
        base.input("Mine", "header\n" + (c.mineline.empty() ? "" : c.mineline + "\n"));
        const std::vector<std::string> lines = testsupport::problemlines(base);
        if (c.problem.empty()) {
            EXPECT_EQ(lines, std::vector<std::string>{});
            continue;
        }
        const std::string expected = base.str() + "/Inputs/" + c.problem;
        EXPECT_EQ(lines, std::vector<std::string>{expected});
        std::ostringstream runout;
        std::ostringstream runerr;
        EXPECT_EQ(runmain({"supplysim", base.str()}, runout, runerr), 1);
        EXPECT_EQ(runerr.str(), expected + "\nsupplysim: run refused: 1 problem in the input\n");
        EXPECT_TRUE(testsupport::nothingwritten(base));
    }
}

}  // namespace
}  // namespace supplysim
