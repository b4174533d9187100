#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <math.h>
#include <numeric>
#include <sstream>

#include "models/fieldset.h"
#include "models/fieldstate.h"
#include "runs/setup.h"

namespace supplysim {
namespace {

// A set of 10 fields and 1000 units started in 2000; its wells follow a 17-year curve.
fieldsmodelsettings basesettings()
{
    reservwelldata record;
    record.startyear = 2000;
    record.numberwells = 100;
    record.drilledfrac = 0.5;
    record.rampyears = 2;
    record.totalurr = 1000;
    record.capfactor = 0.0;
    record.caplimit = 1.0;
    record.peakfrac = 0.1;
    record.declinefrac = 0.4;
    record.wellcurveexp = 1;
    record.maxwellurr = 1e9;
    record.numberfields = 10;
    record.fieldsizeshape = 2;
    return fieldsmodelsettingsfor(record, 0.2, 2000, 0);
}

struct setrun {
    fieldsmodelsettings settings = basesettings();
    std::ostringstream out;
    double wellgrowth = 0.0;
    double fieldgrowth = 0.0;

    wellpainfulfields step(wellpainfulfields state, int year, bool rescale = false)
    {
        return fieldsmodel(std::move(state), settings, fieldsetpass{year + 1, rescale, wellgrowth, fieldgrowth}, out);
    }

