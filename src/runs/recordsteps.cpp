#include "runs/recordsteps.h"

#include <cmath>
#include <ostream>

namespace supplysim {

passframe passframeof(double firstyear, int passindex)
{
    passframe frame;
    frame.passindex = passindex;
    frame.currentyear = passindex + firstyear - 1;
    frame.yearnext = passindex + firstyear;
    return frame;
}

void printprogress(std::ostream& out, const passframe& frame)
{
    out << frame.currentyear << "\n";
}

void checkdisruptions(const std::vector<disr>& disruptions, int recordnumber, std::ostream& out)
{
    for (const disr& d : disruptions) {
        if (d.startyear >= d.endyear) {
            out << "your disruptions make no sense" << "\n";
        }
    }
    for (std::size_t j = 0; j + 1 < disruptions.size(); ++j) {
        const disr& first = disruptions[j];
        const disr& second = disruptions[j + 1];
        if (first.endyear > second.startyear) {
            out << "the disruptions overlap incorrectly " << recordnumber << " " << first.endyear << " "
                << second.startyear << "\n";
        }
    }
}

double typefactorof(const std::string& type, double oilfactor, double coalfactor, double gasfactor)
{
    if (type == "Oil") {
        return oilfactor;
    }
    if (type == "Coal") {
        return coalfactor;
    }
    if (type == "Gas") {
        return gasfactor;
    }
    return 1.0;
}

recordphase phaseof(double runstart, double currentyear, bool alive, bool idlestopped)
{
    if (runstart > currentyear) {
        return recordphase::pending;
    }
    if (currentyear >= runstart && alive && !idlestopped) {
        return recordphase::running;
    }
    return recordphase::stopped;
}

void watchidle(idlewatch& watch, const passframe& frame, double production, bool stillrunning, bool changeahead)
{
    watch.lastrunpass = frame.passindex;
    if (production > idleproduction) {
        watch.idlepasses = 0;
        return;
    }
    ++watch.idlepasses;
    if (watch.idlepasses >= idlelimit && stillrunning && !changeahead) {
        watch.stopped = true;
    }
}

fieldsetslot setupfieldset(const reservwelldata& record, int recordnumber, double finalfrac, double yearoffset,
                           std::ostream& out)
{
    fieldsetslot slot;
    const std::int32_t offset = truncatedint(yearoffset);
    const std::int64_t startbase = std::int64_t{truncatedint(record.startyear)} + offset;
    slot.startbase = truncatedint(static_cast<double>(startbase));
    slot.runstart = slot.startbase + yearoffset;
    slot.settings = fieldsmodelsettingsfor(record, finalfrac, slot.startbase, offset);
    slot.title = record.title;
    slot.type = record.type;
    slot.prefchanges = record.prefchanges;
    slot.state = startfieldsstate();
    checkdisruptions(record.disruptions, recordnumber, out);
    return slot;
}

void applyfieldchange(fieldsetslot& slot, double currentyear)
{
    if (!slot.prefchanges.empty() && slot.prefchanges.front().year == currentyear) {
        const chprefwell& change = slot.prefchanges.front();
        slot.settings.drilledfrac = change.drilledfrac;
        slot.settings.caplimit = change.caplimit;
        slot.settings.capfactor = change.capfactor;
        slot.rescale = true;
    }
}

namespace {

bool fieldchangeahead(const fieldsetslot& slot, double currentyear)
{
    return !slot.prefchanges.empty() && slot.prefchanges.front().year > currentyear;
}

}  // namespace

void runfieldset(fieldsetslot& slot, const passframe& frame, const fieldgrowtharguments& growth,
                 const productionmodels& models, std::ostream& out)
{
    const int yearnext = truncatedint(frame.yearnext);
    slot.state = models.fields(std::move(slot.state), slot.settings, yearnext, slot.rescale, growth.wellgrowth,
                             growth.fieldgrowth, out);
    slot.recordproduction = slot.state.thisyear;
    watchidle(slot.watch, frame, slot.recordproduction, slot.state.setalive,
              fieldchangeahead(slot, frame.currentyear));
}

double entryofstoppedrecord(const std::vector<double>& values, double k)
{
    std::size_t index = 0;
    if (static_cast<double>(values.size()) >= k && wholeindex(k - 1.0, values.size(), index)) {
        return values[index];
    }
    return 0.0;
}

double stoppedfieldproduction(const fieldsetslot& slot, const passframe& frame)
{
    if (slot.watch.stopped) {
        return 0.0;
    }
    return entryofstoppedrecord(slot.state.prodhistory, frame.yearnext - slot.runstart);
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
