#include "models/minecurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numeric>
#include <sstream>
#include <vector>

namespace supplysim {
namespace {

const std::vector<double> noplateau;

TEST(MineCurve, TrapezoidCumulativeLifeAndYears)
{
    // URR 100, peak 10, ramp 2 from 0: an 8-year plateau ending at 10, the curve at 12.
    const struct {
        double time;
        double cumulative;
    } cases[] = {{-1, 0}, {0, 0}, {1, 2.5}, {2, 10}, {5, 40}, {10, 90}, {11, 97.5}, {12, 100}, {30, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(cumm_mine(100, 10, 2, 0, c.time, noplateau), c.cumulative) << c.time;
    }
    EXPECT_EQ(minelife(100, 10, 2, 0, noplateau), 13);
    EXPECT_EQ(prodmineattimet(100, 10, 2, 0, 0, noplateau), 0.625);
    double sum = 0;
    for (int t = 0; t <= 13; ++t) {
        sum += prodmineattimet(100, 10, 2, 0, t, noplateau);
    }
    EXPECT_EQ(sum, 100);
}

TEST(MineCurve, TriangleWhenTheRampsHoldMoreThanTheUrr)
{
    const double apex = std::sqrt(200.0);  // sqrt(URR x ramp / peak); the curve 10 / 40 x t^2 up to it
    EXPECT_NEAR(cumm_mine(100, 10, 20, 0, apex, noplateau), 50, 1e-12);
    EXPECT_EQ(cumm_mine(100, 10, 20, 0, 1, noplateau), 0.25);
    EXPECT_EQ(cumm_mine(100, 10, 20, 0, 2 * apex, noplateau), 100);
    EXPECT_NEAR(cumm_mine(100, 10, 20, 0, 2 * apex - 1, noplateau), 99.75, 1e-12);
    EXPECT_EQ(minelife(100, 10, 20, 0, noplateau), 30);
}

TEST(MineCurve, MinimumPlateau)
{
    // Exactly the trapezoid's plateau: the trapezoid stays.
    for (double t : {1.0, 5.0, 10.0, 11.0}) {
        EXPECT_EQ(cumm_mine(100, 10, 2, 0, t, {8}), cumm_mine(100, 10, 2, 0, t, noplateau));
    }
    EXPECT_EQ(minelife(100, 10, 2, 0, {8}), 13);
    // A longer minimum lowers the plateau: S = sqrt(180), ramp-up to E = S/2 - 5, end 2E + 10.
    const double sq = std::sqrt(180.0);
    const double rampend = sq / 2 - 5;
    EXPECT_EQ(minelife(100, 10, 2, 0, {10}), 15);
    EXPECT_EQ(cumm_mine(100, 10, 2, 0, 1, {10}), 2.5);
    EXPECT_EQ(cumm_mine(100, 10, 2, 0, 2 * rampend + 10, {10}), 100);
    EXPECT_NEAR(cumm_mine(100, 10, 2, 0, rampend + 5, {10}), 50, 1e-12);
    // Ramps alone above the URR with a minimum given: the lowered plateau, not the triangle.
    EXPECT_EQ(minelife(100, 10, 20, 0, {0}), 30);
}

TEST(MineCurve, UpgradedMine)
{
    std::ostringstream out;
    // Upgraded at age 4 with 85 left: a ramp volume of 10 x 0.5 x 2 = 10 and an added plateau of
    // (85 - 5 x 10) / 2 = 17.5 make two units at peak 10, the first of URR 100 - 2 x 10 - 17.5 =
    // 62.5 from time 1, the added one of 2 x 10 + 17.5 = 37.5 from time 5. Time 7, say: the first
    // unit's plateau ends at 1 + 62.5 / 10 = 7.25, so it gives 54.84375 - 45 = 9.84375, the added
    // unit its third ramp year 9.375.
    const double expected[] = {10, 10.625, 15, 19.21875, 16.25, 10, 3.75, 0.15625, 0, 0};
    const double plain[] = {10, 10, 10, 10, 10, 10, 10, 9.375, 5, 0.625};
    double upgradedsum = 0;
    double plainsum = 0;
    for (int t = 4; t <= 13; ++t) {
        const double u = upgradprodattimet(100, 85, 10, 2, 1, t, noplateau, 4, 99, out);
        EXPECT_EQ(u, expected[t - 4]) << t;
        EXPECT_EQ(prodmineattimet(100, 10, 2, 1, t, noplateau), plain[t - 4]) << t;
        upgradedsum += u;
        plainsum += plain[t - 4];
    }
    EXPECT_EQ(upgradedsum, 85);
    EXPECT_EQ(plainsum, 85);
    EXPECT_EQ(out.str(), "");
    // Upgrade age 0: one curve at twice the peak.
    EXPECT_EQ(upgradprodattimet(100, 85, 10, 2, 1, 3, noplateau, 0, 99, out),
              prodmineattimet(100, 20, 2, 1, 3, noplateau));
    // Below five ramp volumes: the warning, and the two units still add up.
    const double low = upgradprodattimet(100, 40, 10, 2, 1, 6, noplateau, 4, 99, out);
    EXPECT_EQ(out.str(), "error remaining reserves too low -5\n");
    EXPECT_EQ(low, prodmineattimet(85, 10, 2, 1, 6, noplateau) + prodmineattimet(15, 10, 2, 5, 6, noplateau));
}

TEST(MineCurve, YearByYearListCoversTheLifeAndSumsToTheUrr)
{
    // Each curve's list holds its productions from its start, one a year, through the first year
    // past its life, which produces nothing: together they are the whole URR, whatever the shape.
    const struct {
        const char* shape;
        double urr;
        double peak;
        double rampyears;
        double starttime;
        std::vector<double> minplateau;
    } curves[] = {{"trapezoid", 100, 10, 2, 0, {}},
                  {"trapezoid starting late", 100, 10, 2, 2031, {}},
                  {"triangle", 100, 10, 20, 0, {}},
                  {"lowered plateau", 100, 10, 2, 0, {10}}};
    for (const auto& c : curves) {
        const std::vector<double> yearly = prodminemodel(c.urr, c.peak, c.rampyears, c.starttime, c.minplateau);
        const double life = minelife(c.urr, c.peak, c.rampyears, c.starttime, c.minplateau);
        ASSERT_EQ(yearly.size(), static_cast<std::size_t>(life - c.starttime + 2)) << c.shape;
        for (std::size_t k = 0; k < yearly.size(); ++k) {
            const double t = c.starttime + static_cast<double>(k);
            EXPECT_EQ(yearly[k], prodmineattimet(c.urr, c.peak, c.rampyears, c.starttime, t, c.minplateau))
                << c.shape << " " << t;
        }
        EXPECT_EQ(yearly.back(), 0) << c.shape;
        EXPECT_NEAR(std::accumulate(yearly.begin(), yearly.end(), 0.0), c.urr, 1e-9) << c.shape;
    }
    // The trapezoid of URR 100: times 0 to 13 booked, then 14, the first past the life of 13.
    const std::vector<double> trapezoid = prodminemodel(100, 10, 2, 0, noplateau);
    ASSERT_EQ(trapezoid.size(), 15u);
    EXPECT_EQ(trapezoid.front(), 0.625);
    // A curve without a finite end (peak 0) has no list, rather than one without end.
    EXPECT_TRUE(prodminemodel(100, 0, 2, 0, noplateau).empty());
}

TEST(MineCurve, MineCountsStartAtOneAndApproachTheMostFromBelow)
{
    for (const double most : {1.0, 4.0, 10.0, 250.0}) {
        EXPECT_EQ(numberminesreally_ds(most, 0), 1) << most;
        EXPECT_EQ(numberminesonline_ds(0, most, 1, 1), 1) << most;
        double really = 1;
        double online = 1;
        for (double x = 0; x <= 60; x += 0.25) {
            // Whole counts that never fall as the driver grows and never pass the most.
            const double r = numberminesreally_ds(most, x);
            const double o = numberminesonline_ds(x, most, 2, 4);
            EXPECT_EQ(r, std::ceil(r)) << most << " " << x;
            EXPECT_EQ(o, std::ceil(o)) << most << " " << x;
            EXPECT_GE(r, really) << most << " " << x;
            EXPECT_GE(o, online) << most << " " << x;
            EXPECT_LE(r, most) << most << " " << x;
            EXPECT_LE(o, most) << most << " " << x;
            really = r;
            online = o;
        }
        // Far out both have reached it.
        EXPECT_EQ(numberminesreally_ds(most, 50), most) << most;
        EXPECT_EQ(numberminesonline_ds(200, most, 1, 4), most) << most;
    }
    // The online count is driven by rate x amount / scale alone.
    EXPECT_EQ(numberminesonline_ds(3, 10, 2, 4), numberminesonline_ds(6, 10, 1, 4));
    EXPECT_EQ(numberminesonline_ds(3, 10, 2, 4), numberminesreally_ds(10, 1.5));
}

}  // namespace
}  // namespace supplysim
