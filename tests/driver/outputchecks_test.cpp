// The outputs of a run's first year checked before the run: the rows that mark a title that does
// not split into six parts in every country's report are as many however early the run stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/app.h"
#include "driver/outputchecks.h"
#include "driver/outputshape.h"
#include "support/nothingwritten.h"
#include "support/soundbase.h"

namespace supplysim {
namespace {

using testsupport::inputset;
using testsupport::soundheader;
using testsupport::tempbase;

// What the check finds in the tables of `in` within `limits`.
std::vector<std::string> outputproblems(const inputset& in, const runlimits& limits)
{
    tempbase base;
    testsupport::writeinputs(in, base);
    problemlist problems;
    checkoutputinputs(testsupport::readtables(base), outputshapeof, limits, problems);
    return testsupport::withoutbase(testsupport::formatted(problems), base);
}

TEST(Outputchecks, TheFirstYearsOutputsMustFitTheOutputLimitAndTheWorkBudget)
{
    inputset odd;
    odd.field += "Asia,Chi+na,North,Oil,Conv,2,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000\n";
    runlimits tiny;
    tiny.outputlimit = 1;
    runlimits nowork;
    nowork.workbudget = 1;
    struct checkcase {
        const char* name;
        inputset in;
        runlimits limits;
        std::string where;  // the start of the one problem; "" for none
    };
    const std::vector<checkcase> cases = {
        {"within", odd, runlimits{}, ""},
        // Blamed on the first cell that splits a title into more than six parts.
        {"past the output limit", odd, tiny, "/Inputs/Field.csv:3:2: value 'Chi+na': the outputs of the run's first year alone"},
        {"past the work budget", odd, nowork, "/Inputs/Field.csv:3:2: value 'Chi+na': the outputs of the run's first year alone"},
        // Every title splits: the whole run is named, at its Mine table.
        {"no odd title", inputset{}, tiny, "/Inputs/Mine.csv: the outputs of the run's first year alone"},
    };
    for (const checkcase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = outputproblems(c.in, c.limits);
        if (c.where.empty()) {
            EXPECT_TRUE(problems.empty());
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind(c.where, 0), 0u) << problems[0];
    }
}

// 10,000 titles that split into seven parts, each a row in every one of 10,000 country reports:
// about 4.5 GB of rows alone, past the output limit of 4 GiB. The run is refused and writes
// nothing; with half as many countries the check lets the run start.
TEST(Outputchecks, TitlesThatDoNotSplitInEveryCountrysReportAreRefusedBeforeTheRun)
{
    for (const int countries : {10000, 5000}) {
        SCOPED_TRACE(countries);
        inputset in;
        in.field = soundheader;
        in.mine = soundheader;
        for (int i = 0; i < 10000; ++i) {
            in.field += "Asia,Country" + std::to_string(i % countries) + ",North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,2,1,1.5,20\n";
            in.mine += "Europe,Pol+and" + std::to_string(i) + ",Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,30\n";
        }
        tempbase base;
        testsupport::writeinputs(in, base);
        const std::vector<std::string> problems = testsupport::withoutbase(testsupport::problemlines(base), base);
        if (countries == 10000) {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].rfind("/Inputs/Mine.csv:2:2: value 'Pol+and0': the outputs of the run's first year alone "
                                        "would take ",
                                        0),
                      0u)
                << problems[0];
            EXPECT_NE(problems[0].find(" 100020000 rows that mark, in every country's report, each title a \"+\" in a cell"),
                      std::string::npos)
                << problems[0];
        } else {
            EXPECT_TRUE(problems.empty()) << problems[0];
        }
    }
}

}  // namespace
}  // namespace supplysim
