// What a field-set slot (runs/fieldsetslot.h) and a deposit slot (runs/depositslot.h) share: the
// checks of a record at set-up, and one pass of a record, which follows the same rules for both.
//
// A slot has a `runstart`, a `rescale` flag, its `recordproduction` of the pass, its change
// records `prefchanges` (each with a `year`), the model `state` (with `thisyear`,
// `caprejections` and `workunits`), its idle `watch`, and what the run's meter (runs/runlimits.h)
// reads of it: `passwork`, the units of work of its model call in the pass (0 when the model was
// not called), `grownbytes`, what its lists have grown to as of its last call, `output`, the rows
// of the outputs that hold its series, and `outputcharged`, what they were charged as of its last
// pass. Where the two kinds differ, each slot's header says how, in five functions declared next
// to the slot:
//   applychange(slot, currentyear)  what a change record in its year replaces;
//   isalive(slot)                   whether the model keeps the record going;
//   bookedproduction(slot)          the yearly list a record its model ended goes on supplying;
//   grownbytes(slot)                what its lists that grow with the years are charged;
//   seriesextentof(slot, output)    the year columns its series covers as it stands.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "runs/demand.h"
#include "runs/recordphase.h"
#include "runs/records.h"
#include "runs/runlimits.h"
#include "runs/scheduledchange.h"
#include "runs/yearframe.h"

namespace supplysim {

// "your disruptions make no sense" for a disruption that does not end after it starts, then
// "the disruptions overlap incorrectly " for neighbours that overlap. Changes nothing.
void checkdisruptions(const std::vector<disr>& disruptions, int recordnumber, std::ostream& out);

// `oilfactor`, `coalfactor` or `gasfactor` for the type "Oil", "Coal" or "Gas", else 1.0.
double typefactorof(const std::string& type, double oilfactor, double coalfactor, double gasfactor);

// Entry k - 1 (k truncated toward zero) of what a stopped record's list holds for the year,
// k = yearnext - runstart; 0 when the list does not reach it.
double entryofstoppedrecord(const std::vector<double>& values, double k);

// What a stopped record supplies in the pass of `frame`: 0 once the run stopped it, else what
// its booked list holds for the year.
double stoppedproduction(const std::vector<double>& booked, const idlewatch& watch, const passframe& frame,
                         double runstart);

// After the model call of a running record: its production of the pass, the idle watch on it, and
// its work and memory for the run's meter.
template <typename Slot>
void bookrun(Slot& slot, const passframe& frame)
{
    slot.passwork = slot.state.workunits;
    slot.grownbytes = grownbytes(slot);
    slot.recordproduction = slot.state.thisyear;
    watchidle(slot.watch, frame, slot.recordproduction, isalive(slot), changeahead(slot.prefchanges, frame.currentyear),
              slot.state.caprejections);
}

// One pass of one record, up to but not including its addition to the supply: rescale cleared,
// the change record in its year, the growth-rate change, then the record's phase. A running
// record is stepped by `run(slot)`, which calls its model and then `bookrun`; a pending one
// produces 0, a stopped one `stoppedproduction`. Returns true when the record was pending or ran.
template <typename Slot, typename Run>
bool steprecord(Slot& slot, const passframe& frame, double& growthrate, const std::vector<changer>& growthchanges,
                Run run)
{
    slot.rescale = false;
    slot.passwork = 0;
    applychange(slot, frame.currentyear);
    applygrowthchange(growthrate, growthchanges, frame.currentyear);
    switch (phaseof(slot.runstart, frame.currentyear, isalive(slot), slot.watch.stopped)) {
    case recordphase::pending:
        slot.recordproduction = 0.0;
        return true;
    case recordphase::running:
        run(slot);
        return true;
    case recordphase::stopped:
        slot.recordproduction = stoppedproduction(bookedproduction(slot), slot.watch, frame, slot.runstart);
        return false;
    }
    return false;
}

// Stops the record at `limit` if it would still be pending or running in the pass of `next`.
template <typename Slot>
void stopatlimit(Slot& slot, const passframe& next, runlimit limit)
{
    stopatlimit(slot.watch, next, slot.runstart, isalive(slot), limit);
}

// What the pass of the slot adds to the run's meter: its work, with the record's turn itself
// (recordturnunits), the change of its lists since its last call (`before`, its grownbytes before the
// pass), and its rows in the outputs as its series now stands.
template <typename Slot>
void meterrecord(runmeter& meter, Slot& slot, long long before)
{
    meter.addwork(slot.passwork);
    meter.addwork(recordturnunits);
    meter.recordbytes += slot.grownbytes - before;
    meter.output.chargerecord(slot.output, seriesextentof(slot, meter.output), slot.outputcharged);
}

}  // namespace supplysim
