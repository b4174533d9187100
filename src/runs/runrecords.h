// The records of a yearly run in their slots, field sets first, then deposits (the wells-only run
// has none): their set-up in input order, one pass over them with the run's meter, the stop of
// what still goes when a limit is reached, and the records the run stopped. The integrated run
// (runs/completemodel.h) and the wells-only run (runs/wellingmodel.h) are built from these.
#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include "runs/depositslot.h"
#include "runs/fieldsetslot.h"
#include "runs/horizon.h"
#include "runs/recordphase.h"
#include "runs/records.h"
#include "runs/runlimits.h"

namespace supplysim {

struct runrecords {
    std::vector<fieldsetslot> fieldsets;  // one slot per field set, in input order
    std::vector<depositslot> deposits;    // one slot per deposit, in input order
};

// One slot per field set, in input order, each with its disruption checks (`setupfieldset`;
// recordnumber from 1); every typefactor left at 1.0.
std::vector<fieldsetslot> setupfieldsets(const std::vector<reservwelldata>& fieldsets, double finalfrac,
                                         double yearoffset, std::ostream& out);

// The outputs of the run charged from its first pass as `shape` says (nothing is charged without
// one): each record's rows from the shape, field sets first, then deposits, and the grid from
// `span`. The shape outlives the run.
void chargeoutputs(outputmeter& output, runrecords& records, const std::optional<outputshape>& shape,
                   double firstyear, const runspan& span);

// Every slot of `slots`, in order, stepped once by `step(slot)` (true when the record was pending or
// ran) and metered (`meterrecord`); true when any of them was pending or ran.
template <typename Slot, typename Step>
bool stepslots(std::vector<Slot>& slots, runmeter& meter, Step step)
{
    bool keeprunning = false;
    for (Slot& slot : slots) {
        const long long before = slot.grownbytes;
        keeprunning = step(slot) || keeprunning;
        meterrecord(meter, slot, before);
    }
    return keeprunning;
}

// After pass `passindex` of a run whose first year is `firstyear`, in which some record was pending
// or ran, with the pass charged to `meter`: when the pass reaches a limit (`reachedlimit`: the pass
// after the next would not fit `span`, the memory charge, the work or the outputs are past their
// limit), the next pass is the run's last, every record that would still be pending or running in
// it is stopped there, and no series goes past that pass's demand year (the span and the meter's
// last column end there: at the horizon they already do). Returns the limit reached.
runlimit stopatreachedlimit(runrecords& records, runmeter& meter, const runlimits& limits, runspan& span,
                            double firstyear, int passindex);

// The record appended to `stopped`, with the reason, when the run stopped it; true when it did.
template <typename Slot>
bool notestopped(std::vector<stoppedrecord>& stopped, const Slot& slot, double firstyear, const runlimits& limits)
{
    if (!slot.watch.stopped) {
        return false;
    }
    stopped.push_back({slot.title, stopreason(slot.watch, firstyear, limits)});
    return true;
}

}  // namespace supplysim
