#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "models/fieldstate.h"
#include "models/fieldstep.h"
#include "models/workunits.h"

namespace supplysim {
namespace {

// A field started in 2000 whose wells follow the curve of URR u, decline 0.4 u, peak 0.1 u, final
// fraction 0.2 and a 2-year ramp: 5 years of plateau, a life of 17 years after its start.
wellmodelsettings basesettings()
{
    wellmodelsettings s;
    s.fieldstart = 2000;
    s.yearoffset = 0;
    s.declinefrac = 0.4;
    s.peakfrac = 0.1;
    s.finalfrac = 0.2;
    s.rampyears = 2;
    s.capfactor = 0.0;
    s.caplimit = 1.0;
    s.maximwells = 10;
    s.wellratefactor = (10 - 1) / 0.5;
    s.wellratefactorold = s.wellratefactor;
    s.wellcurvescale = 10;
    s.fieldurr = 1000;
    s.wellcurveexp = 1;
    s.startbase = 2000;
    s.maxwellurr = 1e9;
    return s;
}

double p(const wellmodelsettings& s, double u, double start, double year)
{
    return prodwellattimet(u, u * s.declinefrac, u * s.peakfrac, start, year, s.finalfrac, s.rampyears);
}

struct stepper {
    wellmodelsettings settings = basesettings();
    std::ostringstream out;
    double wellgrowth = 0.0;

    wellpainful step(wellpainful state, int yearindex, bool rescale = false)
    {
        return wellmodelproc(std::move(state), settings, fieldpass{yearindex, rescale, wellgrowth, 0.0}, out);
    }
};

TEST(Wellmodelproc, FirstStepGeneratesOneWellAndBooksItsLife)
{
    stepper f;
    const wellpainful r = f.step(newfieldstate(2000), 1);
    EXPECT_EQ(r.generated, 1);
    EXPECT_EQ(r.generatedprev, 0);
    EXPECT_EQ(r.generatedurr, 100.0);  // 1000 * (1 / 10)^1
    ASSERT_EQ(r.online.size(), 1u);
    EXPECT_EQ(r.online[0].startyear, 2000.0);
    EXPECT_EQ(r.online[0].endyear, 2017.0);
    EXPECT_EQ(r.online[0].urr, 100.0);
    // The first year is the first half year of the ramp: peak 10 x 0.5^2 / (2 x 2) = 0.625.
    EXPECT_EQ(r.online[0].remaining, 100.0 - 0.625);
    EXPECT_EQ(r.lastyear, 2017.0);
    ASSERT_EQ(r.profile.size(), 19u);  // 2000 to 2017, and one trailing 0
    ASSERT_EQ(r.capprofile.size(), 19u);
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(r.profile[i], p(f.settings, 100, 2000, 2000.0 + static_cast<double>(i))) << i;
        EXPECT_EQ(r.capprofile[i], r.profile[i]) << i;
    }
    EXPECT_EQ(r.profile[18], 0.0);
    EXPECT_EQ(r.thisyear, 0.625);
    EXPECT_EQ(r.cumprod, 0.0);
    EXPECT_EQ(r.wellsprev, 1.0);
    EXPECT_EQ(r.wellstarget, 1.0);
    EXPECT_EQ(r.wellscontinuous, 1.0);
    EXPECT_TRUE(r.active);
    EXPECT_FALSE(r.finalpush);
    EXPECT_EQ(f.out.str(), "");

