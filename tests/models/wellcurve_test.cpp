#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "models/wellcurve.h"

namespace supplysim {
namespace {

// U 100, D 40, p 10, r 2, f 0.2 from 2000: plateau 5 years, Tp 2007, Tend between 2015 and 2016.
constexpr double U = 100, D = 40, P = 10, T0 = 2000, F = 0.2, R = 2;

double cumm(double t) { return cumm_well(t, U, D, P, T0, F, R); }
double prod(double t) { return prodwellattimet(U, D, P, T0, t, F, R); }

TEST(Wellcurve, PiecesJoinAtTheirEnds)
{
    EXPECT_EQ(cumm(1999.0), 0.0);
    EXPECT_EQ(cumm(T0), 0.0);
    EXPECT_EQ(cumm(2001.0), 2.5);          // ramp: 10 * 1 / 4
    EXPECT_EQ(cumm(T0 + R), P * R / 2);    // end of ramp
    EXPECT_EQ(cumm(2007.0), U - D);        // end of plateau
    const double tend = 2007.0 - std::log(F) * D / ((1 - F) * P);
    EXPECT_NEAR(cumm(tend), U, 1e-12);
    EXPECT_EQ(cumm(tend + 1e-9), U);
    EXPECT_EQ(cumm(3000.0), U);
}

TEST(Wellcurve, LifeAndYearlyProductionsOfTheExample)
{
    EXPECT_EQ(well_life(U, D, P, T0, F, R), 2017.0);
    double sum = 0.0;
    for (double y = 2000; y <= 2017; y += 1) {
        sum += prod(y);
    }
    EXPECT_NEAR(sum, 100.0, 1e-12);
    EXPECT_EQ(prod(2016.0), 0.0);
    EXPECT_EQ(prod(2017.0), 0.0);
    EXPECT_GT(prod(2015.0), 0.0);
    EXPECT_EQ(prod(1999.0), 0.0);
    EXPECT_EQ(prod(T0), P / (8 * R));  // half a year of ramp

    const std::vector<double> whole = prodwellmodel(U, D, P, T0, F, R);
    ASSERT_EQ(whole.size(), 19u);  // 2000 through 2018
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i], prod(T0 + static_cast<double>(i))) << i;
    }
    EXPECT_EQ(whole[16], 0.0);
    EXPECT_EQ(whole[17], 0.0);
    EXPECT_EQ(whole[18], 0.0);
}

TEST(Wellcurve, TimeIsTheFifthArgumentOfTheYearlyProduction)
{
    EXPECT_EQ(prodwellattimet(100, 40, 10, 2000, 2004, 0.2, 2), 10.0);
    EXPECT_EQ(prodwellattimet(100, 40, 10, 2004, 2000, 0.2, 2), 0.0);
}

// The length the input checks hold against their limit is the curve's own: the curve of URR 1
// from 0 has produced its URR just past it, and its life is that length rounded up, plus one.
TEST(Wellcurve, LengthIsWhereTheCurveOfUrrOneEnds)
{
    struct row {
        double peakfrac, declinefrac, finalfrac, rampyears;
    };
    const row rows[] = {{0.1, 0.4, 0.2, 2}, {0.05, 1.0, 0.5, 0}, {0.3, 0.05, 0.01, 7.5}, {0.001, 0.9, 0.99, 1}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.peakfrac);
        const double length = wellcurvelength(r.peakfrac, r.declinefrac, r.finalfrac, r.rampyears);
        const auto cumm1 = [&](double t) {
            return cumm_well(t, 1, r.declinefrac, r.peakfrac, 0, r.finalfrac, r.rampyears);
        };
        EXPECT_LT(cumm1(length * (1 - 1e-9)), 1);
        EXPECT_EQ(cumm1(length * (1 + 1e-12)), 1);
        EXPECT_EQ(well_life(1, r.declinefrac, r.peakfrac, 0, r.finalfrac, r.rampyears), std::ceil(length + 1));
    }
    // The example's wells, of URR 100 from 2000: the same length.
    EXPECT_EQ(well_life(U, D, P, T0, F, R), std::ceil(T0 + wellcurvelength(P / U, D / U, F, R) + 1));
}

TEST(Wellcurve, NoRampStartsOnThePlateau)
{
    EXPECT_EQ(cumm_well(T0 + 0.5, U, D, P, T0, F, 0.0), 0.5 * P);
    EXPECT_EQ(prodwellattimet(U, D, P, T0, T0, F, 0.0), 0.5 * P);
}

TEST(Wellcurve, NegativePlateauDeclinesFromTheEndOfThePlateau)
{
    // U 100, D 95, p 10, r 2: P = -0.5, so Tp = 2001.5 lies inside the ramp.
    const double u = 100, d = 95, p = 10, r = 2;
    EXPECT_EQ(cumm_well(2001.75, u, d, p, T0, F, r), 10 * (1.75 * 1.75) / 4);  // still the ramp
    const double fromtp = (u - d) + d / (1 - F) * (1 - std::exp(-(1 - F) * p / d * (2002.5 - 2001.5)));
    EXPECT_EQ(cumm_well(2002.5, u, d, p, T0, F, r), fromtp);
    const double fromrampend = (u - d) + d / (1 - F) * (1 - std::exp(-(1 - F) * p / d * (2002.5 - 2002.0)));
    EXPECT_NE(cumm_well(2002.5, u, d, p, T0, F, r), fromrampend);
}

TEST(Wellcurve, OneLineHelpersAgreeWithTheCurve)
{
    // The plateau rate and the decline volume of a URR as the curve takes them: a plateau year
    // produces peakwellprod, and the plateau ends with all but URRremaining of the URR produced.
    EXPECT_EQ(peakwellprod(U, P / U), P);
    EXPECT_EQ(prodwellattimet(U, D, peakwellprod(U, P / U), T0, 2004.0, F, R), P);
    EXPECT_EQ(cumm(2007.0), U - URRremaining(U, D / U));
    // Both well counts are the same whole number, the product plus one rounded up, in either order.
    for (const auto& [a, b] : {std::pair{2.5, 2.0}, std::pair{0.3, 7.0}, std::pair{0.0, 5.0}}) {
        const double wells = numberwellsreally(a, b);
        EXPECT_EQ(wells, std::ceil(wells));
        EXPECT_GE(wells, a * b + 1);
        EXPECT_LT(wells, a * b + 2);
        EXPECT_EQ(numberwellsonline(a, b), wells);
        EXPECT_EQ(numberwellsreally(b, a), wells);
    }
    // The URR of a count of wells: -intercept / divisor with none, rising with the log of the count.
    EXPECT_EQ(URRfromwells(2.0, 1.0, 4.0, 0.0), -0.25);
    EXPECT_DOUBLE_EQ(URRfromwells(2.0, 1.0, 4.0, std::exp(1.0) - 1.0), 0.25);
    EXPECT_LT(URRfromwells(2.0, 1.0, 4.0, 10.0), URRfromwells(2.0, 1.0, 4.0, 11.0));
}

TEST(Wellcurve, CurveOutsideItsDomainGivesNoYears)
{
    EXPECT_TRUE(prodwellmodel(U, D, P, T0, 1.0, R).empty());  // finalfrac 1: no end of decline
}

}  // namespace
}  // namespace supplysim
