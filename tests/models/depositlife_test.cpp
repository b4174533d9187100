// Deposits stepped over their whole life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <sstream>

#include "models/deposit.h"
#include "runs/setup.h"

namespace supplysim {
namespace {

struct lifeoutcome {
    painful last;
    std::vector<painful> years;  // the state returned by each call
    std::string messages;
};

// Steps a deposit set up from `record` until it is no longer active (at most `maxyears` calls);
// `check` sees the state each call returns.
template <typename PassFor, typename Check>
lifeoutcome steplife(const reservdata& record, PassFor passfor, int maxyears, Check check)
{
    const depositstart start = startdeposit(record, 0);
    lifeoutcome life;
    painful st = start.state;
    std::ostringstream out;
    for (int y = 1; st.active && y <= maxyears; ++y) {
        st = painfulmodelproc(std::move(st), start.settings, passfor(y), out);
        check(st);
    }
    life.last = std::move(st);
    life.messages = out.str();
    return life;
}

// The same, keeping every year's state.
template <typename PassFor>
lifeoutcome steplife(const reservdata& record, PassFor passfor)
{
    std::vector<painful> years;
    lifeoutcome life = steplife(record, passfor, 400, [&](const painful& st) { years.push_back(st); });
    life.years = std::move(years);
    return life;
}

double wholelife(const painful& st)
{
    return std::accumulate(st.profile.begin(), st.profile.end(), 0.0);
}

// Mines of URR 100, peak 10, ramp 2; 400 in all; cap off.
reservdata smalldeposit()
{
    reservdata r;
    r.startyear = 2000;
    r.peakearly = 10;
    r.peaklate = 10;
    r.peakmidyear = 2000;
    r.peaksteep = 0.1;
    r.lifeearly = 12;
    r.lifelate = 12;
    r.growthcoef = 2;
    r.rampyears = 2;
    r.totalurr = 400;
    r.upgradeyears = 1;
    return r;
}

depositpass plainpass(int y)
{
    depositpass p;
    p.yearindex = y;
    return p;
}

TEST(DepositLife, SmallDepositWithAnUpgradeACapAndADisruption)
{
    // The small deposit with a cap of 30, one upgrade allowed in year index 4 and a disruption
    // from 2010 to 2012 falling to half.
    reservdata r = smalldeposit();
    r.capfactor = 1;
    r.caplimit = 30;
    r.disruptions = {{2010, 2012, 1, 0.5}};
    const lifeoutcome life = steplife(r, [](int y) {
        depositpass p;
        p.yearindex = y;
        p.upgradefactor = 1;
        p.excess = y == 4 ? 0.01 : 0;
        return p;
    });
    const std::vector<painful>& at = life.years;
    ASSERT_EQ(at.size(), 36u);
    EXPECT_FALSE(life.last.active);
    EXPECT_EQ(life.messages, "");
    const double growthlevel = (std::exp(-2.0) * 100 - 400) / (std::exp(-2.0) - 1);

    // Year 1: the first mine; year 2: the target passes the 100 developed, so a second mine is
    // counted (developed 200) and opened in year 3 next to the first one's plateau.
    EXPECT_EQ(at[0].thisyear, 0.625);
    EXPECT_EQ(at[0].lastyear, 2013);
    const double rw2 = std::exp(-2 * 0.625 / 400);
    EXPECT_EQ(at[1].reserves, 100 * ((growthlevel - growthlevel * rw2) / 100 + rw2 + 0));
    EXPECT_EQ(at[1].minestarget, 2);
    EXPECT_EQ(at[1].developed, 200);
    EXPECT_EQ(at[2].online.size(), 2u);
    EXPECT_EQ(at[2].peaktrial, 20);

    // Year 4: ceil(2 * 0.01) = 1 upgrade; the younger mine, with more left (99.375), is the one.
    // Its trial peaks at the cap (10 + 20), which passes.
    const cmines& up = at[3].online.at(0);
    EXPECT_EQ(up.startindex, 3);
    EXPECT_EQ(up.upgraded, 2);
    EXPECT_EQ(up.urratupgrade, 99.375);
    EXPECT_EQ(at[3].online.at(1).upgraded, -1);
    EXPECT_EQ(at[3].peaktrial, 30);

    // Year 7 counts a third mine; in year 8 the cap (30 already booked) rejects it: it waits
    // with its whole URR and comes off the target and the developed URR.
    EXPECT_EQ(at[6].minestarget, 3);
    EXPECT_EQ(at[7].generated, 3);
    ASSERT_EQ(at[7].waiting.size(), 1u);
    EXPECT_EQ(at[7].waiting[0].remaining, 100);
    EXPECT_EQ(at[7].minestarget, 2);
    EXPECT_EQ(at[7].developed, 200);
    // Year 10 counts it back; year 11 reopens it, and the disruption starts with three online.
    EXPECT_EQ(at[9].minestarget, 3);
    EXPECT_EQ(at[9].developed, 300);
    EXPECT_TRUE(at[10].waiting.empty());
    EXPECT_EQ(at[10].online.back().startindex, 11);
    EXPECT_TRUE(at[10].indisruption);
    EXPECT_EQ(at[10].onlineatdisruption, 3);
    EXPECT_EQ(at[10].targetatdisruption, 3);
    EXPECT_EQ(at[10].reservesatdisruption, at[9].reserves);
    // 2012, factor 0.5: the target ceil(0.5 * 3) + 0 = 2; the disruption ends in 2013, where
    // shutting one mine puts it back.
    EXPECT_EQ(at[12].minestarget, 2);
    EXPECT_FALSE(at[13].indisruption);
    EXPECT_EQ(at[13].shutnet, 1);
    EXPECT_EQ(at[13].shuttotal, 0);

    // The yearly production: the upgraded mine's doubled plateau and its two units' ends, e.g.
    // year 9: the first mine's 10, the upgraded mine's first unit (URR 55.3125) 7.65380859375
    // and its added unit (URR 44.6875 from year index 5) 9.99755859375.
    const std::vector<double> early = {0.625, 5, 10, 15, 20, 25, 29.375, 30, 27.6513671875, 20, 12.3486328125, 10};
    for (std::size_t y = 0; y < early.size(); ++y) {
        EXPECT_EQ(at[y].thisyear, early[y]) << y + 1;
        EXPECT_EQ(life.last.profile[y], early[y]) << y + 1;
    }
    // The last mine opens in year 24 and the deposit ends in year 36 with all 400 produced.
    EXPECT_EQ(at[23].online.at(0).startindex, 24);
    EXPECT_EQ(life.last.developed, 400);
    EXPECT_EQ(life.last.lastyear, 2036);
    EXPECT_EQ(wholelife(life.last), 400);
}

TEST(DepositLife, DisruptionOfNoLengthLeavesReservesUndefinedUntilTheFinalPush)
{
    reservdata r = smalldeposit();
    r.disruptions = {{2005, 2005, 1, 0.5}};
    const lifeoutcome life = steplife(r, plainpass);
    // In 2005 the factor is 0/0: the reserves are not a number until the final push books them
    // at the deposit's URR; every mine is still opened, booked and ended.
    EXPECT_TRUE(std::isnan(life.years.at(5).reserves));
    EXPECT_FALSE(life.last.active);
    EXPECT_TRUE(life.last.finalpush);
    EXPECT_EQ(life.last.reserves, 400);
    EXPECT_NEAR(wholelife(life.last), 400, 1e-9);
}

TEST(DepositLife, CapBelowOneMinesPeakPushesEveryYear)
{
    reservdata r = smalldeposit();
    r.capfactor = 1;
    r.caplimit = 5;
    lifeoutcome life = steplife(r, plainpass, 30, [](const painful&) {});
    // Every new mine is rejected: nothing is produced, and the step keeps asking for the mines.
    EXPECT_TRUE(life.last.active);
    EXPECT_TRUE(life.last.finalpush);
    EXPECT_EQ(wholelife(life.last), 0);
    EXPECT_EQ(life.last.online.size(), 0u);
    EXPECT_GT(life.last.waiting.size(), 0u);
}

// The deposit whose disrupted years once raised the mine target above its mines.
reservdata disrupteddeposit()
{
    reservdata r;
    r.startyear = 2000;
    r.peakearly = 5;
    r.peaklate = 20;
    r.peakmidyear = 1989;
    r.peaksteep = 0.05;
    r.lifeearly = 8;
    r.lifelate = 8;
    r.growthcoef = 5;
    r.rampyears = 2;
    r.totalurr = 5000;
    r.capfactor = 1;
    r.caplimit = 60;
    r.upgradeyears = 1;
    r.disruptions = {{2022, 2025, 1, 0.1}};
    return r;
}

depositpass growthpass(int y)
{
    depositpass p;
    p.yearindex = y;
    p.reservegrowth = 0.05;
    return p;
}

TEST(DepositLife, DisruptedCappedDepositStaysWithinItsUrr)
{
    const reservdata r = disrupteddeposit();
    const lifeoutcome life = steplife(r, growthpass);
    EXPECT_FALSE(life.last.active);
    EXPECT_LE(wholelife(life.last), 5000 * (1 + 1e-12));
    EXPECT_GT(wholelife(life.last), 5000 * (1 - 1e-12));
    // In 2023 the disrupted target, ceil(0.7 * 5) + (15 - 5), would pass the 12 mines the
    // deposit has; it stays at 12.
    EXPECT_EQ(life.years.at(23).minesprev, 12);
    EXPECT_EQ(life.years.at(23).minestarget, 12);

    // Without the disruption, or with the cap off, the same deposit produces its URR too.
    reservdata calm = r;
    calm.disruptions.clear();
    EXPECT_NEAR(wholelife(steplife(calm, growthpass).last), 5000, 1e-9);
    reservdata uncapped = r;
    uncapped.capfactor = 0;
    EXPECT_NEAR(wholelife(steplife(uncapped, growthpass).last), 5000, 1e-9);
}

// Uniform in [low, high) from the generator's raw output (the same on every library).
double uniform(std::mt19937_64& g, double low, double high)
{
    return low + (high - low) * (static_cast<double>(g() >> 11) * 0x1.0p-53);
}

TEST(DepositLife, NoDepositProducesMoreThanItsUrr)
{
    std::mt19937_64 g(20261215);
    for (int c = 0; c < 200; ++c) {
        reservdata r;
        r.startyear = 2000;
        r.peakearly = uniform(g, 1, 20);
        r.peaklate = uniform(g, 1, 30);
        r.peakmidyear = uniform(g, 1950, 2050);
        r.peaksteep = uniform(g, 0.01, 0.2);
        r.lifeearly = uniform(g, 3, 30);
        r.lifelate = uniform(g, 3, 30);
        r.growthcoef = uniform(g, 0.5, 8);
        r.rampyears = std::floor(uniform(g, 1, 4));
        r.totalurr = uniform(g, 500, 20000);
        r.capfactor = 1;
        r.caplimit = uniform(g, 5, 400);
        r.upgradeyears = 1;
        double year = 2000;
        const int disruptions = static_cast<int>(uniform(g, 0, 3));
        for (int k = 0; k < disruptions; ++k) {
            const double start = std::floor(year + uniform(g, 1, 30));
            const double end = start + std::floor(uniform(g, 1, 8));
            r.disruptions.push_back({start, end, 1, uniform(g, 0, 1.5)});
            year = end + 1;
        }
        std::vector<double> growth;
        for (int y = 0; y < 300; ++y) {
            growth.push_back(uniform(g, -0.05, 0.1));
        }
        double mostdeveloped = 0;
        const lifeoutcome life = steplife(
            r,
            [&](int y) {
                depositpass p;
                p.yearindex = y;
                p.reservegrowth = growth.at(static_cast<std::size_t>(y - 1));
                return p;
            },
            300, [&](const painful& st) { mostdeveloped = std::max(mostdeveloped, st.developed); });
        EXPECT_LE(wholelife(life.last), r.totalurr * (1 + 1e-12)) << "case " << c;
        EXPECT_LE(mostdeveloped, r.totalurr * (1 + 1e-12)) << "case " << c;
    }
}

}  // namespace
}  // namespace supplysim