    stepper g;
    g.wellgrowth = 0.5;
    const wellpainful grown = g.step(newfieldstate(2000), 1);
    EXPECT_EQ(grown.wellstarget, 2.0);
    EXPECT_EQ(grown.wellscontinuous, 1.5);
}

TEST(Wellmodelproc, SecondStepCountsLastYearsProduction)
{
    stepper f;
    const wellpainful first = f.step(newfieldstate(2000), 1);
    const wellpainful second = f.step(first, 2);
    EXPECT_EQ(second.cumprod, 0.625);
    EXPECT_EQ(second.cumprodprev, 0.625);
    EXPECT_DOUBLE_EQ(second.wellscontinuous, 1.01125);  // 0.625 / 1000 * 18 + 1
    EXPECT_EQ(second.wellstarget, 2.0);
    ASSERT_EQ(second.online.size(), 1u);
    EXPECT_EQ(second.online[0].remaining, 100.0 - 0.625 - p(f.settings, 100, 2000, 2001));
    EXPECT_EQ(second.thisyear, p(f.settings, 100, 2000, 2001));
    EXPECT_EQ(second.prevonline.size(), 1u);

    // The third step generates the second well, 1000 * 2/10 less the 100 given out.
    const wellpainful third = f.step(second, 3);
    EXPECT_EQ(third.generated, 2);
    EXPECT_EQ(third.generatedprev, 1);
    ASSERT_EQ(third.online.size(), 2u);
    EXPECT_EQ(third.online[1].startyear, 2002.0);
    EXPECT_EQ(third.online[1].endyear, 2019.0);
    EXPECT_EQ(third.lastyear, 2019.0);
    EXPECT_EQ(third.profile[2], p(f.settings, 100, 2000, 2002) + p(f.settings, 100, 2002, 2002));
}

TEST(Wellmodelproc, WithTheCapOffGeneratedWellsAreBookedAsOneMultiple)
{
    stepper f;
    f.settings.fieldurr = 6;
    f.settings.wellcurvescale = 6;
    f.settings.maximwells = 6;
    wellpainful start = newfieldstate(2000);
    start.wellstarget = 6;
    const wellpainful r = f.step(start, 1);
    // A well of URR 1 gives 0.1 x 0.5^2 / (2 x 2) = 0.00625 in its first year; 6 x 0.00625 rounds to
    // 0.037500000000000006, six additions of it to 0.0375.
    EXPECT_EQ(r.profile[0], 0.037500000000000006);
    EXPECT_EQ(r.capprofile[0], 0.037500000000000006);
    ASSERT_EQ(r.online.size(), 6u);
    for (const cwells& w : r.online) {
        EXPECT_EQ(w.urr, 1.0);
        EXPECT_EQ(w.remaining, 1.0 - 0.00625);
    }
    EXPECT_EQ(r.generated, 6);
    EXPECT_EQ(r.generatedurr, 6.0);
}

TEST(Wellmodelproc, MaxwellurrCapsTheGeneratedUrr)
{
    stepper f;
    f.settings.maxwellurr = 40;
    const wellpainful r = f.step(newfieldstate(2000), 1);
    EXPECT_EQ(r.online.at(0).urr, 40.0);
    EXPECT_EQ(r.generatedurr, 40.0);
    f.settings.maxwellurr = 100;  // equal: maxwellurr is taken
    EXPECT_EQ(f.step(newfieldstate(2000), 1).online.at(0).urr, 100.0);
}

cwells waitingwell(double remaining) { return {1990.0, 2005.0, remaining, 100.0}; }

// A field in 2002 (year index 3) with nothing on line and nothing booked ahead.
wellpainful idlefield()
{
    wellpainful s = newfieldstate(2000);
    s.profile = {0.0, 0.0, 0.0};
    s.lastyear = 2002;
    s.capprofile = {0.0, 0.0, 0.0};
    return s;
}

TEST(Wellmodelproc, ReopeningTakesTheLastWaitingWellsFirst)
{
    stepper f;
    wellpainful s = idlefield();
    s.waiting = {waitingwell(10), waitingwell(20), waitingwell(30), waitingwell(40), waitingwell(50)};
    s.wellsprev = 2;
    s.wellstarget = 5;
    s.generated = 5;
    const wellpainful r = f.step(s, 3);
    ASSERT_EQ(r.online.size(), 3u);
    const double reopened[] = {50, 40, 30};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.online[i].urr, reopened[i]);
        EXPECT_EQ(r.online[i].startyear, 2002.0);
        EXPECT_EQ(r.online[i].endyear, 2019.0);
        EXPECT_EQ(r.online[i].remaining, reopened[i] - p(f.settings, reopened[i], 2002, 2002));
    }
    ASSERT_EQ(r.waiting.size(), 2u);
    EXPECT_EQ(r.waiting[0].remaining, 10.0);
    EXPECT_EQ(r.waiting[1].remaining, 20.0);
    EXPECT_EQ(r.generated, 5);  // nothing generated
    EXPECT_EQ(r.profile[2], p(f.settings, 50, 2002, 2002) + p(f.settings, 40, 2002, 2002) +
                                p(f.settings, 30, 2002, 2002));

    // Two waiting wells and three to reach: both reopen and one new well is generated.
    wellpainful t = idlefield();
    t.waiting = {waitingwell(10), waitingwell(20)};
    t.wellsprev = 2;
    t.wellstarget = 5;
    t.generated = 4;
    t.generatedurr = 400;
    const wellpainful u = f.step(t, 3);
    ASSERT_EQ(u.online.size(), 3u);
    EXPECT_EQ(u.online[0].urr, 20.0);
    EXPECT_EQ(u.online[1].urr, 10.0);
    EXPECT_EQ(u.generated, 5);
    EXPECT_EQ(u.generatedprev, 4);
    EXPECT_EQ(u.online[2].urr, (0.5 - 0.4) * 1000);  // 1000 * 5/10 - 400
    EXPECT_TRUE(u.waiting.empty());
}

