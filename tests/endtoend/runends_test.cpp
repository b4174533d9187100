// Whole runs in this process (through runmain) and how they end: the example to its last pass,
// a cap no unit passes, an idle stop, the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/app.h"
#include "driver/split.h"
#include "support/meteredrun.h"
#include "support/programprocess.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readwhole;
using testsupport::tempbase;
using testsupport::textlines;

// Runs of the program's entry, in a process set up as the program's.
class IntegratedRun : public testsupport::programprocess<> {};

struct programrun {
    int status = -1;
    std::vector<std::string> out;
    std::string err;
};

programrun runmainon(const tempbase& base, const runlimits& limits = runlimits{})
{
    std::ostringstream out;
    std::ostringstream err;
    programrun r;
    r.status = runmain({"supplysim", base.str()}, out, err, limits);
    r.out = textlines(out.str());
    r.err = err.str();
    return r;
}

std::size_t rawlines(const tempbase& base, const std::string& title)
{
    return textlines(readwhole(base.path() / "Outputs" / "Raw_Outputs" / (title + ".csv"))).size();
}

const std::filesystem::path exampleinputs = std::filesystem::path(SUPPLYSIM_EXAMPLES_DIR) / "basic" / "Inputs";
const std::string demandtitle = "demandall+demandall+demandall+demandall+demandall+demandall";
const std::string recycletitle = "recycle+recycle+recycle+recycle+recycle+recycle";

TEST_F(IntegratedRun, TheExampleRunsToItsEndWithOneProgressLinePerPass)
{
    tempbase base;
    base.makeoutputfolders();
    testsupport::copyexampleinputs(base);
    const programrun r = runmainon(base);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ(r.out[0], base.str());
    // The progress lines are the only lines of the example's output: 1950, 1951, ... one per pass.
    for (std::size_t i = 1; i < r.out.size(); ++i) {
        EXPECT_EQ(r.out[i], std::to_string(1949 + i)) << i;
    }
    const std::size_t passes = r.out.size() - 1;
    EXPECT_EQ(rawlines(base, demandtitle), passes + 1);
    EXPECT_EQ(rawlines(base, recycletitle), passes);
}

TEST_F(IntegratedRun, ACapNoUnitPassesEndsTheRunWithStatusOne)
{
    struct Case {
        const char* table;
        std::string line;
        std::string title;
    };
    // Caps below every unit's first year, at which totalurr still takes no more than the run's
    // horizon (2000 / 0.02 and 3000 / 0.03 years).
    const std::vector<Case> cases = {
        {"Field.csv", "Europe,Norway,North Sea,Oil,Conventional,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000,0.02",
         "Europe+Norway+North Sea+Oil+Conventional+1"},
        {"Mine.csv", "Europe,Poland,Silesia,Coal,Hard,1,1950,2,10,20,30,1980,0.05,5,2,5,3000,0.03",
         "Europe+Poland+Silesia+Coal+Hard+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        tempbase base;
        base.makeoutputfolders();
        std::filesystem::copy_file(exampleinputs / "Interaction.csv", base.path() / "Inputs" / "Interaction.csv");
        for (const std::string stem : {"Mine", "Field"}) {
            const std::string text = readwhole(exampleinputs / (stem + ".csv"));
            std::string content = text.substr(0, text.find('\n') + 1);
            if (stem + ".csv" == c.table) {
                content += c.line + "\n";
            }
            base.input(stem, content);
        }
        const programrun r = runmainon(base);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "supplysim: " + c.title +
                             ": stopped after 1000 running years without production: no unit passes its cap\n");
        // The outputs are written; the record's series ends with the passes it ran, and the loop
        // made one more pass.
        const std::size_t passes = r.out.size() - 1;
        EXPECT_EQ(rawlines(base, c.title), passes - 1);
        EXPECT_EQ(rawlines(base, demandtitle), passes + 1);
        EXPECT_GE(passes, 1001u);
    }
}

// The example's Interaction table with line `line` (1-based) replaced.
std::string exampleinteraction(std::size_t line, const std::string& replacement)
{
    std::vector<std::string> lines = textlines(readwhole(exampleinputs / "Interaction.csv"));
    lines.at(line - 1) = replacement;
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\n";
    }
    return text;
}

