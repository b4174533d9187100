#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "runs/fieldsetslot.h"
#include "runs/recordslot.h"
#include "support/scriptedmodels.h"

namespace supplysim {
namespace {

TEST(Recordslot, DisruptionChecksReportWithoutChangingAnything)
{
    struct checkcase {
        const char* name;
        std::vector<disr> disruptions;
        std::string messages;
    };
    const std::string nosense = "your disruptions make no sense\n";
    for (const checkcase& c : {
             checkcase{"none", {}, ""},
             checkcase{"one that starts as it ends", {{2000, 2000, 1, 0.5}}, nosense},
             checkcase{"one that ends before it starts", {{2005, 2000, 1, 0.5}}, nosense},
             checkcase{"the next starts as one ends", {{2000, 2005, 1, 0.5}, {2005, 2010, 1, 0.5}}, ""},
             // The first and the third overlap; only neighbours are compared.
             checkcase{"only non-neighbours overlap",
                       {{2000, 2010, 1, 0.5}, {2010, 2004, 1, 0.5}, {2004, 2012, 1, 0.5}},
                       nosense},
             checkcase{"each overlaps the next",
                       {{2000, 2006, 1, 0.5}, {2005, 2010, 1, 0.5}, {2009.5, 2012, 1, 0.5}},
                       "the disruptions overlap incorrectly 7 2006 2005\n"
                       "the disruptions overlap incorrectly 7 2010 2009.5\n"},
         }) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        checkdisruptions(c.disruptions, 7, out);
        EXPECT_EQ(out.str(), c.messages);
    }
}

TEST(Recordslot, TheTypeFactorIsThatOfItsTypeByExactName)
{
    EXPECT_EQ(typefactorof("Oil", 2.0, 3.0, 4.0), 2.0);
    EXPECT_EQ(typefactorof("Coal", 2.0, 3.0, 4.0), 3.0);
    EXPECT_EQ(typefactorof("Gas", 2.0, 3.0, 4.0), 4.0);
    EXPECT_EQ(typefactorof("oil", 2.0, 3.0, 4.0), 1.0);
    EXPECT_EQ(typefactorof("unused", 2.0, 3.0, 4.0), 1.0);
}

TEST(Recordslot, AStoppedRecordSuppliesItsListEntryForTheYear)
{
    const std::vector<double> booked = {1.0, 2.0, 3.0};
    struct entrycase {
        double k;
        double value;
    };
    // k - 1 truncated toward zero: k = 0.5 reads entry 0, k = 0 none.
    for (const entrycase& c : {entrycase{1.0, 1.0}, entrycase{3.0, 3.0}, entrycase{2.5, 2.0}, entrycase{4.0, 0.0},
                               entrycase{0.5, 1.0}, entrycase{0.0, 0.0}, entrycase{std::nan(""), 0.0}}) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(entryofstoppedrecord(booked, c.k), c.value);
    }
    // In the pass of 2002 a record that first ran in 2000 is at k = 3; once the run stopped it, 0.
    idlewatch watch;
    EXPECT_EQ(stoppedproduction(booked, watch, passframeof(2000.0, 3), 2000.0), 3.0);
    watch.stopped = true;
    EXPECT_EQ(stoppedproduction(booked, watch, passframeof(2000.0, 3), 2000.0), 0.0);
}

TEST(Recordslot, OnePassOfARecordByItsPhase)
{
    // A set from 2001 with a change record in 2000, stepped in 2000 (pending), 2001 and 2002
    // (running, ended by its model in 2002), and 2003 (stopped: its history has no entry for it).
    std::ostringstream out;
    reservwelldata record = testsupport::fieldset(2001, 1.0, "r");
    record.prefchanges = {{2000.0, 0.9, 50.0, 1.0}};
    fieldsetslot slot = setupfieldset(record, 1, 0.1, 0.0, out);
    slot.rescale = true;
    slot.passwork = 99;
    std::vector<int> runs;
    double growthrate = 0.0;
    const std::vector<changer> growthchanges = {{2002.0, 0.5}};
    const auto step = [&](int passindex) {
        return steprecord(slot, passframeof(2000.0, passindex), growthrate, growthchanges, [&](fieldsetslot& s) {
            runs.push_back(passindex);
            s.state.prodhistory.push_back(5.0);
            s.state.setalive = passindex < 3;
            s.recordproduction = 5.0;
        });
    };
    EXPECT_TRUE(step(1));
    EXPECT_EQ(slot.recordproduction, 0.0);
    EXPECT_EQ(slot.passwork, 0);
    // The change applies while pending; its rescale is cleared before the set first runs.
    EXPECT_EQ(slot.settings.drilledfrac, 0.9);
    EXPECT_TRUE(slot.rescale);
    EXPECT_TRUE(step(2));
    EXPECT_FALSE(slot.rescale);
    EXPECT_EQ(growthrate, 0.0);
    EXPECT_TRUE(step(3));
    EXPECT_EQ(growthrate, 0.5);  // the growth-rate change is tested in every record's turn
    EXPECT_EQ(runs, (std::vector<int>{2, 3}));
    slot.recordproduction = 7.0;
    EXPECT_FALSE(step(4));
    EXPECT_EQ(slot.recordproduction, 0.0);
    EXPECT_EQ(runs.size(), 2u);
}

}  // namespace
}  // namespace supplysim
