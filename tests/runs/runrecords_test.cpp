/*
 * Tests the record loop of a run. stepslots hands each field-set slot to a step callback in order,
 * charging a shared runmeter with each slot's pass work plus a fixed turn cost and with the bytes
 * the slot grew since its last call. stopatreachedlimit checks that meter against runlimits; once
 * a limit is passed it stops the records that still run and shortens the run span to the next
 * pass's demand year. notestopped then turns each stopped slot into a title and a reason.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "runs/runrecords.h"
#include "support/scriptedmodels.h"

namespace supplysim {
namespace {

using testsupport::fieldset;

TEST(Runrecords, EverySlotIsSteppedAndMeteredWhateverTheOthersReturn)
{
    std::vector<fieldsetslot> slots(3);
    // Slot 1 already reports 40 bytes, so growing to 100 charges only 60; the other two start from
    // their default and are charged the full 100.
    slots[1].grownbytes = 40;  // charged 40 as of its last call
    runmeter meter;
    std::vector<int> stepped;
    const std::vector<bool> keeps = {false, true, false};
    // The step gets only the slot, so it takes its index from how many slots came before; this
    // matches the slot's position only because stepslots visits them in order.
    const bool keeprunning = stepslots(slots, meter, [&](fieldsetslot& slot) {
        const std::size_t i = stepped.size();
        stepped.push_back(static_cast<int>(i));
        slot.passwork = 10 * static_cast<long long>(i);
        slot.grownbytes = 100;
        return keeps[i];
    });
    EXPECT_TRUE(keeprunning);
    EXPECT_EQ(stepped, (std::vector<int>{0, 1, 2}));
    // 10 times the index gives pass work of 0, 10 and 20; recordturnunits is charged once for each
    // of the three slots.
    EXPECT_EQ(meter.workunits, 0 + 10 + 20 + 3 * recordturnunits);  // a record's turn besides its model's work
    EXPECT_EQ(meter.recordbytes, 100 + 60 + 100);  // what each grew since its last call

    std::vector<fieldsetslot> idle(2);
    // Here every step returns false and the result is false; above, one true step among three made
    // it true.
    EXPECT_FALSE(stepslots(idle, meter, [](fieldsetslot&) { return false; }));
}

TEST(Runrecords, AReachedLimitStopsWhatStillGoesInTheNextPass)
{
    std::ostringstream out;
    runrecords records;
    records.fieldsets = setupfieldsets({fieldset(2000, 1.0, "now"), fieldset(2005, 2.0, "later")}, 0.0, 0.0, out);
    // With a year offset of 0 the later set's run start is its own start year, and a name matching
    // no type gets a type factor of 1.
    EXPECT_EQ(records.fieldsets.at(1).runstart, 2005.0);
    EXPECT_EQ(records.fieldsets.at(1).typefactor, 1.0);
    records.fieldsets.at(0).watch.lastrunpass = 1;
    runspan span = runspanfrom(2000.0, 100);

    runmeter within;
    // A fresh meter under default limits reaches nothing, stops nothing and leaves all 100
    // columns: 2000 to 2099.
    EXPECT_EQ(stopatreachedlimit(records, within, runlimits{}, span, 2000.0, 1), runlimit::none);
    EXPECT_FALSE(records.fieldsets.at(0).watch.stopped);
    EXPECT_EQ(span.lastcolumn, 2099);

    runmeter past;
    past.workunits = 11;
    const runlimits limits{100, 1000000, 10};
    // 11 work units pass the budget of 10. Pass 1 in 2000 asks for the demand of 2001; the next
    // pass asks for 2002, so the span ends at column 2002.
    EXPECT_EQ(stopatreachedlimit(records, past, limits, span, 2000.0, 1), runlimit::work);
    // No series goes past the demand year of the next pass, the run's last.
    EXPECT_EQ(span.lastcolumn, 2002);
    std::vector<stoppedrecord> stopped;
    for (const fieldsetslot& slot : records.fieldsets) {
        // Both records are noted, including the one due to start in 2005.
        EXPECT_TRUE(notestopped(stopped, slot, 2000.0, limits));
    }
    ASSERT_EQ(stopped.size(), 2u);
    EXPECT_EQ(stopped[0].reason, "stopped at the run's work budget of 10 units: still running in year 2000");
    EXPECT_EQ(stopped[1].title, "later+b+c+d+e+f");
}

}  // namespace
}  // namespace supplysim
