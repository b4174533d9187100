/*
 * Turns input field sets into numbered slots, hangs each slot's output rows on a shared shape, and
 * cuts a run short once a limit is reached. One running index hands out output rows across both
 * slot lists. The stop narrows the span and the meter and also marks every slot, so slots and
 * meter agree on the last column.
 */
#include "runs/runrecords.h"

#include <algorithm>

namespace supplysim {

std::vector<fieldsetslot> setupfieldsets(const std::vector<reservwelldata>& fieldsets, double finalfrac,
                                         double yearoffset, std::ostream& out)
{
    std::vector<fieldsetslot> slots;
    slots.reserve(fieldsets.size());
    for (std::size_t i = 0; i < fieldsets.size(); ++i) {
        // Record numbers start at 1: the third field set (i = 2) gets 3.
        slots.push_back(setupfieldset(fieldsets[i], static_cast<int>(i + 1), finalfrac, yearoffset, out));
    }
    return slots;
}

void chargeoutputs(outputmeter& output, runrecords& records, const std::optional<outputshape>& shape,
                   double firstyear, const runspan& span)
{
    if (!shape) {
        return;
    }
    output.shape = &*shape;
    output.firstyear = firstyear;
    output.firstcolumn = span.firstcolumn;
    output.lastcolumn = span.lastcolumn;
    output.reached = span.firstcolumn;
    // One index runs through both loops, so with two field sets and one deposit the deposit gets
    // recordat(2).
    std::size_t index = 0;
    for (fieldsetslot& slot : records.fieldsets) {
        slot.output = shape->recordat(index++);
    }
    for (depositslot& slot : records.deposits) {
        slot.output = shape->recordat(index++);
    }
}

runlimit stopatreachedlimit(runrecords& records, runmeter& meter, const runlimits& limits, runspan& span,
                            double firstyear, int passindex)
{
    const runlimit limit = reachedlimit(meter, limits, passfits(span, firstyear, passindex + 2));
    if (limit == runlimit::none) {
        return limit;
    }
    const passframe next = passframeof(firstyear, passindex + 1);
    // The min keeps a span that already ends earlier, as at the horizon, from being widened.
    span.lastcolumn = std::min(span.lastcolumn, yearcolumn(next.yearnext));
    meter.output.lastcolumn = std::min(meter.output.lastcolumn, span.lastcolumn);
    for (fieldsetslot& slot : records.fieldsets) {
        stopatlimit(slot, next, limit);
    }
    for (depositslot& slot : records.deposits) {
        stopatlimit(slot, next, limit);
    }
    return limit;
}

}  // namespace supplysim
