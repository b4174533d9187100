#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/arguments.h"
#include "driver/inputs.h"
#include "runs/completemodel.h"
#include "support/problemlines.h"
#include "support/soundbase.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readtables;
using testsupport::tempbase;

// Line n of the Interaction table holds n + 0.25: every parameter of the run comes from the line
// of its position, and the recycling parameters follow a leading 0.
TEST(RunArguments, EachInteractionLineIsTheParameterOfItsPosition)
{
    testsupport::inputset in;
    in.interaction.clear();
    for (int line = 1; line <= 24; ++line) {
        in.interaction.push_back(std::to_string(line) + ".25");
    }
    tempbase base;
    testsupport::writeinputs(in, base);
    const runarguments a = buildrunarguments(readtables(base));
    const std::pair<double, double modelparams::*> lines[] = {
        {1.25, &modelparams::finalfrac},           {2.25, &modelparams::yearoffset},
        {3.25, &modelparams::initialunitdemand},   {4.25, &modelparams::growthrate},
        {5.25, &modelparams::maxunitdemand},       {6.25, &modelparams::demandresponse},
        {7.25, &modelparams::wellgrowthfactor},    {8.25, &modelparams::reservegrowthfactor},
        {9.25, &modelparams::fieldgrowthfactor},   {10.25, &modelparams::deadbandwidth},
        {11.25, &modelparams::upgradefactor},      {12.25, &modelparams::excessthreshold},
        {13.25, &modelparams::spinupyears},        {14.25, &modelparams::demandscalelate},
        {15.25, &modelparams::demandscaleearly},   {16.25, &modelparams::demandscalerate},
        {17.25, &modelparams::demandscalemidyear}, {18.25, &modelparams::demandscaleq},
        {19.25, &modelparams::demandscalenu},
    };
    for (const auto& [value, member] : lines) {
        EXPECT_EQ(a.params.*member, value);
    }
    EXPECT_EQ(a.recycleparams, (std::vector<double>{0.0, 20.25, 21.25, 22.25, 23.25, 24.25}));
    ASSERT_EQ(a.fieldsets.size(), 1u);
    ASSERT_EQ(a.deposits.size(), 1u);
    EXPECT_EQ(a.fieldsets[0].title, "Asia+China+North+Oil+Conv+1");
    EXPECT_EQ(a.deposits[0].title, "Europe+Poland+Silesia+Coal+Hard+2");
    EXPECT_TRUE(a.growthchanges.empty());
}

// The run the driver builds has one total demand (no series per fuel), and a recycling series
// exactly when the recycling lag (Interaction line 20) is not 0; the record series come first,
// the Field sets before the deposits.
TEST(RunArguments, TheRunHasOneDemandSeriesAndRecyclesOnlyWithALag)
{
    const std::string demand = "demandall+demandall+demandall+demandall+demandall+demandall";
    const std::string recycle = "recycle+recycle+recycle+recycle+recycle+recycle";
    struct Case {
        std::string lag;
        std::vector<std::string> titles;
    };
    for (const Case& c : {Case{"3", {"Asia+China+North+Oil+Conv+1", "Europe+Poland+Silesia+Coal+Hard+2", demand, recycle}},
                          Case{"0", {"Asia+China+North+Oil+Conv+1", "Europe+Poland+Silesia+Coal+Hard+2", demand}}}) {
        SCOPED_TRACE("lag " + c.lag);
        testsupport::inputset in;
        in.interaction.at(interactionline::recyclelag - 1) = c.lag;
        tempbase base;
        testsupport::writeinputs(in, base);
        std::ostringstream out;
        std::vector<std::string> titles;
        for (const returningdata& series : completemodel(buildrunarguments(readtables(base)), out)) {
            titles.push_back(series.title);
        }
        EXPECT_EQ(titles, c.titles);
    }
}

}  // namespace
}  // namespace supplysim
