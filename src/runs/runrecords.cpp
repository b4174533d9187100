#include "runs/runrecords.h"

namespace supplysim {

std::vector<fieldsetslot> setupfieldsets(const std::vector<reservwelldata>& fieldsets, double finalfrac,
                                         double yearoffset, std::ostream& out)
{
    std::vector<fieldsetslot> slots;
    slots.reserve(fieldsets.size());
    for (std::size_t i = 0; i < fieldsets.size(); ++i) {
        slots.push_back(setupfieldset(fieldsets[i], static_cast<int>(i + 1), finalfrac, yearoffset, out));
    }
    return slots;
}

void stopatreachedlimit(runrecords& records, runmeter& meter, const runlimits& limits, const runspan& span,
                        double firstyear, int passindex)
{
    const runlimit limit = reachedlimit(meter, limits, passfits(span, firstyear, passindex + 2));
    if (limit == runlimit::none) {
        return;
    }
    const passframe next = passframeof(firstyear, passindex + 1);
    for (fieldsetslot& slot : records.fieldsets) {
        stopatlimit(slot, next, limit);
    }
    for (depositslot& slot : records.deposits) {
        stopatlimit(slot, next, limit);
    }
}

}  // namespace supplysim