TEST_F(IntegratedRun, AnIdleStopNamesATailOfTinyProduction)
{
    // No cap: a disruption down to 0 by the year 1e6 lets the production of a field of 10 wells
    // tail off below 1e-7 a year (drilling spurred by the shortage, wellgrowthfactor 2).
    tempbase base;
    base.input("Interaction", exampleinteraction(7, "wellgrowthfactor,2"));
    base.input("Mine", "header\n");
    base.input("Field", "header\nEurope,Norway,North Sea,Oil,Conventional,1,1950,0.5,2,0.1,0.6,1.0,20,10,1,1.5,200,"
                        "NA,NA,NA,NA,1951,1e6,0\n");
    const programrun r = runmainon(base);
    EXPECT_EQ(r.status, 1);
    const std::string title = "Europe+Norway+North Sea+Oil+Conventional+1";
    EXPECT_EQ(r.err, "supplysim: " + title +
                         ": stopped after 1000 running years without production: it produced at most 1e-07 a year\n");
    const std::size_t passes = r.out.size() - 1;
    EXPECT_EQ(rawlines(base, title), passes - 1);
    EXPECT_EQ(rawlines(base, demandtitle), passes + 1);
}

TEST_F(IntegratedRun, TheHorizonStopsARunThatWouldGoOn)
{
    // A year offset of 49998 starts the deposit 99996 years after the first year, 1950: it runs
    // in 101946 and 101947, is stopped there, and the pass of 101948 ends the run, whose demand
    // series fills the 100000 year columns of the summary (1950 to 101949).
    tempbase base;
    base.input("Interaction", exampleinteraction(2, "yearoffset,49998"));
    base.input("Mine", "header\nEurope,Poland,Silesia,Coal,Hard,1,1950,2,10,20,30,1980,0.05,5,2,5,3000\n");
    base.input("Field", "header\n");
    const programrun r = runmainon(base);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "supplysim: Europe+Poland+Silesia+Coal+Hard+1: stopped at the run's horizon of 100000 years: "
                     "still running in year 101947\n");
    ASSERT_EQ(r.out.size(), 1u + 99999u);
    EXPECT_EQ(r.out.back(), "101948");
    EXPECT_EQ(textlines(readwhole(base.path() / "Outputs" / "Raw_Outputs" /
                                  "Europe+Poland+Silesia+Coal+Hard+1.csv"))
                  .front()
                  .substr(0, 7),
              "101946,");
    EXPECT_EQ(rawlines(base, "Europe+Poland+Silesia+Coal+Hard+1"), 2u);
    EXPECT_EQ(rawlines(base, demandtitle), 100000u);
    const std::string summary = readwhole(base.path() / "Outputs" / "Raw_Summary.csv");
    const std::string header = summary.substr(0, summary.find('\n'));
    EXPECT_EQ(header.substr(header.rfind(',') + 1), "101949");
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 8 + 100000);
    EXPECT_FALSE(readwhole(base.path() / "Outputs" / "Minerals.csv").empty());
}

TEST_F(IntegratedRun, TheMemoryLimitAndTheWorkBudgetStopARunAndItsOutputsHoldTheYearsRun)
{
    // The set of the idle test runs past 1,000 years. The memory limit and the work budget are each
    // passed in a year the message names; either way the outputs hold the years run.
    struct limitcase {
        runlimits limits;
        std::string reason;
        long long year;  // the year the limit is passed in, as the counts of bytes and work place it
    };
    const std::vector<limitcase> cases = {
        {{runhorizon, 20000, 1000000000},
         "stopped at the run's memory limit of 20000 bytes: still running in year ",
         2110},
        {{runhorizon, 1000000000, 2000000},
         "stopped at the run's work budget of 2000000 units: still running in year ",
         2342},
    };
    const std::string title = "Europe+Norway+North Sea+Oil+Conventional+1";
    for (const limitcase& c : cases) {
        SCOPED_TRACE(c.reason);
        tempbase base;
        base.input("Interaction", exampleinteraction(7, "wellgrowthfactor,2"));
        base.input("Mine", "header\n");
        base.input("Field", "header\nEurope,Norway,North Sea,Oil,Conventional,1,1950,0.5,2,0.1,0.6,1.0,20,10,1,1.5,"
                            "200,NA,NA,NA,NA,1951,1e6,0\n");
        const programrun r = runmainon(base, c.limits);
        EXPECT_EQ(r.status, 1);
        const std::string prefix = "supplysim: " + title + ": " + c.reason;
        ASSERT_EQ(r.err.substr(0, prefix.size()), prefix);
        const long long year = std::stoll(r.err.substr(prefix.size()));
        EXPECT_EQ(r.err, prefix + std::to_string(year) + "\n");
        EXPECT_EQ(year, c.year);
        // The set's series through the stop year; the last pass, one year more, and the demand
        // point it computes.
        EXPECT_EQ(r.out.back(), std::to_string(year + 1));
        EXPECT_EQ(rawlines(base, title), static_cast<std::size_t>(year - 1950 + 1));
        EXPECT_EQ(rawlines(base, demandtitle), static_cast<std::size_t>(year - 1950 + 3));
        EXPECT_FALSE(readwhole(base.path() / "Outputs" / "Minerals.csv").empty());
    }
}

