#include "runs/fieldsetslot.h"

#include <cstdint>
#include <utility>

#include "models/wholenumbers.h"
#include "runs/setup.h"

namespace supplysim {

fieldsetslot setupfieldset(const reservwelldata& record, int recordnumber, double finalfrac, double yearoffset,
                           std::ostream& out)
{
    fieldsetslot slot;
    const std::int32_t offset = truncatedint(yearoffset);
    const std::int64_t startbase = std::int64_t{truncatedint(record.startyear)} + offset;
    slot.startbase = truncatedint(static_cast<double>(startbase));
    slot.runstart = fieldsetrunstart(record.startyear, yearoffset);
    slot.settings = fieldsmodelsettingsfor(record, finalfrac, slot.startbase, offset);
    slot.title = record.title;
    slot.type = record.type;
    slot.prefchanges = record.prefchanges;
    slot.state = startfieldsstate();
    checkdisruptions(record.disruptions, recordnumber, out);
    return slot;
}

void applychange(fieldsetslot& slot, double currentyear)
{
    if (!slot.prefchanges.empty() && slot.prefchanges.front().year == currentyear) {
        const chprefwell& change = slot.prefchanges.front();
        slot.settings.drilledfrac = change.drilledfrac;
        slot.settings.caplimit = change.caplimit;
        slot.settings.capfactor = change.capfactor;
        slot.rescale = true;
    }
}

void runfieldset(fieldsetslot& slot, const passframe& frame, const fieldgrowtharguments& growth,
                 const productionmodels& models, std::ostream& out)
{
    const int yearnext = truncatedint(frame.yearnext);
    slot.state = models.fields(std::move(slot.state), slot.settings, yearnext, slot.rescale, growth.wellgrowth,
                               growth.fieldgrowth, out);
    bookrun(slot, frame);
}

std::vector<mypair> fieldsetseries(const fieldsetslot& slot)
{
    std::vector<mypair> series;
    const std::vector<double>& history = slot.state.prodhistory;
    series.reserve(history.size());
    for (std::size_t j = 0; j < history.size(); ++j) {
        series.push_back(
            mypair{static_cast<float>(slot.runstart + static_cast<double>(j)), static_cast<float>(history[j])});
    }
    return series;
}

}  // namespace supplysim
