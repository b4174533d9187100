/*
 * Exercises field-set slots: setup from a well record with its final fraction and year offset,
 * change records applied in their year, the series read from the production history with its
 * extent, and one pass of a running set through a scripted field model. The run test checks what
 * runfieldset keeps from the model's returned state: the freed profiles of ended fields, the
 * year's production, the work units and the grown bytes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "runs/fieldsetslot.h"
#include "support/scriptedmodels.h"

namespace supplysim {
namespace {

TEST(Fieldsetslot, SetUpCountsTheOffsetTwiceAndChecksTheDisruptions)
{
    // startbase: 1950 and 10 truncated; runstart adds the whole offset again.
    reservwelldata record = testsupport::fieldset(1950.7, 1.0, "r");
    record.type = "Oil";
    record.prefchanges = {{2001.0, 0.9, 50.0, 2.0}};
    // A disruption whose first and last years are both 2000 draws the message checked at the end.
    record.disruptions = {{2000, 2000, 1, 0.5}};
    std::ostringstream out;
    // The arguments after the index are finalfrac 0.1 and yearoffset 10.5, so runstart is 1960 +
    // 10.5 = 1970.5.
    const fieldsetslot slot = setupfieldset(record, 4, 0.1, 10.5, out);
    EXPECT_EQ(slot.startbase, 1960);
    EXPECT_EQ(slot.runstart, 1970.5);
    EXPECT_EQ(slot.settings.startbase, 1960);
    EXPECT_EQ(slot.settings.yearoffset, 10);
    EXPECT_EQ(slot.settings.finalfrac, 0.1);
    EXPECT_EQ(slot.typefactor, 1.0);  // the integrated run sets it from the type
    EXPECT_EQ(slot.title, "r+b+c+d+e+f");
    EXPECT_EQ(slot.prefchanges.size(), 1u);
    // Setup marks the set alive before any pass has run.
    EXPECT_TRUE(slot.state.setalive);
    EXPECT_EQ(out.str(), "your disruptions make no sense\n");
}

TEST(Fieldsetslot, AChangeRecordInItsYearReplacesTheThreeValuesAndSetsRescale)
{
    std::ostringstream out;
    reservwelldata record = testsupport::fieldset(2000, 1.0, "r");
    record.capfactor = 1.0;
    record.prefchanges = {{2001.0, 0.9, 50.0, 2.0}};
    fieldsetslot slot = setupfieldset(record, 1, 0.1, 0.0, out);
    // Only the record's exact year applies it, so 2000, 2001.5 and 2002 each leave drilledfrac at
    // its setup value of 0.5.
    for (const double year : {2000.0, 2001.5, 2002.0}) {
        applychange(slot, year);
        EXPECT_FALSE(slot.rescale) << year;
        EXPECT_EQ(slot.settings.drilledfrac, 0.5) << year;
    }
    // In 2001 the record's values 0.9, 50 and 2 replace drilledfrac, caplimit and capfactor, and
    // rescale is set.
    applychange(slot, 2001.0);
    EXPECT_TRUE(slot.rescale);
    EXPECT_EQ(slot.settings.drilledfrac, 0.9);
    EXPECT_EQ(slot.settings.caplimit, 50.0);
    EXPECT_EQ(slot.settings.capfactor, 2.0);
}

TEST(Fieldsetslot, ItsSeriesStartsAtItsRunstartFractionKept)
{
    struct seriescase {
        double runstart;
        std::vector<float> years;
        long long firstcolumn;  // a fraction puts the first value one column on
    };
    for (const seriescase& c :
         {seriescase{1970.0, {1970, 1971, 1972}, 1970}, seriescase{1970.5, {1970.5f, 1971.5f, 1972.5f}, 1971}}) {
        SCOPED_TRACE(c.runstart);
        fieldsetslot slot;
        slot.runstart = c.runstart;
        // Each history entry becomes one point, a year apart from runstart on, so the values read
        // 1, 2 and 3 whatever the fraction.
        slot.state.prodhistory = {1.0, 2.0, 3.0};
        std::vector<float> years;
        std::vector<float> values;
        for (const mypair& p : fieldsetseries(slot)) {
            years.push_back(p.year);
            values.push_back(p.value);
        }
        EXPECT_EQ(years, c.years);
        EXPECT_EQ(values, (std::vector<float>{1, 2, 3}));
        // A default output meter is enough here: the extent spans three consecutive columns from
        // firstcolumn.
        const seriesextent extent = seriesextentof(slot, outputmeter{});
        EXPECT_EQ(extent.points, 3);
        EXPECT_EQ(extent.firstcolumn, c.firstcolumn);
        EXPECT_EQ(extent.lastcolumn, c.firstcolumn + 2);
    }
}

TEST(Fieldsetslot, ARunningSetIsSteppedForYearnextAndItsEndedFieldsGiveBackTheirProfiles)
{
    std::ostringstream out;
    fieldsetslot slot = setupfieldset(testsupport::fieldset(2000, 1.0, "r"), 1, 0.1, 0.0, out);
    productionmodels models;
    int yearnext = 0;
    // The scripted model records the pass's yearnext and returns a state in which field 0 has
    // ended and field 1 is still active.
    models.fields = [&](wellpainfulfields state, const fieldsmodelsettings&, const fieldsetpass& pass, std::ostream&) {
        yearnext = pass.yearnext;
        state.active = {false, true};
        state.profile = {std::vector<double>(40, 1.0), std::vector<double>(30, 1.0)};
        state.maximwells = {1.0, 1.0};
        state.online = {{}, std::vector<cwells>(10)};  // 5 wells of 32 bytes within a well's 160
        state.waiting = {{}, {}};
        state.prevonline = {{}, {}};
        state.capprofile = std::vector<double>(20, 1.0);
        state.prodhistory = {1.0, 2.0};
        state.thisyear = 2.0;
        state.workunits = 123;
        return state;
    };
    // Pass 2 from 1999.5 is year 2000.5, so the next year is 2001.5.
    runfieldset(slot, passframeof(1999.5, 2), fieldgrowtharguments{}, models, out);
    EXPECT_EQ(yearnext, 2001);  // 2001.5 truncated
    // The ended field's profile is released, not just cleared, so its capacity is zero too.
    EXPECT_TRUE(slot.state.profile.at(0).empty());
    EXPECT_EQ(slot.state.profile.at(0).capacity(), 0u);
    EXPECT_EQ(slot.state.profile.at(1).size(), 30u);
    // recordproduction comes from the state's thisyear, and passwork from its workunits.
    EXPECT_EQ(slot.recordproduction, 2.0);
    EXPECT_EQ(slot.passwork, 123);
    // The live field's profile, the cap profile, the history twice (with its room, and as the
    // series), and the wells beyond what the field's fixed part covers.
    EXPECT_EQ(slot.grownbytes, growinglistbytes(30) + growinglistbytes(20) + growinglistbytes(2) + listbytes(2) +
                                   5 * static_cast<long long>(sizeof(cwells)));
    // Recomputing from the slot's state gives the same figure that the run stored.
    EXPECT_EQ(grownbytes(slot), slot.grownbytes);
}

}  // namespace
}  // namespace supplysim