TEST(Wellmodelproc, NegativeRemainingReopensWithNoCurve)
{
    stepper f;
    wellpainful s = idlefield();
    s.waiting = {waitingwell(-0.5)};
    s.wellsprev = 0;
    s.wellstarget = 1;
    s.generated = 1;
    const wellpainful r = f.step(s, 3);
    EXPECT_EQ(f.out.str(), "warning remaining reserves are negative, panic if the following is smaller than -1-0.5\n");
    ASSERT_EQ(r.online.size(), 1u);
    EXPECT_EQ(r.online[0].remaining, 0.0);
    EXPECT_EQ(r.online[0].urr, 0.0);
    EXPECT_EQ(r.online[0].startyear, 2002.0);
    EXPECT_EQ(r.online[0].endyear, 2002.0);
    EXPECT_EQ(r.profile[2], 0.0);  // books nothing
    EXPECT_EQ(r.capprofile[2], 0.0);
    // Nothing is booked ahead, so the final push starts; the well leaves at the next step.
    EXPECT_TRUE(r.finalpush);
    for (const cwells& w : f.step(r, 4).online) {
        EXPECT_NE(w.urr, 0.0);
    }
}

TEST(Wellmodelproc, DepletionKeepsAWellThroughItsEndYear)
{
    stepper f;
    wellpainful s = idlefield();
    s.online = {{2000.0, 2002.0, 5.0, 100.0}, {2000.0, 2010.0, 0.0, 100.0}, {2000.0, 2010.0, -1.0, 100.0}};
    s.wellsprev = 3;
    s.wellstarget = 3;
    s.profile = {0.0, 0.0, 0.0, 1.0};
    const wellpainful r = f.step(s, 3);
    ASSERT_EQ(r.online.size(), 1u);  // the other two have nothing left
    EXPECT_EQ(r.online[0].remaining, 5.0 - p(f.settings, 100, 2000, 2002));
    EXPECT_EQ(r.prevonline.size(), 3u);
    wellpainful next = r;
    next.profile.push_back(1.0);
    next.wellstarget = next.wellsprev;
    EXPECT_TRUE(f.step(next, 4).online.empty());  // after its end year it leaves
}

TEST(Wellmodelproc, CapTestAcceptsWhileThePeakStaysUnderTheLimit)
{
    // Two candidates of URR 50 (peak 5) against a cap limit of 7: one is accepted.
    stepper f;
    f.settings.fieldurr = 500;
    f.settings.capfactor = 1.0;
    f.settings.caplimit = 7;
    wellpainful s = newfieldstate(2000);
    s.wellstarget = 2;
    const wellpainful r = f.step(s, 1);
    EXPECT_EQ(r.generated, 2);
    ASSERT_EQ(r.online.size(), 1u);
    ASSERT_EQ(r.waiting.size(), 1u);
    EXPECT_EQ(r.waiting[0].startyear, 2000.0);
    EXPECT_EQ(r.waiting[0].endyear, 2017.0);
    EXPECT_EQ(r.waiting[0].remaining, 50.0);
    EXPECT_EQ(r.waiting[0].urr, 50.0);
    EXPECT_EQ(r.peakaccepted, 5.0);
    EXPECT_EQ(r.peaktrial, 5.0);
    EXPECT_EQ(r.capprofile[4], 5.0);  // only the accepted well is booked
    // The rejected well is counted, and taken off the counts before the well-count rule.
    EXPECT_EQ(r.caprejections, 1);
    EXPECT_EQ(r.wellsprev, 1.0);
    EXPECT_EQ(r.wellstarget, 1.0);
    EXPECT_EQ(r.wellscontinuous, 1.0);
}

TEST(Wellmodelproc, RejectedReopeningGoesBackAsStoredBehindTheUntried)
{
    stepper f;
    f.settings.capfactor = 1.0;
    f.settings.caplimit = 3;
    wellpainful s = idlefield();
    // The last (URR 50, peak 5) is rejected, the one before it (URR 20, peak 2) accepted.
    s.waiting = {waitingwell(10), waitingwell(20), waitingwell(50)};
    s.wellsprev = 1;
    s.wellstarget = 3;
    s.generated = 4;
    const wellpainful r = f.step(s, 3);
    ASSERT_EQ(r.online.size(), 1u);
    EXPECT_EQ(r.online[0].urr, 20.0);
    ASSERT_EQ(r.waiting.size(), 2u);
    EXPECT_EQ(r.waiting[0].remaining, 10.0);
    EXPECT_EQ(r.waiting[1].remaining, 50.0);
    EXPECT_EQ(r.waiting[1].startyear, 1990.0);  // as stored
    EXPECT_EQ(r.lastyear, 2019.0);             // the rejected candidate extended the profile too
    EXPECT_EQ(r.peakaccepted, 2.0);
    EXPECT_EQ(r.wellsprev, 2.0);
    EXPECT_EQ(r.caprejections, 1);

    // With the limit below the accepted peak, a well of URR 0 is judged on no year and rejected;
    // its negative remaining is kept.
    stepper g;
    g.settings.capfactor = 1.0;
    g.settings.caplimit = 3;
    wellpainful t = idlefield();
    t.peakaccepted = 5;
    t.peaktrial = 5;
    t.waiting = {waitingwell(-1)};
    t.wellsprev = 0;
    t.wellstarget = 1;
    t.generated = 1;
    const wellpainful u = g.step(t, 3);
    EXPECT_TRUE(u.online.empty());
    ASSERT_EQ(u.waiting.size(), 1u);
    EXPECT_EQ(u.waiting[0].remaining, -1.0);
    EXPECT_EQ(u.peaktrial, 5.0);
}