// The outputs charged as the run goes: the example held to an output limit far below what it
// writes (about 147 KB), or to a budget that its 26 files (53,000 units each) and its cells pass,
// stops in a year its message names; the outputs hold the years run, and their bytes stay below
// the limit, which charges every cell as wide as it can be.
TEST_F(IntegratedRun, WhatItsOutputsWouldTakeStopsTheRunAndTheOutputsKeepToTheLimit)
{
    struct outputcase {
        runlimits limits;
        std::string reason;
        long long year;  // the year the limit is passed in (the example ends in 2177 without one)
    };
    const std::vector<outputcase> cases = {
        {{runhorizon, 1000000000, runworkbudget, 100000},
         "stopped at the run's output limit of 100000 bytes: still running in year ",
         2001},
        {{runhorizon, 1000000000, 2000000, runoutputlimit},
         "stopped at the run's work budget of 2000000 units: still running in year ",
         2009},
    };
    const std::string title = "Europe+Norway+North Sea+Oil+Conventional+1";
    for (const outputcase& c : cases) {
        SCOPED_TRACE(c.reason);
        tempbase base;
        base.makeoutputfolders();
        testsupport::copyexampleinputs(base);
        const programrun r = runmainon(base, c.limits);
        EXPECT_EQ(r.status, 1);
        const std::string prefix = "supplysim: " + title + ": " + c.reason;
        ASSERT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
        const long long year = std::stoll(r.err.substr(prefix.size()));
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(r.out.back(), std::to_string(year + 1));
        EXPECT_EQ(rawlines(base, title), static_cast<std::size_t>(year - 1950 + 1));
        EXPECT_EQ(rawlines(base, demandtitle), static_cast<std::size_t>(year - 1950 + 3));
        long long bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base.path() / "Outputs")) {
            bytes += entry.is_regular_file() ? static_cast<long long>(entry.file_size()) : 0;
        }
        EXPECT_LT(bytes, c.limits.outputlimit);
    }
}

// Where a run stops at a limit follows from its counts alone: the units of work each model call
// and each record's turn add, the bytes charged and the cells and bytes of the outputs. The stored
// base scale100 run whole, within a work budget and within a memory limit, each ending where its
// counts place it: any change to a count moves a figure here.
TEST_F(IntegratedRun, TheCountsOfAStoredBasePlaceItsStopExactly)
{
    struct pincase {
        const char* name;
        runlimits limits;
        std::string lastyear;  // the year of the last pass
        std::size_t stopped;   // the records the limit stopped (the others had ended)
        std::string reason;    // the first one's reason
        long long workunits;   // the models' work and the records' turns
        long long work;        // with the outputs' cells and files, as the budget is checked
        long long cells;       // the outputs' cells and bytes as they stand after the last pass
        long long outputbytes;
        long long charged;  // the largest memory charge checked
    };
    const std::vector<pincase> cases = {
        {"whole", runlimits{}, "2482", 0, "", 138909538, 148058638, 208938, 2591824, 35998238},
        {"work budget",
         {runhorizon, static_cast<long long>(runmemorylimit), 50000000},
         "2039",
         55,
         "stopped at the run's work budget of 50000000 units: still running in year 2038",
         41244757,
         50037529,
         80256,
         918958,
         35905918},
        {"memory limit",
         {runhorizon, 35900000, runworkbudget},
         "2035",
         57,
         "stopped at the run's memory limit of 35900000 bytes: still running in year 2034",
         39469896,
         48258234,
         78388,
         894674,
         35900562},
    };
    const std::filesystem::path stored = std::filesystem::path(SUPPLYSIM_GOLDEN_DIR) / "scale100";
    for (const pincase& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::meteredrun run = testsupport::runmetered(stored.string(), c.limits);
        const runmeter& meter = run.meter;
        EXPECT_EQ(textlines(run.progress).back(), c.lastyear);
        EXPECT_EQ(run.stopped.size(), c.stopped);
        EXPECT_EQ(run.stopped.empty() ? std::string() : run.stopped.front().reason, c.reason);
        EXPECT_EQ(meter.fixedbytes, 35521144);  // the wells, fields and mines, whatever the limit
        EXPECT_EQ(meter.workunits, c.workunits);
        EXPECT_EQ(meter.checkedwork, c.work);
        EXPECT_EQ(meter.outputs.cells, c.cells);
        EXPECT_EQ(meter.outputs.bytes, c.outputbytes);
        EXPECT_EQ(meter.outputs.files, 161);
        EXPECT_EQ(meter.checkedbytes, c.charged);
    }
}

}  // namespace
}  // namespace supplysim
