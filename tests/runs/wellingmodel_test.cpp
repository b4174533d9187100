/*
 * Tests wellingmodel, which runs field sets through scripted field models pass by pass alongside a
 * demand series. Each pass prints its year, steps the sets and grows demand by exp(growthrate -
 * demandresponse × shortage). The shortage is (demand - supply) / supply from the pass before. The
 * results hold one series per set, in input order, and then a demand series. Scripts are keyed by
 * the number given to fieldset. They record every model call in fieldcalls, so the tests can check
 * the growth arguments and years each set received.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "runs/wellingmodel.h"
#include "support/scriptedmodels.h"

namespace supplysim {
namespace {

using testsupport::fieldset;
using testsupport::scriptedmodels;

wellingparams baseparams()
{
    wellingparams p;
    p.initialdemand = 10.0;
    p.growthrate = 0.02;
    p.demandresponse = 0.1;
    p.wellgrowthfactor = 0.5;
    p.fieldgrowthfactor = 0.25;
    p.deadbandwidth = 0.1;
    return p;
}

struct wellsoutcome {
    std::vector<returningwells> results;
    std::string out;
    std::vector<stoppedrecord> stopped;
};

// Captures the printed progress, the result series and the stopped records of one run; scripts
// keeps the calls its models received.
wellsoutcome runwells(const std::vector<reservwelldata>& sets, const wellingparams& p, scriptedmodels& scripts,
                      const std::vector<changer>& changes = {}, const runlimits& limits = runlimits{})
{
    wellsoutcome o;
    std::ostringstream out;
    o.results = wellingmodel(sets, p, changes, out, o.stopped, scripts.models(), limits);
    o.out = out.str();
    return o;
}

// The demand series is always the last result.
std::vector<float> demandvalues(const wellsoutcome& o)
{
    std::vector<float> values;
    for (const mypair& point : o.results.back().series) {
        values.push_back(point.value);
    }
    return values;
}

// A script of 4, 5 and 0 gives the set three series points ending at 0. The run prints four
// passes, and demand holds the initial value plus one point for the next year of each pass.
TEST(Wellingmodel, OneSetFromItsFirstYear)
{
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {4.0, 5.0, 0.0};
    const wellsoutcome o = runwells({fieldset(2000, 1.0, "f")}, baseparams(), scripts);
    EXPECT_EQ(o.out, "2000\n2001\n2002\n2003\n");
    ASSERT_EQ(o.results.size(), 2u);
    EXPECT_EQ(o.results[0].title, "f+b+c+d+e+f");
    ASSERT_EQ(o.results[0].series.size(), 3u);
    EXPECT_EQ(o.results[0].series[0].year, 2000.0f);
    EXPECT_EQ(o.results[0].series[2].value, 0.0f);
    EXPECT_EQ(o.results[1].title, "demand");
    ASSERT_EQ(o.results[1].series.size(), 5u);  // P + 1
    EXPECT_EQ(o.results[1].series[0].year, 2000.0f);
    EXPECT_EQ(o.results[1].series[0].value, 10.0f);
    EXPECT_EQ(o.results[1].series[4].year, 2004.0f);
    EXPECT_EQ(scripts.fieldcalls.at(0).yearnext, 2001);
}

// Pass 1 sees no shortage, so d1 is 10 × exp(0.02), about 10.202. Against a supply of 4 the
// shortage is about 1.55. When supply reaches 0, the last demand point applies s2 again instead of
// a new shortage.
TEST(Wellingmodel, DemandFollowsTheShortage)
{
    wellingparams p = baseparams();
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {4.0, 20.0, 0.0};
    const wellsoutcome o = runwells({fieldset(2000, 1.0, "f")}, p, scripts);
    // Pass 1: no shortage yet. Pass 2: demand of 2002 with the shortage of pass 1.
    const double d1 = 10.0 * std::exp(0.02 - 0.1 * 0.0);
    const double s1 = (d1 - 4.0) / 4.0;
    const double d2 = d1 * std::exp(0.02 - 0.1 * s1);
    const double s2 = (d2 - 20.0) / 20.0;  // a surplus: negative
    const double d3 = d2 * std::exp(0.02 - 0.1 * s2);
    EXPECT_EQ(demandvalues(o), (std::vector<float>{10.0f, static_cast<float>(d1), static_cast<float>(d2),
                                                   static_cast<float>(d3), static_cast<float>(d3 * std::exp(0.02 - 0.1 * s2))}));
    // The growth arguments: the factors times the shortage and the banded shortage.
    ASSERT_EQ(scripts.fieldcalls.size(), 3u);
    // The first call has no shortage to pass on. Later calls get 0.5 times the shortage for wells,
    // and 0.25 times the shortage moved toward zero by the band width of 0.1 for fields.
    EXPECT_EQ(scripts.fieldcalls[0].wellgrowth, 0.0);
    EXPECT_EQ(scripts.fieldcalls[1].wellgrowth, 0.5 * s1);
    EXPECT_EQ(scripts.fieldcalls[1].fieldgrowth, 0.25 * (s1 - 0.1));
    EXPECT_EQ(scripts.fieldcalls[2].fieldgrowth, 0.25 * (s2 + 0.1));
    // A shortage of 0.5 with growthrate 0.02 and demandresponse 0.1 is a factor exp(-0.03).
    EXPECT_NEAR(std::exp(0.02 - 0.1 * 0.5), std::exp(-0.03), 1e-15);
}

TEST(Wellingmodel, AShortageOfAHalfCutsTheGrowthToExpMinus003)
{
    wellingparams p = baseparams();
    p.initialdemand = 15.0;
    p.growthrate = 0.0;  // pass 1 demands 15 exactly; the change brings the rate to 0.02 from pass 2
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {10.0, 0.0};  // supply 10 against 15: a shortage of exactly 0.5
    // The change at 2000 matches pass 1. It acts from pass 2 on, so pass 1 still uses a rate of 0.
    const wellsoutcome o = runwells({fieldset(2000, 1.0, "f")}, p, scripts, {{2000.0, 0.02}});
    const std::vector<float> demand = demandvalues(o);
    ASSERT_EQ(demand.size(), 4u);
    EXPECT_EQ(demand[1], 15.0f);
    EXPECT_EQ(demand[2], static_cast<float>(15.0 * std::exp(0.02 - 0.1 * 0.5)));
    EXPECT_NEAR(demand[2], 15.0 * std::exp(-0.03), 1e-5);
    // Wells receive their growth factor of 0.5 times the shortage of 0.5.
    EXPECT_EQ(scripts.fieldcalls.at(1).wellgrowth, 0.5 * 0.5);
}

TEST(Wellingmodel, NoResponseGrowsTheDemandByTheRateAlone)
{
    wellingparams p = baseparams();
    p.demandresponse = 0.0;
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0, 100.0, 0.0};
    // With no response the supply of 1 against 100 makes no difference: demand grows by exp(0.02)
    // each pass.
    const wellsoutcome o = runwells({fieldset(2000, 1.0, "f")}, p, scripts);
    double d = 10.0;
    std::vector<float> expected = {10.0f};
    for (int i = 0; i < 4; ++i) {
        d = d * std::exp(0.02 - 0.0 * 0.0);
        expected.push_back(static_cast<float>(d));
    }
    EXPECT_EQ(demandvalues(o), expected);
}

TEST(Wellingmodel, SpinUpHoldsTheShortageAtZero)
{
    wellingparams p = baseparams();
    p.spinupyears = 3.0;
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0, 1.0, 1.0, 1.0, 1.0, 0.0};
    const wellsoutcome o = runwells({fieldset(2000, 1.0, "f")}, p, scripts);
    // Spin-up of 3 years from 2000 keeps the shortage at zero for the first four calls; the fifth
    // sees a positive shortage.
    ASSERT_EQ(scripts.fieldcalls.size(), 6u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scripts.fieldcalls[i].wellgrowth, 0.0) << i;
    }
    EXPECT_GT(scripts.fieldcalls[4].wellgrowth, 0.0);
    const std::vector<float> demand = demandvalues(o);
    double d = 10.0;
    for (std::size_t i = 1; i <= 4; ++i) {
        d = d * std::exp(0.02);
        EXPECT_EQ(demand.at(i), static_cast<float>(d)) << i;
    }
    // A supply of 1 against a demand near 11 is a shortage, which slows growth once spin-up ends.
    EXPECT_LT(demand.at(5), static_cast<float>(d * std::exp(0.02)));
}

TEST(Wellingmodel, AGrowthChangeActsFromTheNextPass)
{
    wellingparams p = baseparams();
    p.demandresponse = 0.0;
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0, 1.0, 1.0, 1.0, 0.0};
    const wellsoutcome o = runwells({fieldset(2000, 1.0, "f")}, p, scripts, {{2002.0, 0.5}});
    const std::vector<float> demand = demandvalues(o);
    const double d3 = 10.0 * std::exp(0.02) * std::exp(0.02) * std::exp(0.02);
    // Demand point 3, computed in pass 3 of 2002, uses the old rate; point 4 uses 0.5.
    EXPECT_EQ(demand.at(3), static_cast<float>(d3));  // pass 3 (2002) still at the old rate
    EXPECT_EQ(demand.at(4), static_cast<float>(d3 * std::exp(0.5)));
}

TEST(Wellingmodel, TwoSetsThenTheDemand)
{
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {1.0};
    scripts.fieldscripts[2.0] = {2.0, 0.0};
    const wellsoutcome o = runwells({fieldset(2001, 1.0, "one"), fieldset(2000, 2.0, "two")}, baseparams(), scripts);
    ASSERT_EQ(o.results.size(), 3u);
    EXPECT_EQ(o.results[0].title, "one+b+c+d+e+f");
    EXPECT_EQ(o.results[1].title, "two+b+c+d+e+f");
    EXPECT_EQ(o.results[2].title, "demand");
    // Series follow the order the sets were given, not their start years. Demand starts at the
    // earliest start year, 2000.
    EXPECT_EQ(o.results[0].series.at(0).year, 2001.0f);
    EXPECT_EQ(o.results[2].series.at(0).year, 2000.0f);
}

TEST(Wellingmodel, AFractionalRunstartRepeatsTheFirstEntry)
{
    wellingparams p = baseparams();
    p.yearoffset = 0.5;
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {4.0, 0.0};
    // An offset of 0.5 keeps the start base at 2000 and puts the run start at 2000.5, so the set
    // first runs in 2001.
    const wellsoutcome o = runwells({fieldset(2000, 1.0, "f")}, p, scripts);
    EXPECT_EQ(o.out, "2000\n2001\n2002\n2003\n");  // runs from 2001
    EXPECT_EQ(scripts.fieldcalls.at(0).yearoffset, 0);
    EXPECT_EQ(scripts.fieldcalls.at(0).yearnext, 2002);
    const std::vector<mypair>& s = o.results.at(0).series;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].year, 2000.0f);
    // The set's series still starts at 2000 and repeats its first entry there and at 2001.
    EXPECT_EQ(s[0].value, 4.0f);
    EXPECT_EQ(s[1].year, 2001.0f);
    EXPECT_EQ(s[1].value, 4.0f);
    EXPECT_EQ(s[2].year, 2002.0f);
    EXPECT_EQ(s[2].value, 0.0f);
}

TEST(Wellingmodel, WithoutSetsOnePassAtYearZero)
{
    scriptedmodels scripts;
    // With no sets the single pass is at year 0, and demand grows once from 10.
    const wellsoutcome o = runwells({}, baseparams(), scripts);
    EXPECT_EQ(o.out, "0\n");
    ASSERT_EQ(o.results.size(), 1u);
    ASSERT_EQ(o.results[0].series.size(), 2u);
    EXPECT_EQ(o.results[0].series[0].year, 0.0f);
    EXPECT_EQ(o.results[0].series[0].value, 10.0f);
    EXPECT_EQ(o.results[0].series[1].year, 1.0f);
    EXPECT_EQ(o.results[0].series[1].value, static_cast<float>(10.0 * std::exp(0.02)));
}

TEST(Wellingmodel, ChecksDisruptionsAndStopsIdleSets)
{
    reservwelldata idle = fieldset(2000, 1.0, "idle");
    idle.disruptions = {{2010, 2005, 1, 0}};
    scriptedmodels scripts;
    scripts.fieldscripts[1.0] = {};
    // An empty script leaves the set producing nothing, and its disruption ends before it starts,
    // which prints the warning first.
    const wellsoutcome o = runwells({idle}, baseparams(), scripts);
    EXPECT_EQ(o.out.substr(0, 36), "your disruptions make no sense\n2000\n");
    ASSERT_EQ(o.stopped.size(), 1u);
    EXPECT_EQ(o.stopped[0].title, "idle+b+c+d+e+f");
    EXPECT_EQ(o.stopped[0].reason, "stopped after 1000 running years without production: it produced nothing");
    // The set is stopped after 1000 running years. The demand series has two points more than the
    // set's series.
    EXPECT_EQ(o.results.at(0).series.size(), 1000u);
    EXPECT_EQ(o.results.at(1).series.size(), 1002u);
}

TEST(Wellingmodel, TheLimitsStopASetAsInTheIntegratedRun)
{
    struct limitcase {
        const char* name;
        double yearoffset;
        runlimits limits;
        long long workpercall;
        std::string reason;
        std::size_t calls;       // the passes the set ran
        float firstseriesyear;   // the first point of the set's series
        std::size_t points;      // the points of the set's series
        float lastdemandyear;    // the last point of the demand series
    };
    const std::vector<limitcase> cases = {
        // 10 year columns from 2000: the demand points of 2000 to 2009 (9 passes); the set is
        // stopped after the 8th, and its series ends in 2007.
        {"horizon", 0.0, {10}, 0, "stopped at the run's horizon of 10 years: still running in year 2007", 8,
         2000.0f, 8, 2009.0f},
        // An offset just below 0 leaves startbase at 2000 and puts runstart at 1999.9999999999, a
        // year whose 32-bit float is 2000; the set's series starts in 1999 all the same, so the 10
        // columns are 1999 to 2008: one pass fewer than from 2000.
        {"horizon from the set's first whole year", -1e-10, {10}, 0,
         "stopped at the run's horizon of 10 years: still running in year 2006", 7, 1999.0f, 8, 2008.0f},
        // After pass P the run is charged 8 (P + P / 4 + 8) for the set's history with its room,
        // 8 P for its series and 8 (P + 1) for the demand series: 120, then 144, past 143 after
        // the third pass.
        {"memory", 0.0, {runhorizon, 143, 1000000}, 5,
         "stopped at the run's memory limit of 143 bytes: still running in year 2002", 3, 2000.0f, 3, 2004.0f},
        // 5 units a call and a record's turn a pass: past two passes, not three.
        {"work", 0.0, {runhorizon, 1000000, 2 * (5 + recordturnunits) + 5}, 5,
         "stopped at the run's work budget of " + std::to_string(2 * (5 + recordturnunits) + 5) +
             " units: still running in year 2002",
         3, 2000.0f, 3, 2004.0f},
    };
    for (const limitcase& c : cases) {
        SCOPED_TRACE(c.name);
        wellingparams p = baseparams();
        p.yearoffset = c.yearoffset;
        scriptedmodels scripts;
        scripts.workpercall = c.workpercall;
        // 100 entries of 1.0 keep the set running well past every limit tested, so only the limit
        // ends it.
        scripts.fieldscripts[1.0] = std::vector<double>(100, 1.0);
        const wellsoutcome o = runwells({fieldset(2000, 1.0, "runs")}, p, scripts, {}, c.limits);
        ASSERT_EQ(o.stopped.size(), 1u);
        EXPECT_EQ(o.stopped[0].reason, c.reason);
        EXPECT_EQ(scripts.fieldcalls.size(), c.calls);
        ASSERT_EQ(o.results.at(0).series.size(), c.points);
        EXPECT_EQ(o.results.at(0).series.front().year, c.firstseriesyear);
        EXPECT_EQ(o.results.at(1).series.back().year, c.lastdemandyear);
    }
}

}  // namespace
}  // namespace supplysim