TEST(Wellmodelproc, ShuttingMovesTheMostDepletedToTheBackOfWaiting)
{
    stepper f;
    wellpainful s = idlefield();
    const double urr = 100;
    // Five wells of different ages: the older, the more depleted.
    const double starts[] = {1999, 1995, 2001, 1992, 2000};
    for (const double start : starts) {
        double remaining = urr;
        for (double y = start; y < 2002; y += 1) {
            remaining -= p(f.settings, urr, start, y);
        }
        s.online.push_back({start, start + 17, remaining + p(f.settings, urr, start, 2002), urr});
    }
    s.profile.assign(20, 1.0);
    s.lastyear = 2019;
    s.capprofile.assign(21, 2.0);
    s.wellsprev = 5;
    s.wellstarget = 3;
    const wellpainful r = f.step(s, 3);
    EXPECT_EQ(f.out.str(), "");
    ASSERT_EQ(r.online.size(), 3u);
    ASSERT_EQ(r.waiting.size(), 2u);
    EXPECT_EQ(r.waiting[0].startyear, 1992.0);
    EXPECT_EQ(r.waiting[1].startyear, 1995.0);
    // The production of 2002 is given back.
    EXPECT_EQ(r.waiting[0].remaining, s.online[3].remaining);
    EXPECT_EQ(r.shutnet, 2.0);
    EXPECT_EQ(r.shutnetprev, 0.0);
    EXPECT_EQ(r.shuttotal, 2.0);
    for (double y = 2002; y <= 2012; y += 1) {
        const auto i = static_cast<std::size_t>(y - 2000);
        EXPECT_EQ(r.profile[i], 1.0 - p(f.settings, urr, 1992, y) - p(f.settings, urr, 1995, y)) << y;
        EXPECT_EQ(r.capprofile[i], 2.0 - p(f.settings, urr, 1992, y) - p(f.settings, urr, 1995, y)) << y;
    }
    EXPECT_EQ(r.profile[1], 1.0);  // last year untouched
}

TEST(Wellmodelproc, ShuttingMoreThanProduceRaisesTheTargetByTheShortfall)
{
    stepper f;
    wellpainful s = newfieldstate(2000);
    s.wellstarget = 3;
    wellpainful r = f.step(s, 1);  // three wells on line
    ASSERT_EQ(r.online.size(), 3u);
    r.wellsprev = 5;
    r.wellstarget = 1;
    const wellpainful shut = f.step(r, 2);
    EXPECT_EQ(f.out.str(), "you want to shut too many wells 3 4\n");
    EXPECT_TRUE(shut.online.empty());
    ASSERT_EQ(shut.waiting.size(), 3u);
    EXPECT_EQ(shut.waiting[0].remaining, 100.0 - 0.625);
    EXPECT_EQ(shut.shutnet, 3.0);
    EXPECT_EQ(shut.shuttotal, 3.0);
    EXPECT_EQ(shut.wellsprev, 2.0);  // 1 + the shortfall of 1
    EXPECT_NEAR(shut.profile[1], 0.0, 1e-15);
    EXPECT_NEAR(shut.profile[10], 0.0, 1e-15);
}

TEST(Wellmodelproc, DisruptionScalesTheTargetThenTheNormalRuleGoesOn)
{
    stepper f;
    f.settings.fieldstart = 2010;
    f.settings.startbase = 2010;
    f.settings.maximwells = 20;
    f.settings.wellratefactor = 38;
    f.settings.wellcurvescale = 20;
    f.settings.fieldurr = 2000;
    f.settings.disruptions = {{2010, 2014, 1.0, 0.5}};
    wellpainful s = newfieldstate(2010);
    s.wellstarget = 10;
    // The factor falls from 1 in 2010 to 0.5 in 2014 by 0.125 a year: ceil(10 x factor).
    const double targets[] = {10, 9, 8, 7, 5};
    for (int i = 1; i <= 5; ++i) {
        s = f.step(std::move(s), i);
        EXPECT_TRUE(s.indisruption) << i;
        EXPECT_EQ(s.disruptionindex, 1.0);
        EXPECT_EQ(s.targetatdisruption, 10.0);
        EXPECT_EQ(s.wellstarget, targets[i - 1]) << i;
        EXPECT_EQ(s.wellscontinuous, targets[i - 1]) << i;
    }
    EXPECT_EQ(s.online.size(), 7u);
    s = f.step(std::move(s), 6);  // 2015: the disruption is over
    EXPECT_FALSE(s.indisruption);
    EXPECT_TRUE(s.indisruptionprev);
    EXPECT_EQ(s.online.size(), 5u);
    const double increase = s.profile.at(4);
    EXPECT_EQ(s.wellscontinuous, increase / 2000 * 38 + 5 + 0 * 5);
    EXPECT_EQ(f.out.str(), "");
}