    // Steps the set from `first` on while it is alive; returns the last state.
    wellpainfulfields life(int first, int years = 3000)
    {
        wellpainfulfields state = startfieldsstate();
        for (int year = first; year < first + years && state.setalive; ++year) {
            state = step(std::move(state), year);
        }
        return state;
    }
};

std::size_t fieldcount(const wellpainfulfields& s)
{
    // Every per-field list, the field step's members and the set's own, has one element a field.
    const std::size_t n = s.fieldurr.size();
    forfieldmembers([&](auto list, auto, auto) { EXPECT_EQ((s.*list).size(), n); });
    for (const std::size_t size :
         {s.fieldstart.size(), s.maximwells.size(), s.wellratefactor.size(), s.wellratefactorold.size()}) {
        EXPECT_EQ(size, n);
    }
    return n;
}

TEST(Fieldsmodel, FirstCallCreatesAndStepsFieldOne)
{
    setrun f;
    const wellpainfulfields s = f.step(startfieldsstate(), 2000);
    ASSERT_EQ(fieldcount(s), 1u);
    // The field-size curve at 1: C(1) = 1000 (1 - exp(-2 (1 / 10)^2)) / (1 - exp(-2)).
    EXPECT_NEAR(s.fieldurr[0], 22.900583670587448, 1e-12);
    EXPECT_EQ(s.fieldstart[0], 2000);
    EXPECT_EQ(s.maximwells[0], 3.0);  // ceil(22.9 / 1000 * 100)
    EXPECT_EQ(s.wellratefactor[0], 4.0);  // (maximwells - 1) / drilledfrac = (3 - 1) / 0.5
    EXPECT_EQ(s.wellratefactorold[0], 4.0);
    EXPECT_FALSE(s.indisruption[0]);
    EXPECT_TRUE(s.disruptionflag[0]);
    EXPECT_EQ(s.disruptionindex[0], 0.0);
    EXPECT_EQ(s.generated[0], 1);
    ASSERT_EQ(s.prodhistory.size(), 1u);
    // The first well gets C(1) / 3 and produces a sixteenth of its peak rate: peak x 0.5^2 / (2 x 2).
    const double u = s.fieldurr[0] * (1.0 / 3.0);
    EXPECT_EQ(s.thisyear, prodwellattimet(u, u * 0.4, u * 0.1, 2000, 2000, 0.2, 2));
    EXPECT_EQ(s.prodhistory[0], s.thisyear);
    EXPECT_EQ(s.setcumprod, s.thisyear);
    ASSERT_EQ(s.capprofile.size(), 19u);  // 2000 to 2017 and one entry more
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(s.capprofile[i], s.profile[0].at(i));
    }
    EXPECT_EQ(s.fieldsprev, 1.0);
    // fieldscontinuous starts at the first year's share, then grows by r.
    const double share = s.thisyear / 1000;
    const double r = std::sqrt(share / std::pow(share / 10, 2.0) + 1);
    EXPECT_EQ(s.fieldscontinuous, r * share);
    EXPECT_EQ(s.fieldstarget, std::ceil(r * share));
    EXPECT_TRUE(s.setalive);
    EXPECT_EQ(f.out.str(), "");
}

TEST(Fieldsmodel, FieldSizesAddUpToTheTotal)
{
    setrun f;
    const wellpainfulfields s = f.life(2000);
    ASSERT_EQ(fieldcount(s), 10u);
    EXPECT_NEAR(std::accumulate(s.fieldurr.begin(), s.fieldurr.end(), 0.0), 1000.0, 1e-9);
    for (std::size_t k = 1; k < s.fieldurr.size(); ++k) {
        EXPECT_GE(s.fieldstart[k], s.fieldstart[k - 1]);
    }
}

TEST(Fieldsmodel, MaximwellsMessageWhenTheWellCountIsTooSmall)
{
    // One field of URR 100: m = ceil(numberwells); the message when m is not above 100 / maxwellurr.
    struct sizing {
        double numberwells;
        double maxwellurr;
        const char* message;
        double maximwells;
        double wellratefactor;  // (maximwells - 1) / drilledfrac
    };
    const sizing cases[] = {
        // m equal to 100 / maxwellurr: the test is strict, so the message is written.
        {4, 25, "I have had to change the number of wells by, 4 4 Maximwells too low or numberwells too low\n", 4.0,
         6.0},
        {3, 20, "I have had to change the number of wells by, 3 5 Maximwells too low or numberwells too low\n", 5.0,
         8.0},
        {1, 1000, "", 1.0, 0.0},
    };
    for (const sizing& c : cases) {
        SCOPED_TRACE(c.numberwells);
        setrun f;
        f.settings.totalurr = 100;
        f.settings.numberfields = 1;
        f.settings.numberwells = c.numberwells;
        f.settings.maxwellurr = c.maxwellurr;
        const wellpainfulfields s = f.step(startfieldsstate(), 2000);
        EXPECT_EQ(f.out.str(), c.message);
        EXPECT_EQ(s.maximwells.at(0), c.maximwells);
        EXPECT_EQ(s.wellratefactor.at(0), c.wellratefactor);
    }
}

TEST(Fieldsmodel, OneFieldSetEndsTheCallAfterItsFieldEnds)
{
    setrun f;
    f.settings.numberfields = 1;
    wellpainfulfields s = startfieldsstate();
    int year = 2000;
    for (; year < 2500; ++year) {
        s = f.step(std::move(s), year);
        EXPECT_EQ(s.fieldstarget, 1.0);
        if (!s.active.at(0)) {
            break;
        }
    }
    ASSERT_FALSE(s.active.at(0));
    EXPECT_TRUE(s.setalive);  // the field was active when its step began
    EXPECT_FALSE(s.allfields);
    const std::size_t years = s.prodhistory.size();
    s = f.step(std::move(s), year + 1);
    EXPECT_FALSE(s.setalive);
    EXPECT_EQ(s.thisyear, 0.0);
    ASSERT_EQ(s.prodhistory.size(), years + 1);
    EXPECT_EQ(s.prodhistory.back(), 0.0);
    EXPECT_NEAR(s.setcumprod, 1000.0, 1e-9);
}

TEST(Fieldsmodel, NoActiveFieldCallsInAllTheRest)
{
    setrun f;
    wellpainfulfields s = f.step(startfieldsstate(), 2000);
    ASSERT_EQ(fieldcount(s), 1u);
    s.active[0] = false;
    s.fieldstarget = 1;
    s = f.step(std::move(s), 2001);
    EXPECT_TRUE(s.setalive);
    EXPECT_TRUE(s.allfields);
    EXPECT_EQ(s.fieldstarget, 10.0);
    EXPECT_EQ(s.thisyear, 0.0);
    const double continuous = s.fieldscontinuous;
    s = f.step(std::move(s), 2002);
    ASSERT_EQ(fieldcount(s), 10u);
    for (std::size_t k = 1; k < 10; ++k) {
        EXPECT_EQ(s.fieldstart[k], 2002);
        EXPECT_EQ(s.generated[k], 1);
    }
    EXPECT_EQ(s.fieldstarget, 10.0);  // the rule no longer runs
    EXPECT_EQ(s.fieldscontinuous, continuous);
}

TEST(Fieldsmodel, BirthInADisruption)
{
    setrun f;
    f.settings.disruptions = {{2000, 2003, 1.0, 0.5}};
    const wellpainfulfields s = f.step(startfieldsstate(), 2000);
    EXPECT_TRUE(s.indisruption.at(0));
    EXPECT_FALSE(s.disruptionflag.at(0));
    EXPECT_EQ(s.disruptionindex.at(0), 1.0);
    EXPECT_EQ(s.targetatdisruption.at(0), 1.0);

    setrun g;
    g.settings.disruptions = {{1997, 2000, 1.0, 0.5}};  // born in its end year: not in it
    const wellpainfulfields t = g.step(startfieldsstate(), 2000);
    EXPECT_FALSE(t.indisruption.at(0));
    EXPECT_EQ(t.disruptionindex.at(0), 0.0);

    setrun h;  // covered by two: the last one in the list
    h.settings.disruptions = {{1995, 2005, 1.0, 0.5}, {1999, 2002, 1.0, 0.7}};
    const wellpainfulfields u = h.step(startfieldsstate(), 2000);
    EXPECT_TRUE(u.indisruption.at(0));
    EXPECT_EQ(u.disruptionindex.at(0), 2.0);
    EXPECT_EQ(fieldcount(u), 1u);
}

TEST(Fieldsmodel, NegativeFieldGrowthNeverLowersTheTarget)
{
    setrun f;
    wellpainfulfields s = f.step(startfieldsstate(), 2000);
    s = f.step(std::move(s), 2001);
    const double target = s.fieldstarget;
    const double continuous = s.fieldscontinuous;
    f.fieldgrowth = -100;
    s = f.step(std::move(s), 2002);
    EXPECT_EQ(s.fieldstarget, target);
    EXPECT_EQ(s.fieldscontinuous, continuous);
}

TEST(Fieldsmodel, RescaleRecomputesTheFactorsOfEarlierFields)
{
    setrun f;
    wellpainfulfields s = startfieldsstate();
    int year = 2000;
    while (fieldcount(s) < 3) {
        s = f.step(std::move(s), year++);
    }
    const std::size_t before = fieldcount(s);
    const std::vector<double> old = s.wellratefactor;
    f.settings.drilledfrac = 0.25;
    s.fieldstarget = static_cast<double>(before) + 1;  // one field is born in the same call
    s = f.step(std::move(s), year, true);
    ASSERT_EQ(fieldcount(s), before + 1);
    for (std::size_t k = 0; k < before; ++k) {
        EXPECT_EQ(s.wellratefactorold[k], old[k]);
        EXPECT_EQ(s.wellratefactor[k], (s.maximwells[k] - 1) / 0.25);
    }
    EXPECT_EQ(s.wellratefactorold[before], s.wellratefactor[before]);
}

TEST(Fieldsmodel, FirstYearWithoutProductionKeepsOneFieldUntilItProduces)
{
    // The cap test rejects every well of the first year.
    for (const bool disrupted : {false, true}) {
        setrun f;
        f.settings.capfactor = 1.0;
        f.settings.caplimit = 1e-9;
        if (disrupted) {
            f.settings.disruptions = {{1999, 2010, 1.0, 1.0}};
        }
        wellpainfulfields s = f.step(startfieldsstate(), 2000);
        EXPECT_EQ(s.thisyear, 0.0);
        EXPECT_EQ(s.fieldstarget, 1.0) << disrupted;
        EXPECT_EQ(s.fieldscontinuous, 0.0) << disrupted;
        EXPECT_EQ(s.waiting.at(0).size(), 1u);
        // The limit is lifted: the set produces and grows from that year's share.
        f.settings.caplimit = 1e9;
        for (int year = 2001; year < 2040; ++year) {
            s = f.step(std::move(s), year);
            EXPECT_TRUE(std::isfinite(s.fieldstarget)) << disrupted;
            EXPECT_EQ(s.fieldstarget, std::ceil(s.fieldstarget)) << disrupted;
        }
        EXPECT_GT(s.fieldscontinuous, 0.0) << disrupted;
        EXPECT_GT(s.fieldstarget, 1.0) << disrupted;
        EXPECT_GT(fieldcount(s), 1u) << disrupted;
    }
}

TEST(Fieldsmodel, WholeLifeWithoutCapProducesTheTotalUrr)
{
    for (const double shape : {2.0, -1.5}) {
        setrun f;
        f.settings.fieldsizeshape = shape;
        const wellpainfulfields s = f.life(2000);
        ASSERT_FALSE(s.setalive) << shape;
        ASSERT_EQ(fieldcount(s), 10u);
        for (std::size_t k = 0; k < 10; ++k) {
            EXPECT_FALSE(s.active[k]);
            EXPECT_EQ(s.generated[k], s.maximwells[k]);
            EXPECT_NEAR(s.generatedurr[k], s.fieldurr[k], 1e-9);
        }
        const double total = std::accumulate(s.prodhistory.begin(), s.prodhistory.end(), 0.0);
        EXPECT_NEAR(total, 1000.0, 1e-9) << shape;
        EXPECT_NEAR(s.setcumprod, 1000.0, 1e-9);
        EXPECT_EQ(s.prodhistory.back(), 0.0);
        EXPECT_EQ(f.out.str(), "");
    }
}

TEST(Fieldsmodel, WholeLifeWithCapAndDisruptionStaysUnderTheCapAndEnds)
{
    setrun free;
    const std::size_t uncappedyears = free.life(2000).prodhistory.size();

    setrun f;
    f.settings.capfactor = 1.0;
    f.settings.caplimit = 8;
    f.settings.disruptions = {{2030, 2040, 1.0, 0.2}};
    const wellpainfulfields s = f.life(2000);
    EXPECT_FALSE(s.setalive);
    EXPECT_EQ(fieldcount(s), 10u);
    EXPECT_GT(s.prodhistory.size(), uncappedyears);
    EXPECT_GT(std::accumulate(s.shuttotal.begin(), s.shuttotal.end(), 0.0), 0.0);
    for (const double v : s.prodhistory) {
        EXPECT_LE(v, 8.0 + 1e-12);
    }
    // Shut and rejected wells wait and come back: nothing is lost, nothing produced twice.
    const double total = std::accumulate(s.prodhistory.begin(), s.prodhistory.end(), 0.0);
    EXPECT_NEAR(total, 1000.0, 1e-9);
}

// The squares of the field-size curve and of the field-count rule are the C library's pow(x, 2.0),
// in every build: an optimiser that put x * x in its place would round 33/41 squared one ulp
// lower. The reference values call pow through a volatile pointer, so that nothing is folded.
double referencepow(double x, double y)
{
    double (*volatile call)(double, double) = ::pow;
    return call(x, y);
}

TEST(Fieldsmodel, SquaresAreTheCLibrarysPow)
{
    fieldsmodelsettings settings = basesettings();
    settings.numberfields = 41;
    const double x = 33.0 / 41.0;
    ASSERT_NE(x * x, referencepow(x, 2.0));  // the argument where the two differ

    const auto curve = [&](double share, auto square) {
        return settings.totalurr * (1 - std::exp(-settings.fieldsizeshape * square(share))) /
               (1 - std::exp(-settings.fieldsizeshape));
    };
    const auto libm = [](double v) { return referencepow(v, 2.0); };
    const auto folded = [](double v) { return v * v; };
    const double expected = curve(33.0 / 41, libm) - curve(32.0 / 41, libm);
    ASSERT_NE(expected, curve(33.0 / 41, folded) - curve(32.0 / 41, folded));
    EXPECT_EQ(fieldurrof(settings, 33), expected);

    // The count rule: r = sqrt((S / totalurr) / (fieldscontinuous / numberfields)^2 + 1), and
    // fieldscontinuous grows to r times itself; S / totalurr = 0.084 is where the square's last
    // bit shows in the result.
    wellpainfulfields state = startfieldsstate();
    state.fieldscontinuous = 33;
    state.fieldstarget = 1;
    const double production = 84;
    const double share = production / settings.totalurr;
    const double grown = std::sqrt(share / referencepow(x, 2.0) + 1) * 33;
    ASSERT_NE(grown, std::sqrt(share / (x * x) + 1) * 33);
    countfields(state, settings, production, 0.0);
    EXPECT_EQ(state.fieldscontinuous, grown);
    EXPECT_EQ(state.fieldstarget, std::ceil(grown));
}

TEST(Fieldsmodel, WorkunitsAreTheFieldsWorkAndOneAFieldVisited)
{
    setrun f;
    wellpainfulfields state = startfieldsstate();
    for (int year = 2000; year < 2040 && state.setalive; ++year) {
        // The fields' own counts, from the same state stepped field by field.
        const wellpainfulfields before = state;
        state = f.step(std::move(state), year);
        const std::size_t visited = std::min<std::size_t>(fieldcount(state), static_cast<std::size_t>(before.fieldstarget));
        EXPECT_GE(state.workunits, static_cast<long long>(1 + visited)) << year;
    }
    // A set whose fields each book wells counts at least their lives: 17 years a well.
    setrun g;
    const wellpainfulfields first = g.step(startfieldsstate(), 2000);
    EXPECT_GE(first.workunits, 1 + 1 + 1 + 17);
}

}  // namespace
}  // namespace supplysim
