#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "runs/completemodel.h"
#include "support/scriptedmodels.h"

namespace supplysim {
namespace {

using testsupport::deposit;
using testsupport::depositcall;
using testsupport::fieldcall;
using testsupport::fieldset;
using testsupport::scriptedmodels;

runarguments baseargs()
{
    runarguments a;
    modelparams& p = a.params;
    p.initialunitdemand = 10.0;
    p.growthrate = 0.0;
    p.maxunitdemand = 1000.0;
    p.demandresponse = 0.0;
    p.deadbandwidth = 0.5;
    p.excessthreshold = 1.0;
    p.spinupyears = 0.0;
    p.oilfactor = 1.0;
    p.coalfactor = 1.0;
    p.gasfactor = 1.0;
    p.demandscaleearly = 1.0;
    p.demandscalelate = 1.0;
    p.demandscaleq = 1.0;
    p.demandscalenu = 1.0;
    a.demandtype = "all";
    a.recycleparams = {0.0, 0.0, 0.0, 2.0, 0.0, 0.0};  // lag 0; with a lag the share is 1
    return a;
}

struct outcome {
    std::vector<returningdata> results;
    std::string out;
    std::vector<stoppedrecord> stopped;
    std::vector<std::string> stoppedtitles;
    std::vector<std::string> stoppedreasons;
};

outcome runwith(const runarguments& args, scriptedmodels& scripts, const runlimits& limits = runlimits{})
{
    outcome o;
    std::ostringstream out;
    o.results = completemodel(args, out, o.stopped, scripts.models(), limits);
    o.out = out.str();
    for (const stoppedrecord& r : o.stopped) {
        o.stoppedtitles.push_back(r.title);
        o.stoppedreasons.push_back(r.reason);
    }
    return o;
}

std::vector<float> yearsof(const returningdata& r)
{
    std::vector<float> years;
    for (const mypair& p : r.series) {
        years.push_back(p.year);
    }
    return years;
}

std::vector<float> valuesof(const returningdata& r)
{
    std::vector<float> values;
    for (const mypair& p : r.series) {
        values.push_back(p.value);
    }
    return values;
}

// Field sets "f1" and "f2" (keys 1, 2) and deposits "d1" and "d2" (keys 3, 4) from the given
// start years, each producing 1 in its one running year.
void fourrecordsofoneyear(runarguments& args, scriptedmodels& scripts, const std::vector<double>& startyears)
{
    args.fieldsets = {fieldset(startyears.at(0), 1.0, "f1"), fieldset(startyears.at(1), 2.0, "f2")};
    args.deposits = {deposit(startyears.at(2), 3.0, "d1"), deposit(startyears.at(3), 4.0, "d2")};
    scripts.fieldscripts[1.0] = {1.0};
    scripts.fieldscripts[2.0] = {1.0};
    scripts.depositscripts[3.0] = {{1.0}, 1.0};
    scripts.depositscripts[4.0] = {{1.0}, 1.0};
}

TEST(Completemodel, TheLoopRunsOneFullPassAfterTheLastRecordStops)
{
    runarguments args = baseargs();
    args.fieldsets = {fieldset(1900, 1.0, "f")};
    args.recycleparams.at(1) = 2.0;
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {5.0, 6.0, 0.0};  // produces in 1900 and 1901, stops in its 1902 call
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(o.out, "1900\n1901\n1902\n1903\n");
    ASSERT_EQ(o.results.size(), 3u);
    EXPECT_EQ(yearsof(o.results[0]), (std::vector<float>{1900, 1901, 1902}));
    EXPECT_EQ(valuesof(o.results[0]), (std::vector<float>{5, 6, 0}));
    EXPECT_EQ(o.results[1].title, "demandall+demandall+demandall+demandall+demandall+demandall");
    EXPECT_EQ(yearsof(o.results[1]), (std::vector<float>{1900, 1901, 1902, 1903, 1904}));
    EXPECT_EQ(o.results[2].title, "recycle+recycle+recycle+recycle+recycle+recycle");
    EXPECT_EQ(yearsof(o.results[2]), (std::vector<float>{1900, 1901, 1902, 1903}));
    EXPECT_EQ(scripts.fieldcalls.size(), 3u);
    EXPECT_TRUE(o.stopped.empty());
}

TEST(Completemodel, FirstYearAndTheYearFramesOfEachKind)
{
    runarguments args = baseargs();
    // firstyear: the field sets first, then the deposits; a later smaller one replaces it.
    scriptedmodels scripts;
    fourrecordsofoneyear(args, scripts, {1960, 1955, 1950, 1970});
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(o.out.substr(0, 5), "1950\n");
    ASSERT_EQ(scripts.fieldcalls.size(), 2u);
    // Set 2 (1955) runs first in the pass of 1955, with yearnext 1956.
    EXPECT_EQ(scripts.fieldcalls[0].key, 2.0);
    EXPECT_EQ(scripts.fieldcalls[0].yearnext, 1956);
    EXPECT_EQ(scripts.fieldcalls[0].startbase, 1955);
    EXPECT_EQ(scripts.fieldcalls[1].yearnext, 1961);
    ASSERT_EQ(scripts.depositcalls.size(), 2u);
    EXPECT_EQ(scripts.depositcalls[0].yearindex, 1.0);
    EXPECT_EQ(scripts.depositcalls[0].startbase, 1950);
    EXPECT_EQ(yearsof(o.results.at(2)), (std::vector<float>{1950}));
    EXPECT_EQ(yearsof(o.results.at(3)), (std::vector<float>{1970}));
    EXPECT_EQ(o.out.substr(o.out.size() - 5), "1971\n");
}

TEST(Completemodel, AFractionalYearOffset)
{
    runarguments args = baseargs();
    args.params.yearoffset = 0.5;
    args.fieldsets = {fieldset(1950, 1.0, "f")};
    args.deposits = {deposit(1950, 2.0, "d")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {4.0, 0.0};
    scripts.depositscripts[2.0] = {{7.0, 8.0}, 2.0};
    const outcome o = runwith(args, scripts);
    // firstyear ignores the offset; both records run from the first whole year past 1950.5.
    EXPECT_EQ(o.out, "1950\n1951\n1952\n1953\n");
    ASSERT_EQ(scripts.fieldcalls.size(), 2u);
    EXPECT_EQ(scripts.fieldcalls[0].startbase, 1950);  // startbase truncated
    EXPECT_EQ(scripts.fieldcalls[0].yearoffset, 0);    // argument 2 truncated
    EXPECT_EQ(scripts.fieldcalls[0].yearnext, 1952);   // its first pass is 1951
    // The deposit: startbase 1950.5 (argument 23 truncated), runstart 1951, yearindex
    // passindex + firstyear - startbase - yearoffset.
    ASSERT_EQ(scripts.depositcalls.size(), 2u);
    EXPECT_EQ(scripts.depositcalls[0].startbase, 1950);
    EXPECT_EQ(scripts.depositcalls[0].yearindex, 1.0);
    EXPECT_EQ(scripts.depositcalls[1].yearindex, 2.0);
    // The field-set series keeps the fraction of its runstart; the deposit series runs from
    // runstart truncated to lastyear (here the profile frame starts at the truncated startbase,
    // so the profile is one entry short).
    EXPECT_EQ(yearsof(o.results[0]), (std::vector<float>{1950.5f, 1951.5f}));
    EXPECT_EQ(valuesof(o.results[0]), (std::vector<float>{4, 0}));
    EXPECT_EQ(yearsof(o.results[1]), (std::vector<float>{1951}));
    EXPECT_EQ(valuesof(o.results[1]), (std::vector<float>{7}));
}

TEST(Completemodel, AFractionalFirstYearMakesEveryYearFractional)
{
    runarguments args = baseargs();
    args.fieldsets = {fieldset(1950.5, 1.0, "f")};
    args.deposits = {deposit(1950.5, 2.0, "d")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0, 0.0};
    scripts.depositscripts[2.0] = {{7.0, 8.0}, 2.0};
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(o.out, "1950.5\n1951.5\n1952.5\n");
    // startbase 1950 runs from currentyear 1950.5 on; yearnext truncated
    EXPECT_EQ(scripts.fieldcalls.at(0).yearnext, 1951);
    EXPECT_EQ(yearsof(o.results.at(0)), (std::vector<float>{1950, 1951}));
    // The deposit's series starts at runstart truncated; 1950 and 1951 both read profile[0].
    EXPECT_EQ(scripts.depositcalls.at(0).yearindex, 1.0);
    EXPECT_EQ(yearsof(o.results.at(1)), (std::vector<float>{1950, 1951}));
    EXPECT_EQ(valuesof(o.results.at(1)), (std::vector<float>{7, 7}));
}

TEST(Completemodel, RecyclingWithItsLag)
{
    struct Case {
        double lag;
        std::vector<float> recycled;  // the recycle series values; empty and absent for lag 0
    };
    // Supplies 1, 2, 3, 4 with a share of 1: each recycled amount enters the supply it is
    // recycled into.
    const std::vector<Case> cases = {
        {0.0, {}},
        {0.5, {0, 1, 1 + 2, 1 + 2 + 3, 1 + 2 + 3 + 4}},
        {1.0, {0, 1, 1 + 2, 1 + 2 + 3, 1 + 2 + 3 + 4}},
        {3.0, {0, 0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        runarguments args = baseargs();
        args.recycleparams.at(1) = c.lag;
        args.fieldsets = {fieldset(2000, 1.0, "f")};
        scriptedmodels scripts;
        scripts.fieldscripts[1.0] = {1.0, 2.0, 3.0, 4.0};
        const outcome o = runwith(args, scripts);
        ASSERT_EQ(o.results.size(), c.lag == 0.0 ? 2u : 3u) << c.lag;
        if (c.lag != 0.0) {
            EXPECT_EQ(yearsof(o.results[2]), (std::vector<float>{2000, 2001, 2002, 2003, 2004})) << c.lag;
            EXPECT_EQ(valuesof(o.results[2]), c.recycled) << c.lag;
        }
        EXPECT_EQ(o.results[1].series.size(), 6u);  // P + 1 demand points
    }
}

TEST(Completemodel, RecycledAmountIsRoundedAndItsShareFollowsTheCurve)
{
    runarguments args = baseargs();
    args.recycleparams = {0.0, 1.0, 0.05, 0.3, 0.05, 1990.0};
    args.fieldsets = {fieldset(2000, 1.0, "f")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {10.0 / 3.0, 0.0};
    const outcome o = runwith(args, scripts);
    const double share = std::tanh((2001.0 - 1990.0) * 0.05) * (0.3 + 0.05) / 2 + (0.3 - 0.05) / 2;
    const float recycled = static_cast<float>(share * (10.0 / 3.0));
    ASSERT_EQ(o.results.size(), 3u);
    EXPECT_EQ(valuesof(o.results[2]).at(1), recycled);
    // The next pass recycles the history entry that holds the rounded amount.
    const double share2 = std::tanh((2002.0 - 1990.0) * 0.05) * (0.3 + 0.05) / 2 + (0.3 - 0.05) / 2;
    EXPECT_EQ(valuesof(o.results[2]).at(2), static_cast<float>(share2 * (0.0 + static_cast<double>(recycled))));
}

TEST(Completemodel, ANanLagGivesARecycleSeriesOfZeros)
{
    runarguments args = baseargs();
    args.recycleparams.at(1) = std::nan("");
    args.fieldsets = {fieldset(2000, 1.0, "f")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0, 2.0};
    const outcome o = runwith(args, scripts);
    ASSERT_EQ(o.results.size(), 3u);
    EXPECT_EQ(valuesof(o.results[2]), (std::vector<float>{0, 0, 0}));
}

TEST(Completemodel, ResultOrderInComponentsMode)
{
    runarguments args = baseargs();
    args.demandtype = "components";
    args.recycleparams.at(1) = 2.0;
    scriptedmodels scripts;
    fourrecordsofoneyear(args, scripts, {2000, 2000, 2000, 2000});
    const outcome o = runwith(args, scripts);
    std::vector<std::string> titles;
    for (const returningdata& r : o.results) {
        titles.push_back(r.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "f1+b+c+d+e+f", "f2+b+c+d+e+f", "d1+b+c+d+e+f", "d2+b+c+d+e+f",
                          "demandall+demandall+demandall+demandall+demandall+demandall",
                          "demandoil+demandoil+demandoil+demandoil+demandoil+demandoil",
                          "demandgas+demandgas+demandgas+demandgas+demandgas+demandgas",
                          "demandcoal+demandcoal+demandcoal+demandcoal+demandcoal+demandcoal",
                          "recycle+recycle+recycle+recycle+recycle+recycle"}));
    for (std::size_t i = 4; i < 8; ++i) {
        EXPECT_EQ(o.results[i].series.size(), 3u);  // two passes
    }
}

TEST(Completemodel, WhichSupplyEachRecordAddsTo)
{
    struct Case {
        std::string demandtype;
        float recycledsupply;  // the supply of the kind all of pass 1, recycled in pass 2
    };
    // In "components" mode a field set adds only to its own kind, a deposit to its kind and to all.
    for (const Case& c : {Case{"all", 5.0f + 3.0f}, Case{"components", 3.0f}}) {
        runarguments args = baseargs();
        args.demandtype = c.demandtype;
        args.recycleparams.at(1) = 1.0;
        args.fieldsets = {fieldset(2000, 1.0, "f")};
        args.fieldsets[0].type = "Oil";
        args.deposits = {deposit(2000, 2.0, "d")};
        scriptedmodels scripts;
        scripts.fieldscripts[1.0] = {5.0};
        scripts.depositscripts[2.0] = {{3.0}, 1.0};
        const outcome o = runwith(args, scripts);
        EXPECT_EQ(valuesof(o.results.back()).at(1), c.recycledsupply) << c.demandtype;
    }
}

TEST(Completemodel, AnUnknownDemandTypeReturnsOnlyTheRecordSeries)
{
    runarguments args = baseargs();
    args.demandtype = "every";
    args.recycleparams.at(1) = 1.0;
    args.fieldsets = {fieldset(2000, 1.0, "f")};
    args.deposits = {deposit(2000, 2.0, "d")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0};
    scripts.depositscripts[2.0] = {{1.0}, 1.0};
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(o.results.size(), 2u);
    const std::string pass1 = "yo what demand type 2 ?? every\nyo what demand type 3 ?? every\n"
                              "yo what demand type 4 ?? every\nyo what demand type 5 ?? every\n"
                              "yo what demand type 6 ?? every\nyo what demand type 7 ?? every\n"
                              "yo what demand type 8 ?? every\n2000\n";
    const std::string pass2 = "yo what demand type 2 ?? every\nyo what demand type 3 ?? every\n"
                              "yo what demand type 5 ?? every\nyo what demand type 7 ?? every\n"
                              "yo what demand type 8 ?? every\n2001\n";
    EXPECT_EQ(o.out, "yo what demand type 1 ?? every\n" + pass1 + pass2 + "yo what demand type 9 ?? every\n");
}

TEST(Completemodel, GrowthArgumentsFromTheSelectedShortages)
{
    runarguments args = baseargs();
    args.params.wellgrowthfactor = 0.25;
    args.params.fieldgrowthfactor = 0.5;
    args.params.reservegrowthfactor = 0.75;
    args.params.oilfactor = 2.0;
    args.fieldsets = {fieldset(2000, 1.0, "f")};
    args.fieldsets[0].type = "Oil";
    args.deposits = {deposit(2000, 2.0, "d")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {3.0, 0.0};
    scripts.depositscripts[2.0] = {{1.0, 0.0}, 2.0};
    runwith(args, scripts);
    // Pass 1: unit demand 10, demand scale 1, supply 4: shortage 1.5, banded 1.0, excess 0.5.
    ASSERT_EQ(scripts.fieldcalls.size(), 2u);
    EXPECT_EQ(scripts.fieldcalls[0].wellgrowth, 0.0);
    EXPECT_EQ(scripts.fieldcalls[1].wellgrowth, 0.25 * 1.5 * 2.0);
    EXPECT_EQ(scripts.fieldcalls[1].fieldgrowth, 0.5 * 1.0 * 2.0);
    ASSERT_EQ(scripts.depositcalls.size(), 2u);
    EXPECT_EQ(scripts.depositcalls[1].reservegrowth, 0.75 * 1.5);
    EXPECT_EQ(scripts.depositcalls[1].excess, 0.5);
}

TEST(Completemodel, ChangeRecordsInAPendingAndInARunningYear)
{
    runarguments args = baseargs();
    args.fieldsets = {fieldset(2002, 1.0, "pending"), fieldset(2000, 2.0, "running")};
    args.fieldsets[0].prefchanges = {{2001.0, 0.9, 50.0, 1.0}};
    args.fieldsets[1].prefchanges = {{2001.0, 0.8, 60.0, 1.0}};
    args.deposits = {deposit(2000, 3.0, "d")};
    args.deposits[0].prefchanges = {{2001.0, 7.0, 70.0, 1.0}};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0, 0.0};
    scripts.fieldscripts[2.0] = {1.0, 1.0, 0.0};
    scripts.depositscripts[3.0] = {{1.0, 1.0, 1.0}, 3.0};
    runwith(args, scripts);
    std::vector<fieldcall> pending;
    std::vector<fieldcall> running;
    for (const fieldcall& c : scripts.fieldcalls) {
        (c.key == 1.0 ? pending : running).push_back(c);
    }
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_FALSE(pending[0].rescale);  // the change came while the set was pending
    EXPECT_EQ(pending[0].drilledfrac, 0.9);
    EXPECT_EQ(pending[0].caplimit, 50.0);
    ASSERT_EQ(running.size(), 3u);
    EXPECT_FALSE(running[0].rescale);
    EXPECT_EQ(running[0].drilledfrac, 0.5);
    EXPECT_TRUE(running[1].rescale);
    EXPECT_EQ(running[1].drilledfrac, 0.8);
    EXPECT_FALSE(running[2].rescale);
    EXPECT_EQ(running[2].caplimit, 60.0);
    const std::vector<depositcall>& d = scripts.depositcalls;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_FALSE(d[0].rescale);
    EXPECT_EQ(d[0].growthcoefold, 5.0);
    EXPECT_TRUE(d[1].rescale);
    EXPECT_EQ(d[1].growthcoef, 7.0);
    EXPECT_EQ(d[1].growthcoefold, 5.0);
    EXPECT_EQ(d[1].caplimit, 70.0);
    EXPECT_FALSE(d[2].rescale);
    EXPECT_EQ(d[2].growthcoefold, 5.0);
}

TEST(Completemodel, AnEndedDepositSuppliesItsBookedProfile)
{
    runarguments args = baseargs();
    args.recycleparams.at(1) = 1.0;  // with a share of 1 the recycle series shows every supply
    args.deposits = {deposit(2000, 1.0, "d")};
    args.fieldsets = {fieldset(2000, 2.0, "keeps the loop going")};
    scriptedmodels scripts;
    scripts.depositscripts[1.0] = {{1.0, 4.0, 3.0, 2.0}, 2.0};  // ends in its second call
    scripts.fieldscripts[2.0] = {0.0, 0.0, 0.0, 0.0, 0.0};
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(scripts.depositcalls.size(), 2u);
    // Supplies 1, 4, then the booked 3 and 2, then 0; each recycled into the next.
    EXPECT_EQ(valuesof(o.results.at(3)), (std::vector<float>{0, 1, 5, 8, 10, 10}));
    // Its series covers the profile through lastyear.
    EXPECT_EQ(yearsof(o.results.at(1)), (std::vector<float>{2000, 2001, 2002, 2003}));
    EXPECT_EQ(valuesof(o.results.at(1)), (std::vector<float>{1, 4, 3, 2}));
}

TEST(Completemodel, ARecordThatNeverProducesIsStoppedAfterItsIdlePasses)
{
    runarguments args = baseargs();
    args.fieldsets = {fieldset(2000, 1.0, "idle"), fieldset(2000, 2.0, "waits for its change")};
    args.fieldsets[1].prefchanges = {{3499.0, 0.5, 1.0, 0.0}};
    args.deposits = {deposit(2001, 3.0, "idle deposit")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {};
    scripts.fieldscripts[2.0] = {};
    scripts.depositscripts[3.0] = {std::vector<double>(2000, 0.0), 1e9};
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(o.stoppedtitles,
              (std::vector<std::string>{"idle+b+c+d+e+f", "waits for its change+b+c+d+e+f", "idle deposit+b+c+d+e+f"}));
    // 1000 idle passes each; the second set is stopped only once its change (3499) is no longer
    // ahead: after its pass of 3499.
    EXPECT_EQ(o.results.at(0).series.size(), 1000u);
    EXPECT_EQ(o.results.at(1).series.size(), 1500u);
    // The deposit's series ends with the last year it ran, not at its lastyear (4000).
    EXPECT_EQ(yearsof(o.results.at(2)).back(), 3000.0f);
    EXPECT_EQ(o.results.at(2).series.size(), 1000u);
    EXPECT_EQ(o.out.substr(o.out.size() - 10), "3499\n3500\n");
}

TEST(Completemodel, TheHorizonStopsWhatStillRunsAndTheLastPassEndsTheRun)
{
    // A horizon of 10 year columns from 2000: the demand points of 2000 to 2009, so 9 passes; after
    // the 8th, whatever is pending or running is stopped, and the 9th ends the run.
    runarguments args = baseargs();
    args.recycleparams.at(1) = 1.0;
    args.fieldsets = {fieldset(2000, 1.0, "runs"), fieldset(2003, 2.0, "ends")};
    args.deposits = {deposit(2000, 3.0, "booked"), deposit(2008, 4.0, "starts in the last pass"),
                     deposit(2015, 5.0, "late")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = std::vector<double>(100, 1.0);
    scripts.fieldscripts[2.0] = {1.0, 1.0};
    scripts.depositscripts[3.0] = {std::vector<double>(20, 2.0), 2.0};  // ends in its second call, booked to 2019
    scripts.depositscripts[4.0] = {{1.0}, 1e9};
    scripts.depositscripts[5.0] = {{1.0}, 1e9};
    const outcome o = runwith(args, scripts, {10});
    EXPECT_EQ(o.out, "2000\n2001\n2002\n2003\n2004\n2005\n2006\n2007\n2008\n");
    EXPECT_EQ(o.stoppedtitles, (std::vector<std::string>{"runs+b+c+d+e+f", "booked+b+c+d+e+f",
                                                         "starts in the last pass+b+c+d+e+f", "late+b+c+d+e+f"}));
    ASSERT_EQ(o.stopped.size(), 4u);
    EXPECT_EQ(o.stopped[0].reason, "stopped at the run's horizon of 10 years: still running in year 2007");
    EXPECT_EQ(o.stopped[1].reason,
              "its series is cut at the run's horizon of 10 years: production is booked to year 2019, past year 2009");
    EXPECT_EQ(o.stopped[2].reason, "stopped at the run's horizon of 10 years: not yet started in year 2007");
    EXPECT_EQ(o.stopped[3].reason, "stopped at the run's horizon of 10 years: not yet started in year 2007");
    // Series end where the record stopped; none goes past the last column.
    EXPECT_EQ(yearsof(o.results.at(0)), (std::vector<float>{2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007}));
    EXPECT_EQ(yearsof(o.results.at(1)), (std::vector<float>{2003, 2004}));
    EXPECT_EQ(yearsof(o.results.at(2)).back(), 2009.0f);
    EXPECT_EQ(o.results.at(2).series.size(), 10u);
    EXPECT_TRUE(o.results.at(3).series.empty());
    EXPECT_TRUE(o.results.at(4).series.empty());
    EXPECT_EQ(yearsof(o.results.at(5)).back(), 2009.0f);
    EXPECT_EQ(o.results.at(5).series.size(), 10u);
    EXPECT_EQ(yearsof(o.results.at(6)).back(), 2008.0f);
    // The stopped set is not stepped in the last pass.
    EXPECT_EQ(scripts.fieldcalls.size(), 8u + 2u);
    EXPECT_EQ(scripts.depositcalls.size(), 2u);
}

TEST(Completemodel, TheHorizonCountsColumnsFromTheEarliestSeries)
{
    // The set's series starts in 1999.3 (startyear 2000.5 truncated, offset -0.7), before the first
    // year 2000.5: with 10 columns, 1999 to 2008, the last demand point is 2008.5 (pass 8).
    runarguments args = baseargs();
    args.params.yearoffset = -0.7;
    args.fieldsets = {fieldset(2000.5, 1.0, "runs")};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = std::vector<double>(100, 1.0);
    const outcome o = runwith(args, scripts, {10});
    ASSERT_EQ(o.stopped.size(), 1u);
    EXPECT_EQ(o.stopped[0].reason, "stopped at the run's horizon of 10 years: still running in year 2006.5");
    EXPECT_EQ(yearsof(o.results.at(1)).back(), 2008.5f);
    EXPECT_EQ(o.results.at(0).series.size(), 7u);
    EXPECT_EQ(o.results.at(0).series.front().year, 1999.3f);
}

// The memory limit and the work budget stop the run as the horizon does. One set from 2000 that
// would run 100 years, no recycling, no report rows unless given: after pass P the run is charged
// 8 (P + P / 4 + 8) for the set's history with its room and 8 P for its series, 8 P for the supply
// history and 8 (P + 1) for the demand series, 32 P + 8 (P / 4) + 72 bytes (104, 136, 168, 208,
// 240, 272, 304); each report row adds 4 bytes a year column through the pass's demand year,
// 4 (P + 1). Every pass costs a record's turn (recordturnunits) a record and the work of each
// model call.
struct limitcase {
    const char* name;
    runlimits limits;
    std::size_t reportrows;
    long long workpercall;
    bool pendingset;  // a second set, from 2010
    std::vector<std::string> reasons;
    std::size_t runpoints;  // the points of the running set's series: the passes it ran
};

TEST(Completemodel, TheMemoryLimitAndTheWorkBudgetStopTheRunInTheYearTheyArePassed)
{
    const runlimits none{runhorizon, 1000000, 1000000};
    const std::string memory167 = "stopped at the run's memory limit of 167 bytes: ";
    // 9 units a call: past two passes of the running set, not three (nor the two records' first).
    const long long budget = 2 * (9 + recordturnunits) + 3;
    const std::string work = "stopped at the run's work budget of " + std::to_string(budget) + " units: ";
    const long long turns = 3 * recordturnunits + 5;  // past three turns of one record, not four
    const std::vector<limitcase> cases = {
        // 168 passes 167 after the third pass, in 2002.
        {"memory passed", {runhorizon, 167, 1000000}, 0, 0, false, {memory167 + "still running in year 2002"}, 3},
        // 168 is not past 168: the fourth pass passes it.
        {"memory reached", {runhorizon, 168, 1000000}, 0, 0, false,
         {"stopped at the run's memory limit of 168 bytes: still running in year 2003"}, 4},
        // A pending record is stopped with the rest.
        {"memory, pending", {runhorizon, 167, 1000000}, 0, 0, true,
         {memory167 + "still running in year 2002", memory167 + "not yet started in year 2002"}, 3},
        // 10 report rows: 184, 256, 328, past 300 after the third pass (the set alone: the seventh).
        {"report rows", {runhorizon, 300, 1000000}, 10, 0, false,
         {"stopped at the run's memory limit of 300 bytes: still running in year 2002"}, 3},
        // A call and a turn a pass: past the budget after the third pass.
        {"work passed", {runhorizon, 1000000, budget}, 0, 9, false, {work + "still running in year 2002"}, 3},
        // The pending record's turns: past it after the second pass.
        {"work, pending", {runhorizon, 1000000, budget}, 0, 9, true,
         {work + "still running in year 2001", work + "not yet started in year 2001"}, 2},
        // A turn a pass without any model work: past it after the fourth.
        {"work, records alone", {runhorizon, 1000000, turns}, 0, 0, false,
         {"stopped at the run's work budget of " + std::to_string(turns) + " units: still running in year 2003"}, 4},
        // Both in the same pass: the memory limit is named.
        {"both", {runhorizon, 167, budget}, 0, 9, false, {memory167 + "still running in year 2002"}, 3},
        // Within both: the set runs its script to the end.
        {"within", none, 0, 9, false, {}, 100},
    };
    for (const limitcase& c : cases) {
        SCOPED_TRACE(c.name);
        runarguments args = baseargs();
        if (c.reportrows > 0) {
            args.outputs = outputshape{};
            args.outputs->sumrows = static_cast<long long>(c.reportrows);
        }
        args.fieldsets = {fieldset(2000, 1.0, "runs")};
        if (c.pendingset) {
            args.fieldsets.push_back(fieldset(2010, 2.0, "later"));
        }
        scriptedmodels scripts;
        scripts.workpercall = c.workpercall;
        scripts.fieldscripts[1.0] = std::vector<double>(100, 1.0);
        scripts.fieldscripts[2.0] = {1.0};
        const outcome o = runwith(args, scripts, c.limits);
        EXPECT_EQ(o.stoppedreasons, c.reasons);
        // The stopped set's series holds the years it ran; the next pass ends the run, and the
        // demand series reaches its demand year.
        ASSERT_EQ(o.results.at(0).series.size(), c.runpoints);
        EXPECT_EQ(o.results.at(0).series.back().year, 2000.0f + static_cast<float>(c.runpoints) - 1);
        const returningdata& demand = o.results.at(c.pendingset ? 2 : 1);
        EXPECT_EQ(demand.series.back().year, 2000.0f + static_cast<float>(c.runpoints) + 1);
        if (!c.reasons.empty()) {
            EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), static_cast<long>(c.runpoints) + 1);
        }
        EXPECT_EQ(scripts.fieldcalls.size(), c.runpoints + (c.pendingset && c.reasons.empty() ? 1 : 0));
    }
}

TEST(Completemodel, ADepositIsChargedItsProfileAndItsMinesAndItsSeriesEndsWhereItStopped)
{
    // A deposit booked 20 years ahead is charged its profile from its first call, with its room
    // and as its series (8 x 33 + 8 x 20), and its mines' fixed part: more than 424 bytes after
    // the first pass, past a limit of 300.
    struct depositcase {
        long long limit;
        std::size_t points;
    };
    for (const depositcase& c : {depositcase{300, 1}, depositcase{1000000, 20}}) {
        SCOPED_TRACE(c.limit);
        runarguments args = baseargs();
        args.deposits = {deposit(2000, 3.0, "booked")};
        scriptedmodels scripts;
        scripts.depositscripts[3.0] = {std::vector<double>(20, 2.0), 2.0};
        const outcome o = runwith(args, scripts, {runhorizon, c.limit, 1000000});
        EXPECT_EQ(o.results.at(0).series.size(), c.points);
        if (c.points == 1) {
            ASSERT_EQ(o.stopped.size(), 1u);
            EXPECT_EQ(o.stopped[0].reason, "stopped at the run's memory limit of 300 bytes: still running in year 2000");
        } else {
            EXPECT_TRUE(o.stopped.empty());
        }
    }
}

// The outputs' charge: one set from 2000 that would run 100 years, told that its series fills a
// row of 10 label bytes in the summary and in its country report and that one row spans the grid;
// the demand series fills a row of its own. Cells of 13 bytes, raw lines of 26, rows of 10 cells
// besides their years. After pass P the set's rows and raw file hold 20 + 4 P cells and 20 + 52 P
// bytes, the demand series' (P + 1 points) 13 + 3 P cells and 39 (P + 1) bytes, the grid row
// 11 + P cells and 13 (P + 1) bytes: 44 + 8 P cells and 104 P + 72 bytes (176, 280, 384). The
// work is a record's turn a pass and outputcellunits a cell.
outputshape chargedshape(std::vector<recordoutput> records, long long gridrows, long long rawline)
{
    outputshape shape;
    shape.records = std::move(records);
    shape.gridrows = gridrows;
    shape.valuecellbytes = 13;
    shape.yearcellbytes = 10;
    shape.rawlinebytes = rawline;
    return shape;
}

struct outputcase {
    const char* name;
    runlimits limits;
    std::vector<std::string> reasons;
    std::size_t runpoints;
};

TEST(Completemodel, WhatTheOutputsWouldTakeStopsTheRunInTheYearItPassesALimit)
{
    const std::string output300 = "stopped at the run's output limit of 300 bytes: ";
    const long long cellbudget = 2 * recordturnunits + outputcellunits * (44 + 8 * 2) + 1;
    const std::vector<outputcase> cases = {
        {"output passed", {runhorizon, 1000000, 1000000, 300}, {output300 + "still running in year 2002"}, 3},
        {"output reached", {runhorizon, 1000000, 1000000, 384},
         {"stopped at the run's output limit of 384 bytes: still running in year 2003"}, 4},
        // Past two passes' work, not three.
        {"work with the cells", {runhorizon, 1000000, cellbudget, runoutputlimit},
         {"stopped at the run's work budget of " + std::to_string(cellbudget) + " units: still running in year 2002"},
         3},
        {"within", {runhorizon, 1000000, 1000000, 1000000}, {}, 100},
    };
    for (const outputcase& c : cases) {
        SCOPED_TRACE(c.name);
        runarguments args = baseargs();
        args.fieldsets = {fieldset(2000, 1.0, "runs")};
        args.outputs = chargedshape({{2, 10}, {1, 0}}, 1, 26);
        scriptedmodels scripts;
        scripts.fieldscripts[1.0] = std::vector<double>(100, 1.0);
        const outcome o = runwith(args, scripts, c.limits);
        EXPECT_EQ(o.stoppedreasons, c.reasons);
        EXPECT_EQ(o.results.at(0).series.size(), c.runpoints);
        EXPECT_EQ(o.results.at(1).series.back().year, 2000.0f + static_cast<float>(c.runpoints) + 1);
    }
}

// A deposit that ends in its first year with production booked for 50 years widens the grid to
// 50 columns at once: its report rows are charged that wide (one grid row of 13 bytes a column,
// 650 bytes, past a limit of 130; the rows of yearly sums, 10 of them, 2,000 bytes past a memory
// limit of 1,000). The run stops after its first pass, a set from 2000 with it, and the deposit's
// series is cut at the last pass's demand year, 2002.
TEST(Completemodel, BookedYearsCountInTheGridAndAreCutWhenALimitStopsTheRun)
{
    struct bookedcase {
        runlimits limits;
        std::string limit;
    };
    for (const bookedcase& c : {bookedcase{{runhorizon, 1000000, 1000000, 130}, "the run's output limit of 130 bytes"},
                                bookedcase{{runhorizon, 1000, 1000000, 1000000}, "the run's memory limit of 1000 bytes"}}) {
        SCOPED_TRACE(c.limit);
        runarguments args = baseargs();
        args.fieldsets = {fieldset(2000, 1.0, "runs")};
        args.deposits = {deposit(2000, 3.0, "booked")};
        args.outputs = chargedshape({{0, 0}, {0, 0}, {0, 0}}, 1, 0);
        args.outputs->sumrows = c.limits.memorylimit == 1000 ? 10 : 0;
        scriptedmodels scripts;
        scripts.fieldscripts[1.0] = std::vector<double>(100, 1.0);
        scripts.depositscripts[3.0] = {std::vector<double>(50, 2.0), 1.0};
        const outcome o = runwith(args, scripts, c.limits);
        ASSERT_EQ(o.stopped.size(), 2u);
        EXPECT_EQ(o.stopped[0].reason, "stopped at " + c.limit + ": still running in year 2000");
        EXPECT_EQ(o.stopped[1].title, "booked+b+c+d+e+f");
        EXPECT_EQ(o.stopped[1].reason,
                  "its series is cut at " + c.limit + ": production is booked to year 2049, past year 2002");
        EXPECT_EQ(yearsof(o.results.at(1)), (std::vector<float>{2000, 2001, 2002}));
        EXPECT_EQ(o.results.at(2).series.back().year, 2002.0f);
    }
}

TEST(Completemodel, WithoutRecordsOnePassAtYearZero)
{
    runarguments args = baseargs();
    args.recycleparams.at(1) = 1.0;
    scriptedmodels scripts;
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(o.out, "0\n");
    ASSERT_EQ(o.results.size(), 2u);
    EXPECT_EQ(yearsof(o.results[0]), (std::vector<float>{0, 1}));
    EXPECT_EQ(yearsof(o.results[1]), (std::vector<float>{0}));
}

TEST(Completemodel, DisruptionChecksAtSetUp)
{
    runarguments args = baseargs();
    args.fieldsets = {fieldset(2000, 1.0, "f")};
    args.fieldsets[0].disruptions = {{2000, 2000, 1, 0.5}, {2005, 2010, 1, 0.5}, {2010, 2012, 1, 0.5}};
    args.deposits = {deposit(2000, 2.0, "d1"), deposit(2000, 3.0, "d2")};
    args.deposits[1].disruptions = {{2000, 2006, 1, 0.5}, {2005, 2010, 1, 0.5}, {2009.5, 2012, 1, 0.5}};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0};
    scripts.depositscripts[2.0] = {{1.0}, 1.0};
    scripts.depositscripts[3.0] = {{1.0}, 1.0};
    const outcome o = runwith(args, scripts);
    EXPECT_EQ(o.out.substr(0, o.out.find("2000\n")),
              "your disruptions make no sense\n"
              "the disruptions overlap incorrectly 2 2006 2005\n"
              "the disruptions overlap incorrectly 2 2010 2009.5\n");
}

}  // namespace
}  // namespace supplysim