TEST(Wellmodelproc, LaterOfTwoDisruptionsStartingTogetherWins)
{
    stepper f;
    f.settings.disruptions = {{2000, 2004, 1.0, 0.5}, {2000, 2002, 1.0, 0.2}};
    const wellpainful r = f.step(newfieldstate(2000), 1);
    EXPECT_TRUE(r.indisruption);
    EXPECT_FALSE(r.disruptionflag);
    EXPECT_EQ(r.disruptionindex, 2.0);
}

TEST(Wellmodelproc, DisruptionToZeroShutsEverythingThenFinalPush)
{
    stepper f;
    f.settings.disruptions = {{2000, 2001, 1.0, 0.0}};
    wellpainful s = f.step(newfieldstate(2000), 1);
    EXPECT_EQ(s.wellstarget, 1.0);
    s = f.step(std::move(s), 2);  // factor 0: target 0
    EXPECT_EQ(s.wellstarget, 0.0);
    s = f.step(std::move(s), 3);  // the one well is shut: next year's entry is 0
    EXPECT_TRUE(s.online.empty());
    EXPECT_EQ(s.waiting.size(), 1u);
    EXPECT_TRUE(s.finalpush);
    EXPECT_EQ(s.wellstarget, 10.0);
}

TEST(Wellmodelproc, RescaleCarriesCumprodToTheNewFactor)
{
    stepper f;
    wellpainful s = f.step(newfieldstate(2000), 1);
    s = f.step(std::move(s), 2);
    const double cumprod = s.cumprod;
    f.settings.wellratefactorold = 18;
    f.settings.wellratefactor = 9;
    const wellpainful r = f.step(s, 3, true);
    const double lastprod = r.profile[1];
    EXPECT_EQ(r.cumprod, 18 * (cumprod + lastprod) / 9);
    EXPECT_EQ(r.cumprodprev, r.cumprod);
    // The increase is still last year's production.
    EXPECT_EQ(r.wellscontinuous, (r.cumprod - (r.cumprod - lastprod)) / 1000 * 9 + s.wellscontinuous +
                                     0 * s.wellscontinuous);
}

TEST(Wellmodelproc, FinalPushBringsInTheMissingWellsAndTheFieldEnds)
{
    // A shrinking well count keeps the field at one well until its booked production runs out.
    stepper f;
    f.wellgrowth = -0.5;
    f.settings.maximwells = 3;
    f.settings.wellcurvescale = 3;
    f.settings.wellratefactor = 2 / 0.5;
    f.settings.fieldurr = 300;
    wellpainful s = newfieldstate(2000);
    double total = 0.0;
    int pushedat = 0;
    int endedat = 0;
    for (int i = 1; i <= 60 && s.active; ++i) {
        s = f.step(std::move(s), i);
        total += s.thisyear;
        if (s.finalpush && pushedat == 0) {
            pushedat = i;
            EXPECT_EQ(s.wellstarget, 3.0);
            EXPECT_EQ(s.generated, 1);
        }
        if (!s.active) {
            endedat = i;
        }
    }
    EXPECT_EQ(pushedat, 16);  // 2015: the only well books nothing for 2016
    EXPECT_EQ(endedat, 32);   // the two late wells start in 2016 and book nothing for 2032
    EXPECT_EQ(s.generated, 3);
    EXPECT_TRUE(s.waiting.empty());
    EXPECT_NEAR(s.generatedurr, 300.0, 1e-12);
    EXPECT_NEAR(total, 300.0, 1e-9);
    EXPECT_EQ(f.out.str(), "");
}

TEST(Wellmodelproc, DisruptionOfNoLengthSetsTheTargetToMaximwells)
{
    stepper f;
    f.settings.disruptions = {{2000, 2000, 1.0, 0.5}};  // a factor of 0/0
    const wellpainful r = f.step(newfieldstate(2000), 1);
    EXPECT_TRUE(r.indisruption);
    EXPECT_EQ(r.wellstarget, 10.0);
    EXPECT_EQ(r.wellscontinuous, 10.0);
    const wellpainful next = f.step(r, 2);
    EXPECT_FALSE(next.indisruption);  // ended in the year after its end year
    EXPECT_EQ(next.generated, 10);
}

