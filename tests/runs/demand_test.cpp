/*
 * Tests the demand side of the run: the fuel-share and demand-scale curves, share clamping,
 * unit-demand growth, and the per-kind demand state across a run. The state tests follow one call
 * order: startdemand, then firstyeardemand, then for each later year yearlydemand, startsupplies,
 * setting each kind's supply, and updateshortages with a pass number. Messages go to an
 * ostringstream, and tests compare its text exactly. The demand type comes from readdemandtype,
 * where "all" drives only the total kind and "components" drives the fuels too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "driver/inputs.h"
#include "runs/demand.h"

namespace supplysim {
namespace {

// The fuel-share constants the driver passes, a flat demand scale of 2 and simple demand
// parameters.
modelparams demandparams()
{
    // The fields below replace the demand settings but keep the fuel-share curve constants from
    // the driver.
    modelparams p = buildrunarguments(inputtables{}).params;
    p.initialunitdemand = 100.0;
    p.growthrate = 0.02;
    p.maxunitdemand = 1000.0;
    p.demandresponse = 0.1;
    p.deadbandwidth = 0.1;
    p.excessthreshold = 0.2;
    p.spinupyears = 2.0;
    // Early and late scale are both 2, so the curve gives 2 in every year whatever its rate,
    // mid-year, Q and nu; the expected demands below multiply unitdemand by 2 for this reason.
    p.demandscalelate = 2.0;
    p.demandscaleearly = 2.0;
    p.demandscalerate = 0.05;
    p.demandscalemidyear = 1950.0;
    p.demandscaleq = 1.0;
    p.demandscalenu = 1.0;
    return p;
}

TEST(Demandcurves, FuelSharesOfTheDriverConstants)
{
    struct Case {
        double year;
        double coal;
        double gas;
        double oil;
    };
    // Coal 100 - (100 - 29.5) / (1 + 10 exp(-0.03 x 25 (y - 1966)))^(1/25) and gas
    // 27 / 2 tanh(0.03 (y - 1960)) + 27 / 2, to three places.
    const modelparams p = demandparams();
    // Oil has no curve of its own and is the remainder, e.g. at 1966: 100 - 35.948 - 15.904 =
    // 48.148.
    for (const Case& c : {Case{1900, 91.123, 0.718, 8.159}, Case{1966, 35.948, 15.904, 48.148},
                          Case{2000, 29.5, 24.754, 45.746}}) {
        const double coal = fraccoalcurve(p, c.year);
        const double gas = fracgascurve(p, c.year);
        EXPECT_NEAR(coal, c.coal, 0.0005) << c.year;
        EXPECT_NEAR(gas, c.gas, 0.0005) << c.year;
        EXPECT_NEAR(100.0 - coal - gas, c.oil, 0.0005) << c.year;
    }
}

TEST(Demandcurves, DemandScaleRunsFromEarlyToLate)
{
    modelparams p = demandparams();
    p.demandscaleearly = 1.0;
    p.demandscalelate = 3.0;
    // At the mid-year with Q 1 and nu 1 the curve stands half-way.
    EXPECT_DOUBLE_EQ(demandscalecurve(p, 1950.0), 2.0);
    // Far from the mid-year the curve reaches the early value in the past and the late value in
    // the future, within 1e-12.
    EXPECT_NEAR(demandscalecurve(p, 1000.0), 1.0, 1e-12);
    EXPECT_NEAR(demandscalecurve(p, 3000.0), 3.0, 1e-12);
}

TEST(Demandcurves, ClampsSharesOutsideZeroToHundred)
{
    struct Case {
        double share;
        double result;
        std::string message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A share outside 0 to 100 is clamped to the nearer bound and reported with its name and
    // value; the bounds themselves and values inside pass with no message.
    for (const Case& c : {Case{101.5, 100.0, "shoot fraccoal is wrong 101.5\n"},
                          Case{-0.25, 0.0, "shoot fraccoal is wrong -0.25\n"}, Case{100.0, 100.0, ""},
                          Case{0.0, 0.0, ""}, Case{42.0, 42.0, ""}}) {
        std::ostringstream out;
        EXPECT_EQ(clampshare(c.share, "fraccoal", out), c.result) << c.share;
        EXPECT_EQ(out.str(), c.message);
    }
    std::ostringstream out;
    // NaN is returned as NaN and writes no message.
    EXPECT_TRUE(std::isnan(clampshare(nan, "fracoil", out)));
    EXPECT_EQ(out.str(), "");
}

TEST(Unitdemand, GrowthWithCeilingAndFloor)
{
    struct Case {
        const char* what;
        double unitdemand;
        double shortage;
        double growthrate;
        double demandresponse;
        double maxunitdemand;
        double result;
    };
    const double e = std::exp(1.0);
    // The factor is exp(growthrate) minus demandresponse times shortage, e.g. exp(0.02) - 0.1 x
    // 0.5. In the ceiling cases 90 x exp(0.5), about 148.4, passes 100 and is cut to 100, while a
    // demand already above the ceiling gets no growth and only loses the penalty: 200 - 200 x 0.1
    // x 0.5 = 190.
    const std::vector<Case> cases = {
        {"plain growth less the shortage penalty", 100.0, 0.5, 0.02, 0.1, 1000.0, (std::exp(0.02) - 0.05) * 100.0},
        {"surplus raises the factor", 100.0, -0.5, 0.02, 0.1, 1000.0, (std::exp(0.02) + 0.05) * 100.0},
        {"below the ceiling ends at it", 90.0, 0.0, 0.5, 0.1, 100.0, 100.0},
        {"above the ceiling stays", 200.0, 0.0, 0.5, 0.1, 150.0, 200.0},
        {"above the ceiling loses the penalty", 200.0, 0.5, 0.5, 0.1, 150.0, 200.0 - 200.0 * 0.1 * 0.5},
        {"ceiling branch floored at 0", 200.0, 1.5, 1.0, 1.0, 100.0, 0.0},
        {"negative candidate gives 0", 100.0, 5.0, 0.02, 1.0, 1000.0, 0.0},
        {"0 stays 0", 0.0, -3.0, 0.02, 1.0, 1000.0, 0.0},
    };
    for (const Case& c : cases) {
        modelparams p;
        p.demandresponse = c.demandresponse;
        p.maxunitdemand = c.maxunitdemand;
        // EXPECT_EQ on doubles, so the function must produce these expressions bit for bit;
        // growthrate comes from the argument, not from p.
        EXPECT_EQ(grownunitdemand(c.unitdemand, c.shortage, c.growthrate, p), c.result) << c.what;
    }
    // The ceiling-branch case of the floor: candidate 243.656, unfloored 200 - 300 = -100.
    EXPECT_NEAR((e - 1.5) * 200.0, 243.656, 0.0005);
}

TEST(Demandside, AllModeSeriesAndSpinUp)
{
    const modelparams p = demandparams();
    std::ostringstream out;
    // Demand starts at initialunitdemand 100.
    demandstate d = startdemand(p);
    firstyeardemand(d, p, readdemandtype("all"), 1900.0, out);
    ASSERT_EQ(d.of(demandkind::all).series.size(), 1u);
    EXPECT_EQ(d.of(demandkind::all).series[0].year, 1900.0f);
    // The first point is unitdemand 100 times scale 2, stored as float.
    EXPECT_EQ(d.of(demandkind::all).series[0].value, 200.0f);

    // Pass 1: one growth step with zero shortage; the supply falls short of the demand, but
    // pass 1 is a spin-up pass.
    yearlydemand(d, p, readdemandtype("all"), 1901.0, out);
    const double u1 = 100.0 * std::exp(0.02);
    EXPECT_EQ(d.of(demandkind::all).unitdemand, u1);
    EXPECT_EQ(d.of(demandkind::all).series.at(1).value, static_cast<float>(u1 * 2.0));
    startsupplies(d, p, readdemandtype("all"), out);
    d.of(demandkind::all).supply = 100.0;
    // Demand 2 x 102.02, about 204, is over the supply 100, yet the shortage stays 0 in this pass.
    updateshortages(d, p, readdemandtype("all"), 1, out);
    EXPECT_EQ(d.of(demandkind::all).shortage, 0.0);

    // Pass 3 is past the spin-up: demand of yearnext against this year's supply.
    yearlydemand(d, p, readdemandtype("all"), 1902.0, out);
    const double u2 = d.of(demandkind::all).unitdemand;
    startsupplies(d, p, readdemandtype("all"), out);
    d.of(demandkind::all).supply = 100.0;
    // Pass 3 is past spinupyears 2, so the shortage is (demand - supply) / supply. u2 is about
    // 104.08 because the earlier shortage was 0, which gives about 1.08.
    updateshortages(d, p, readdemandtype("all"), 3, out);
    EXPECT_EQ(d.of(demandkind::all).shortage, (u2 * 2.0 - 100.0) / 100.0);

    // A pass without supply keeps the shortage.
    const double kept = d.of(demandkind::all).shortage;
    startsupplies(d, p, readdemandtype("all"), out);
    // No supply was set after startsupplies, so the shortage is left as it was.
    updateshortages(d, p, readdemandtype("all"), 4, out);
    EXPECT_EQ(d.of(demandkind::all).shortage, kept);

    // The other kinds are never supplied or banded in this mode; their series stay empty.
    EXPECT_TRUE(d.of(demandkind::oil).series.empty());
    EXPECT_EQ(d.of(demandkind::coal).shortage, 0.0);
    EXPECT_EQ(out.str(), "");
}

TEST(Demandside, DeadBandAndExcess)
{
    struct Case {
        double shortage;
        double banded;
        double excess;
    };
    const modelparams p = demandparams();  // band 0.1, threshold 0.2
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The band trims 0.1 toward zero and zeroes any shortage within plus or minus 0.1. Excess is
    // the shortage above the 0.2 threshold, never negative. NaN gives 0 for both.
    for (const Case& c : {Case{0.5, 0.5 - 0.1, 0.5 - 0.2}, Case{0.05, 0.0, 0.0}, Case{0.1, 0.0, 0.0},
                          Case{-0.1, 0.0, 0.0}, Case{-0.3, -0.3 + 0.1, 0.0}, Case{0.0, 0.0, 0.0},
                          Case{nan, 0.0, 0.0}}) {
        std::ostringstream out;
        demandstate d = startdemand(p);
        d.of(demandkind::all).shortage = c.shortage;
        // The 7s are preset so the test shows that startsupplies overwrites both fields.
        d.of(demandkind::all).bandedshortage = 7.0;
        d.of(demandkind::all).excessshortage = 7.0;
        startsupplies(d, p, readdemandtype("all"), out);
        EXPECT_EQ(d.of(demandkind::all).bandedshortage, c.banded) << c.shortage;
        EXPECT_EQ(d.of(demandkind::all).excessshortage, c.excess) << c.shortage;
    }
}

// In components mode each fuel's point is its share times unitdemand times scale over 100, cast to
// float, and the total is the float sum of those points.
TEST(Demandside, ComponentsSumTheTotalPointInSinglePrecision)
{
    modelparams p = demandparams();
    p.initialunitdemand = 123.456789;
    std::ostringstream out;
    demandstate d = startdemand(p);
    firstyeardemand(d, p, readdemandtype("components"), 1966.0, out);
    const double u = 123.456789;
    const double coalshare = fraccoalcurve(p, 1966.0);
    const double gasshare = fracgascurve(p, 1966.0);
    const double oilshare = 100.0 - coalshare - gasshare;
    const float coal = static_cast<float>(coalshare * u * 2.0 / 100.0);
    const float gas = static_cast<float>(gasshare * u * 2.0 / 100.0);
    const float oil = static_cast<float>(oilshare * u * 2.0 / 100.0);
    EXPECT_EQ(d.of(demandkind::coal).series.at(0).value, coal);
    EXPECT_EQ(d.of(demandkind::gas).series.at(0).value, gas);
    EXPECT_EQ(d.of(demandkind::oil).series.at(0).value, oil);
    // Summing coal and gas first in float matches the order the total is added in; another order
    // may round differently.
    const float coalgas = coal + gas;
    EXPECT_EQ(d.of(demandkind::all).series.at(0).value, coalgas + oil);

    // Each fuel's shortage from its own share; the kind all from unitdemand times demandscale.
    startsupplies(d, p, readdemandtype("components"), out);
    d.of(demandkind::all).supply = 100.0;
    d.of(demandkind::oil).supply = 50.0;
    d.of(demandkind::coal).supply = 40.0;
    updateshortages(d, p, readdemandtype("components"), 3, out);
    EXPECT_EQ(d.of(demandkind::all).shortage, (u * 2.0 - 100.0) / 100.0);
    EXPECT_EQ(d.of(demandkind::oil).shortage, (oilshare * u * 2.0 / 100.0 - 50.0) / 50.0);
    EXPECT_EQ(d.of(demandkind::coal).shortage, (coalshare * u * 2.0 / 100.0 - 40.0) / 40.0);
    // Gas got no supply, so its shortage keeps its start value of 0.
    EXPECT_EQ(d.of(demandkind::gas).shortage, 0.0);  // no gas supply: kept

    // Band and excess of the fuels from their own shortages; the kind all is left alone.
    d.of(demandkind::all).bandedshortage = 7.0;
    startsupplies(d, p, readdemandtype("components"), out);
    EXPECT_EQ(d.of(demandkind::oil).bandedshortage, d.of(demandkind::oil).shortage - 0.1);
    // In components mode startsupplies bands only the fuels, so the total's preset 7 stays.
    EXPECT_EQ(d.of(demandkind::all).bandedshortage, 7.0);
    EXPECT_EQ(out.str(), "");
}

TEST(Demandside, ComponentsClampTheSharesInOrder)
{
    modelparams p = demandparams();
    p.fraccoalearly = 120.0;
    // Coal 120 is clamped to 100 before oil is taken from it: gas is 13.5 at 1960, so oil is 100 -
    // 100 - 13.5 = -13.5, which is clamped to 0. Gas is in range and writes no message.
    p.fraccoallate = 120.0;  // coal 120 -> 100, gas 13.5 at 1960, oil -13.5 -> 0
    std::ostringstream out;
    demandstate d = startdemand(p);
    firstyeardemand(d, p, readdemandtype("components"), 1960.0, out);
    EXPECT_EQ(out.str(), "shoot fraccoal is wrong 120\nshoot fracoil is wrong -13.5\n");
    EXPECT_EQ(d.fraccoal, 100.0);
    EXPECT_EQ(d.fracoil, 0.0);
    EXPECT_EQ(d.of(demandkind::oil).series.at(0).value, 0.0f);
}

TEST(Demandside, AnUnknownDemandTypeIsReportedAtEachSiteWhoseWorkItSkips)
{
    const modelparams p = demandparams();
    std::ostringstream out;
    demandstate d = startdemand(p);
    firstyeardemand(d, p, readdemandtype("All"), 1900.0, out);
    yearlydemand(d, p, readdemandtype("All"), 1901.0, out);
    d.of(demandkind::all).shortage = 0.5;
    startsupplies(d, p, readdemandtype("All"), out);
    d.of(demandkind::all).supply = 10.0;
    // The type name is matched by case, so "All" is unknown; each of the four calls writes one
    // line and skips its series, banding and shortage work.
    updateshortages(d, p, readdemandtype("All"), 5, out);
    EXPECT_EQ(out.str(),
              "yo what demand type 1 ?? All\nyo what demand type 2 ?? All\n"
              "yo what demand type 3 ?? All\nyo what demand type 8 ?? All\n");
    for (const kinddemand& k : d.kinds) {
        EXPECT_TRUE(k.series.empty());
        // The growth step is not skipped for an unknown type, so every kind's unitdemand still
        // grows once.
        EXPECT_EQ(k.unitdemand, 100.0 * std::exp(0.02));  // still grown
    }
    EXPECT_EQ(d.of(demandkind::all).shortage, 0.5);
    // Banding was skipped, so this stays at its start value of 0 despite the shortage of 0.5.
    EXPECT_EQ(d.of(demandkind::all).bandedshortage, 0.0);
}

TEST(Demandside, GrowthChangeOnlyInItsExactYear)
{
    const modelparams p = demandparams();
    // The state's growth rate starts from p.growthrate, 0.02.
    demandstate d = startdemand(p);
    const std::vector<changer> changes = {{1902.0, 0.05}, {1901.0, 0.07}};
    // The year matches the second entry, but only the first entry is checked, so the rate is
    // unchanged.
    applygrowthchange(d.growthrate, changes, 1901.0);
    EXPECT_EQ(d.growthrate, 0.02);  // only the first element counts
    applygrowthchange(d.growthrate, changes, 1902.0);
    EXPECT_EQ(d.growthrate, 0.05);
    // An empty list leaves the rate unchanged.
    applygrowthchange(d.growthrate, {}, 1902.0);
    EXPECT_EQ(d.growthrate, 0.05);
}

}  // namespace
}  // namespace supplysim
