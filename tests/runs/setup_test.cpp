/*
 * Tests startdeposit, which derives a deposit's settings and its first-call state from its record
 * and a year offset. The start base is the start year plus the offset (1950 + 10 = 1960), and the
 * first year is that base plus the offset again. The first mine's peak is read off the peak curve,
 * and its life is interpolated on a log scale. Its URR is the life after ramp-up times the peak,
 * capped at the deposit's total URR.
 */
#include "runs/setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace supplysim {
namespace {

TEST(DepositStart, FirstCallState)
{
    reservdata r;
    r.startyear = 1950;
    r.peakearly = 5;
    r.peaklate = 20;
    r.peakmidyear = 1960;
    r.peaksteep = 0.1;
    r.lifeearly = 30;
    r.lifelate = 10;
    r.growthcoef = 2;
    r.rampyears = 2;
    r.totalurr = 5000;
    r.capfactor = 1;
    r.caplimit = 60;
    r.upgradeyears = 3;
    // The second disruption ends before it starts. The latest disruption end reported is still
    // 1975.
    r.disruptions = {{1970, 1975, 1, 0.5}, {1980, 1972, 1, 0.5}};
    const depositstart start = startdeposit(r, 10);
    const depositsettings& s = start.settings;
    EXPECT_EQ(s.startbase, 1960);
    EXPECT_EQ(s.yearoffset, 10);
    EXPECT_EQ(s.maxdisruptionend, 1975);
    EXPECT_EQ(s.growthcoefold, 2);
    EXPECT_EQ(s.growthcoef2, 2);
    const painful& st = start.state;
    EXPECT_EQ(st.lastyear, 1970);
    EXPECT_EQ(st.profile, std::vector<double>{0.0});
    EXPECT_EQ(st.minestarget, 1);
    EXPECT_TRUE(st.active);
    EXPECT_TRUE(st.disruptionflag);
    // The peak at 1960, the middle of its curve: 12.5; its life by the log interpolation.
    EXPECT_EQ(st.newminepeak, 12.5);
    // log10(0.625) / log10(0.25) is about 0.339. Scaled by the 20 years between lifelate and
    // lifeearly and added to lifelate, that gives a life of about 16.78. Less 2 ramp years and
    // times 12.5, the URR is about 184.7.
    const double life = std::log10(12.5 / 20) / std::log10(5.0 / 20) * 20 + 10;
    EXPECT_EQ(st.newmineurr, (life - 2) * 12.5);
    EXPECT_EQ(st.reserves, st.newmineurr);
    EXPECT_EQ(st.developed, st.newmineurr);
    EXPECT_EQ(st.reservesbooked, st.newmineurr);
    // The growth level uses exp(-growthcoef), which is exp(-2) here, with the first mine's URR and
    // the total URR of 5000.
    EXPECT_EQ(s.growthlevel, (std::exp(-2.0) * st.newmineurr - 5000) / (std::exp(-2.0) - 1));

    // A first mine larger than the deposit is cut to it.
    r.totalurr = 50;
    // A total URR of 50 is below the roughly 184.7 computed above, so both the first mine and the
    // developed amount become 50.
    EXPECT_EQ(startdeposit(r, 10).state.newmineurr, 50);
    EXPECT_EQ(startdeposit(r, 10).state.developed, 50);
}

}  // namespace
}  // namespace supplysim