TEST(Wellmodelproc, GeneratedWellsOfUrrZeroBookNothing)
{
    // With a curve exponent of 0 the first well gets the whole field; later wells get nothing.
    for (const double capfactor : {0.0, 1.0}) {
        stepper f;
        f.settings.wellcurveexp = 0;
        f.settings.capfactor = capfactor;
        f.settings.caplimit = 1e9;
        wellpainful s = f.step(newfieldstate(2000), 1);
        EXPECT_EQ(s.online.at(0).urr, 1000.0);
        const std::vector<double> booked = s.profile;
        s.wellstarget = 3;
        const wellpainful r = f.step(s, 2);
        EXPECT_EQ(r.generated, 3) << capfactor;
        ASSERT_EQ(r.online.size(), 3u) << capfactor;
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(r.online[i].urr, 0.0);
            EXPECT_EQ(r.online[i].remaining, 0.0);
            EXPECT_EQ(r.online[i].startyear, 2001.0);
            EXPECT_EQ(r.online[i].endyear, 2001.0);
        }
        EXPECT_EQ(r.profile, booked) << capfactor;
        EXPECT_EQ(r.lastyear, 2017.0);
        EXPECT_EQ(r.generatedurr, 1000.0);
        // They leave at the next step; the target of 2 then shuts the big well.
        const wellpainful after = f.step(r, 3);
        EXPECT_EQ(r.wellstarget, 2.0);
        EXPECT_TRUE(after.online.empty()) << capfactor;
        ASSERT_EQ(after.waiting.size(), 1u);
        EXPECT_EQ(after.waiting[0].urr, 1000.0);
    }
}

// The cap test as a whole trace decides it: the candidate passes when caplimit is at or above
// capfactor times the peak of peakaccepted and every year's trial total.
bool passeswholetrace(const wellmodelsettings& s, const wellpainful& state, double u, double start)
{
    const double life = well_life(u, u * s.declinefrac, u * s.peakfrac, start, s.finalfrac, s.rampyears);
    double peak = state.peaktrial;
    for (double y = start; y <= life; y += 1) {
        const double trial = state.capprofile.at(static_cast<std::size_t>(y - s.startbase)) + p(s, u, start, y);
        peak = trial > peak ? trial : peak;
    }
    return s.caplimit >= peak * s.capfactor;
}

void expectsamefield(const wellpainful& a, const wellpainful& b, const std::string& what)
{
    EXPECT_EQ(a.peakaccepted, b.peakaccepted) << what;
    EXPECT_EQ(a.peaktrial, b.peaktrial) << what;
    EXPECT_EQ(a.profile, b.profile) << what;
    EXPECT_EQ(a.capprofile, b.capprofile) << what;
    ASSERT_EQ(a.online.size(), b.online.size()) << what;
    ASSERT_EQ(a.waiting.size(), b.waiting.size()) << what;
    for (std::size_t i = 0; i < a.waiting.size(); ++i) {
        EXPECT_EQ(a.waiting[i].remaining, b.waiting[i].remaining) << what;
        EXPECT_EQ(a.waiting[i].startyear, b.waiting[i].startyear) << what;
    }
    for (std::size_t i = 0; i < a.online.size(); ++i) {
        EXPECT_EQ(a.online[i].remaining, b.online[i].remaining) << what;
    }
    EXPECT_EQ(a.wellstarget, b.wellstarget) << what;
    EXPECT_EQ(a.caprejections, b.caprejections) << what;
}

TEST(Wellmodelproc, CapTestStoppingEarlyDecidesAsTheWholeTrace)
{
    // A waiting well of URR 50 (peak 5, booked 2002 to 2019) reopened in 2002 under a limit of 6,
    // against booked totals that pass the limit early, late, at the last year only, nowhere, or
    // meet it exactly; and a carried peak already over it. Wherever the test looks first, the
    // field comes out the same, and accepted exactly when the whole trace accepts.
    struct Case {
        const char* what;
        double year;    // the year of a bump in the booked totals (0: none)
        double height;  // its height
        double peak;    // the carried peaks
    };
    stepper f;
    f.settings.capfactor = 1.0;
    f.settings.caplimit = 6;
    const double plateau = p(f.settings, 50, 2002, 2006);
    const Case cases[] = {
        {"nothing booked", 0, 0, 0},
        {"over the limit in the first year", 2002, 5.9, 0},
        {"over the limit in the plateau", 2010, 1.5, 0},
        {"over the limit in the last year alone", 2019, 6.5, 0},
        {"at the limit exactly", 2008, 6 - plateau, 0},
        {"just over it", 2008, std::nextafter(6 - plateau, 7.0), 0},
        {"the carried peak over it", 0, 0, 6.5},
        {"the carried peak at it", 0, 0, 6},
    };
    for (const Case& c : cases) {
        wellpainful s = idlefield();
        s.capprofile.assign(20, 0.0);
        if (c.year != 0) {
            s.capprofile.at(static_cast<std::size_t>(c.year - 2000)) = c.height;
        }
        s.peakaccepted = c.peak;
        s.peaktrial = c.peak;
        s.waiting = {waitingwell(50)};
        s.wellsprev = 0;
        s.wellstarget = 1;
        s.generated = 1;
        const bool accepted = passeswholetrace(f.settings, s, 50, 2002);
        wellpainful first;
        for (const int witness : {0, 1, 4, 8, 17, 18, 40}) {
            s.capwitness = witness;
            const wellpainful r = f.step(s, 3);
            EXPECT_EQ(r.online.size(), accepted ? 1u : 0u) << c.what << " witness " << witness;
            if (witness == 0) {
                first = r;
            } else {
                expectsamefield(r, first, std::string(c.what) + " witness " + std::to_string(witness));
            }
        }
    }
}

