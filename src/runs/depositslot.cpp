/*
 * Builds a deposit's slot from its record, applies its change record in the matching year, steps
 * it through a pass and turns its carried profile into a series. setupdeposit copies the record
 * and run parameters and starts the settings and state. In a pass, applychange may set rescale
 * before rundeposit hands the state, settings and a depositpass to models.deposits and books the
 * result with bookrun. grownbytes, depositlastyear, seriesextentof and depositseries read the
 * state the last call left; the last year is limited by a stop recorded in watch and by the span's
 * last column.
 */
#include "runs/depositslot.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "models/wholenumbers.h"
#include "runs/scheduledchange.h"
#include "runs/setup.h"

namespace supplysim {

depositslot setupdeposit(const reservdata& record, int recordnumber, const modelparams& p, std::ostream& out)
{
    depositslot slot;
    slot.title = record.title;
    slot.type = record.type;
    slot.prefchanges = record.prefchanges;
    slot.typefactor = typefactorof(record.type, p.oilfactor, p.coalfactor, p.gasfactor);
    // Its start base keeps its fraction: its first mine is sized at that year.
    const startyears years = startyearsof(record.startyear, p.yearoffset, startbaserule::untruncated);
    slot.startbase = years.startbase;
    slot.runstart = years.runstart;
    slot.yearoffset = p.yearoffset;
    slot.upgradefactor = p.upgradefactor;
    slot.mines = depositmines(record);
    // The disruption checks only report to `out`; the slot is built either way.
    checkdisruptions(record.disruptions, recordnumber, out);
    depositstart start = startdeposit(record, p.yearoffset);
    slot.settings = std::move(start.settings);
    slot.state = std::move(start.state);
    return slot;
}

void applychange(depositslot& slot, double currentyear)
{
    if (const chpref* change = changeinyear(slot.prefchanges, currentyear)) {
        // growthcoefold must be taken before growthcoef is overwritten, so the model call sees
        // both the old and the new coefficient.
        slot.settings.growthcoefold = slot.settings.growthcoef;
        slot.settings.growthcoef = change->growthcoef;
        slot.settings.growthcoef2 = change->growthcoef;
        slot.settings.capfactor = change->capfactor;
        slot.settings.caplimit = change->caplimit;
        slot.rescale = true;
    }
}

void rundeposit(depositslot& slot, const passframe& frame, const depositgrowtharguments& growth,
                const productionmodels& models, choosingbuffers& buffers, std::ostream& out)
{
    depositpass pass;
    // Equals yearnext - runstart and keeps any fraction, e.g. startbase 1960.5, yearoffset 10,
    // yearnext 1975 gives yearindex 4.5.
    pass.yearindex = frame.yearnext - slot.startbase - slot.yearoffset;
    pass.upgradefactor = slot.upgradefactor;
    pass.excess = growth.excess;
    pass.rescale = slot.rescale;
    pass.reservegrowth = growth.reservegrowth;
    pass.spareflag = false;
    pass.buffers = &buffers;
    // The state is moved into the model call and replaced by what it returns, so nothing else may
    // hold on to the old state.
    slot.state = models.deposits(std::move(slot.state), slot.settings, pass, out);
    // lastyear is cut to its whole year here, so depositlastyear and the series bounds always
    // compare whole years.
    slot.state.lastyear = static_cast<double>(truncatedint(slot.state.lastyear));
    fitroom(slot.state.profile);
    bookrun(slot, frame);
}

long long grownbytes(const depositslot& slot)
{
    const painful& state = slot.state;
    const std::size_t mines = state.online.size() + state.waiting.size() + state.prevonline.size();
    // The number of cmines entries that the fixed charge of its mines pays for; unitsbeyond
    // charges only the entries above it.
    const double covered = slot.mines * (bytespermine / static_cast<double>(sizeof(cmines)));
    return growinglistbytes(state.profile.size()) + listbytes(state.profile.size()) +
           unitsbeyond(mines, covered, sizeof(cmines));
}

std::int64_t depositlastyear(const depositslot& slot, double firstyear)
{
    std::int64_t last = truncatedint(slot.state.lastyear);
    if (slot.watch.stopped) {
        // A stopped deposit ends at the currentyear of the last pass it ran, when that comes
        // before its booked last year.
        last = std::min<std::int64_t>(last, truncatedint(passframeof(firstyear, slot.watch.lastrunpass).currentyear));
    }
    return last;
}

seriesextent seriesextentof(const depositslot& slot, const outputmeter& output)
{
    seriesextent extent;
    extent.firstcolumn = truncatedint(slot.runstart);
    extent.lastcolumn = std::min<long long>(depositlastyear(slot, output.firstyear), output.lastcolumn);
    // Clamped at 0: runstart 1970.5 gives firstcolumn 1970, and a last column of 1965 would give
    // -4 points.
    extent.points = std::max(extent.lastcolumn - extent.firstcolumn + 1, 0LL);
    return extent;
}

std::vector<mypair> depositseries(const depositslot& slot, double firstyear, const runspan& span, bool& cut)
{
    std::vector<mypair> series;
    std::int64_t last = depositlastyear(slot, firstyear);
    // `cut` is decided before the clamp so it tells whether the booked years reached past the
    // span.
    cut = last > span.lastcolumn;
    if (cut) {
        last = span.lastcolumn;
    }
    const std::vector<double>& profile = slot.state.profile;
    for (std::int64_t y = truncatedint(slot.runstart); y <= last; ++y) {
        // The profile is indexed from runstart, e.g. runstart 1970.5 and y 1972 read position 1.5;
        // a position past the profile reads 0.
        const double value = entryor0(profile, static_cast<double>(y) - slot.runstart);
        series.push_back(mypair{static_cast<float>(y), static_cast<float>(value)});
    }
    return series;
}

}  // namespace supplysim