TEST(Wellmodelproc, WaitingFieldCarriesWhereItsCapTestLooksFirst)
{
    // A field whose wells wait, year after year, under booked totals that the wells' plateau
    // takes over the limit: the first traced rejection notes the year, and the field then comes
    // out of every year as it does when it forgets it (and so traces from the start).
    stepper f;
    f.settings.capfactor = 1.0;
    f.settings.caplimit = 6;
    wellpainful s = idlefield();
    s.capprofile.assign(200, 1.5);
    s.waiting = {waitingwell(50)};
    s.wellsprev = 0;
    s.wellstarget = 1;
    s.generated = 1;
    wellpainful carried = s;
    wellpainful forgotten = s;
    for (int yearindex = 3; yearindex < 60; ++yearindex) {
        forgotten.capwitness = 0;
        carried = f.step(carried, yearindex);
        forgotten = f.step(forgotten, yearindex);
        expectsamefield(carried, forgotten, "year index " + std::to_string(yearindex));
        EXPECT_TRUE(carried.online.empty());
    }
    EXPECT_EQ(carried.capwitness, 2);  // the first year past the 2-year ramp
    EXPECT_GT(carried.waiting.size(), 1u);
}

TEST(Wellmodelproc, WorkunitsGrowWithTheWorkOfTheSlowPaths)
{
    // Booking a well counts each year of its life; a longer curve counts in proportion. The call
    // itself counts besides.
    const long long call = unitsper(workkind::call);
    const long long point = unitsper(workkind::wellpoint);
    const long long step = unitsper(workkind::step);
    stepper shortcurve;
    stepper longcurve;
    longcurve.settings.peakfrac = 0.001;  // about 1,400 years
    const long long shortwork = shortcurve.step(newfieldstate(2000), 1).workunits;
    const wellpainful longfield = longcurve.step(newfieldstate(2000), 1);
    const double years = longfield.lastyear - 2000 + 1;
    EXPECT_GE(shortwork, call + point + step);
    EXPECT_LT(shortwork, call + 40 * (point + step));
    // Traced, booked, profile grown.
    EXPECT_GE(static_cast<double>(longfield.workunits), static_cast<double>(point + 2 * step) * years);
    EXPECT_LT(static_cast<double>(longfield.workunits), static_cast<double>(call) + static_cast<double>(point + 10 * step) * years);

    // A rejection found in the year the cap test looks first counts a few units, one found by a
    // trace the years traced, and nothing but the step when the carried peak alone rejects.
    stepper f;
    f.settings.peakfrac = 0.001;
    f.settings.capfactor = 1.0;
    f.settings.caplimit = 1;
    wellpainful s = idlefield();
    s.profile.assign(3000, 0.0);  // booked far enough ahead: the candidates do not extend it
    s.lastyear = 4999;
    s.capprofile.assign(3000, 0.0);
    s.capprofile.at(1000) = 0.99;  // the candidate's plateau (0.05) takes year 3000 over the limit
    s.waiting = {waitingwell(50)};
    s.wellsprev = 0;
    s.wellstarget = 1;
    s.generated = 1;
    const wellpainful traced = f.step(s, 3);
    EXPECT_EQ(traced.capwitness, 998);
    EXPECT_GE(traced.workunits, 998 * (point + step));
    EXPECT_LT(traced.workunits, call + 1000 * (point + step) + 3000 * step);
    s.capwitness = 998;
    const wellpainful looked = f.step(s, 3);
    EXPECT_LT(looked.workunits, traced.workunits / 10);
    // Twenty waiting wells of one volume, all rejected: as cheap as one once the year is known.
    wellpainful twenty = s;
    twenty.waiting.assign(20, waitingwell(50));
    twenty.wellstarget = 20;
    twenty.generated = 20;
    const wellpainful alike = f.step(twenty, 3);
    EXPECT_TRUE(alike.online.empty());
    EXPECT_EQ(alike.waiting.size(), 20u);
    EXPECT_LT(alike.workunits, traced.workunits / 10);
    s.peakaccepted = 2;
    s.peaktrial = 2;
    EXPECT_LT(f.step(s, 3).workunits, call + point + 10 * step);

    // Shutting n wells of one curve counts the wells (their choice and their move), not n lives.
    const auto shutting = [](std::size_t n) {
        stepper g;
        wellpainful t = idlefield();
        t.online.assign(n, {2001, 2018, 90, 100});
        t.profile.assign(20, 0.0);
        t.capprofile.assign(20, 0.0);
        t.lastyear = 2019;
        t.wellsprev = static_cast<double>(n);
        t.wellstarget = 0;
        return g.step(t, 3).workunits;
    };
    const long long few = shutting(10);
    const long long many = shutting(10000);
    EXPECT_GT(many, 10000 * 3 * step);
    EXPECT_LT(many, call + 10000 * 30 * step);
    EXPECT_GT(few, call);
}

// Candidates of one curve (URR u, from the step's year `start`) tried one after another as the cap
// test does it, each accepted one booked into both lists before the next is tried, the first
// rejection ending the run: the reference for the field step, which tries such a run at once.
struct onebyone {
    std::vector<double> profile;
    std::vector<double> capprofile;
    double peak = 0.0;
    std::size_t accepted = 0;
};

onebyone tryonebyone(const wellmodelsettings& s, const wellpainful& before, const wellpainful& after, double u,
                     double start, std::size_t count)
{
    onebyone r;
    r.profile = before.profile;
    r.profile.resize(after.profile.size(), 0.0);
    r.capprofile = before.capprofile;
    r.capprofile.resize(after.capprofile.size(), 0.0);
    r.peak = before.peaktrial;
    const double life = well_life(u, u * s.declinefrac, u * s.peakfrac, start, s.finalfrac, s.rampyears);
    for (std::size_t k = 0; k < count; ++k) {
        double peak = r.peak;
        for (double y = start; y <= life; y += 1) {
            const double trial = r.capprofile.at(static_cast<std::size_t>(y - s.startbase)) + p(s, u, start, y);
            peak = trial > peak ? trial : peak;
        }
        if (!(s.caplimit >= peak * s.capfactor)) {
            break;
        }
        r.peak = peak;
        ++r.accepted;
        for (double y = start; y <= life; y += 1) {
            r.profile.at(static_cast<std::size_t>(y - s.fieldstart)) += p(s, u, start, y);
            r.capprofile.at(static_cast<std::size_t>(y - s.startbase)) += p(s, u, start, y);
        }
    }
    return r;
}

TEST(Wellmodelproc, CandidatesOfOneCurveUnderTheCapAreTriedAsOneByOne)
{
    // Waiting wells of one volume reopened, and new wells generated, under limits that accept
    // none, one, some or all of them, against booked totals whose sums round: the field comes
    // out as when each is tested and booked in turn.
    struct Case {
        double caplimit;
        std::size_t count;
    };
    const Case cases[] = {{4, 2}, {6, 2}, {6, 7}, {17.3, 7}, {17.3, 50}, {40, 50}, {90, 13}, {400, 200}, {1e9, 50}};
    for (const Case& c : cases) {
        const std::string what = "limit " + std::to_string(c.caplimit) + " count " + std::to_string(c.count);
        stepper f;
        f.settings.capfactor = 1.0;
        f.settings.caplimit = c.caplimit;
        wellpainful s = idlefield();
        s.capprofile.clear();
        for (int i = 0; i < 25; ++i) {
            s.capprofile.push_back(1.0 / 3 + 0.1 * (i % 7));
        }
        s.waiting.assign(c.count, waitingwell(50));
        s.waiting.insert(s.waiting.begin(), waitingwell(30));  // not tried
        s.wellsprev = 0;
        s.wellstarget = static_cast<double>(c.count);
        s.generated = static_cast<int>(c.count) + 1;
        const wellpainful r = f.step(s, 3);
        const onebyone ref = tryonebyone(f.settings, s, r, 50, 2002, c.count);
        EXPECT_EQ(r.online.size(), ref.accepted) << what;
        EXPECT_EQ(r.waiting.size(), c.count + 1 - ref.accepted) << what;
        EXPECT_EQ(r.capprofile, ref.capprofile) << what;
        EXPECT_EQ(r.profile, ref.profile) << what;
        EXPECT_EQ(r.peakaccepted, ref.accepted > 0 ? ref.peak : 0.0) << what;
        EXPECT_EQ(r.peaktrial, r.peakaccepted) << what;

        // The same count generated in a field's first step: wells of URR 100 (peak 10).
        stepper g;
        g.settings.capfactor = 1.0;
        g.settings.caplimit = 2 * c.caplimit;
        g.settings.maximwells = 1000;
        g.settings.wellcurvescale = 1000;
        g.settings.fieldurr = 100000;
        wellpainful t = newfieldstate(2000);
        for (int i = 0; i < 24; ++i) {
            t.capprofile.push_back(1.0 / 3 + 0.1 * (i % 7));
        }
        t.wellstarget = static_cast<double>(c.count);
        const wellpainful q = g.step(t, 1);
        const onebyone gref = tryonebyone(g.settings, t, q, 100, 2000, c.count);
        EXPECT_EQ(q.online.size(), gref.accepted) << what;
        EXPECT_EQ(q.waiting.size(), c.count - gref.accepted) << what;
        EXPECT_EQ(q.capprofile, gref.capprofile) << what;
        EXPECT_EQ(q.profile, gref.profile) << what;
        EXPECT_EQ(q.peakaccepted, gref.accepted > 0 ? gref.peak : 0.0) << what;
    }
}

}  // namespace
}  // namespace supplysim
