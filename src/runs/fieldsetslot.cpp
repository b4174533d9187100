/*
 * Builds a field set's slot from its record, applies its change record in the matching year, steps
 * it through a pass and reports its bytes and series. setupfieldset fixes a whole-year startbase
 * and the start settings and state; in a pass applychange may set rescale, then runfieldset calls
 * models.fields, trims the returned lists with fitlists and books the result. grownbytes charges
 * the lists that grow with the years, and seriesextentof and fieldsetseries both read prodhistory,
 * one entry a year from runstart.
 */
#include "runs/fieldsetslot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "models/fieldstate.h"
#include "models/wholenumbers.h"
#include "runs/scheduledchange.h"
#include "runs/setup.h"

namespace supplysim {

fieldsetslot setupfieldset(const reservwelldata& record, int recordnumber, double finalfrac, double yearoffset,
                           std::ostream& out)
{
    fieldsetslot slot;
    // The model settings get the offset as a whole year, matching the truncated startbase.
    const std::int32_t offset = truncatedint(yearoffset);
    // Its start base is a whole year, the year of its cap profile's first entry.
    const startyears years = startyearsof(record.startyear, yearoffset, startbaserule::truncated);
    slot.startbase = static_cast<int>(years.startbase);
    slot.runstart = years.runstart;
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
    if (const chprefwell* change = changeinyear(slot.prefchanges, currentyear)) {
        // The three settings are replaced together and rescale tells the next model call about the
        // change.
        slot.settings.drilledfrac = change->drilledfrac;
        slot.settings.caplimit = change->caplimit;
        slot.settings.capfactor = change->capfactor;
        slot.rescale = true;
    }
}

namespace {

// The profiles of the fields that have ended, given back (a field that has ended is not stepped
// again, and only its step reads its profile); the lists that grow kept to their room (fitroom).
void fitlists(wellpainfulfields& state)
{
    // Taking the shorter length keeps the loop inside both lists when active and profile differ in
    // size.
    const std::size_t n = std::min(state.active.size(), state.profile.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (!state.active[k]) {
            if (state.profile[k].capacity() > 0) {
                // Swapping with an empty vector releases the storage, which clear would keep; the
                // capacity test skips profiles already released.
                std::vector<double>().swap(state.profile[k]);
            }
        } else {
            fitroom(state.profile[k]);
        }
    }
    fitroom(state.capprofile);
    fitroom(state.prodhistory);
}

// The wells a field's lists may hold within its fixed part: bytesperwell of cwells a well.
double coveredwells(const wellpainfulfields& state, std::size_t k)
{
    // A field with no maximwells entry covers no wells, so each of its wells is charged.
    const double maximwells = k < state.maximwells.size() ? state.maximwells[k] : 0.0;
    return maximwells * (bytesperwell / static_cast<double>(sizeof(cwells)));
}

std::size_t listsize(const std::vector<std::vector<cwells>>& lists, std::size_t k)
{
    // A field missing from one of the lists counts 0 wells there.
    return k < lists.size() ? lists[k].size() : 0;
}

}  // namespace

void runfieldset(fieldsetslot& slot, const passframe& frame, const fieldgrowtharguments& growth,
                 const productionmodels& models, std::ostream& out)
{
    const int yearnext = truncatedint(frame.yearnext);
    // The pass gets the whole yearnext, the rescale flag and both growth arguments, in that order.
    const fieldsetpass pass{yearnext, slot.rescale, growth.wellgrowth, growth.fieldgrowth};
    slot.state = models.fields(std::move(slot.state), slot.settings, pass, out);
    fitlists(slot.state);
    bookrun(slot, frame);
}

long long grownbytes(const fieldsetslot& slot)
{
    const wellpainfulfields& state = slot.state;
    long long bytes = growinglistbytes(state.capprofile.size()) + growinglistbytes(state.prodhistory.size()) +
                      listbytes(state.prodhistory.size());
    for (const std::vector<double>& profile : state.profile) {
        // Profiles released by fitlists for ended fields are charged nothing.
        bytes += profile.empty() ? 0 : growinglistbytes(profile.size());
    }
    // The loop follows online; a field missing from waiting or prevonline reads 0 through
    // listsize.
    for (std::size_t k = 0; k < state.online.size(); ++k) {
        const std::size_t wells =
            listsize(state.online, k) + listsize(state.waiting, k) + listsize(state.prevonline, k);
        bytes += unitsbeyond(wells, coveredwells(state, k), sizeof(cwells));
    }
    return bytes;
}

seriesextent seriesextentof(const fieldsetslot& slot, const outputmeter&)
{
    seriesextent extent;
    extent.points = static_cast<long long>(slot.state.prodhistory.size());
    const float start = static_cast<float>(slot.runstart);
    // A fractional start moves the first column one further: runstart 1970.5 gives 1970 + 1 =
    // 1971, runstart 1970 gives 1970.
    extent.firstcolumn = yearcolumn(start) + (std::trunc(start) != start ? 1 : 0);
    // With an empty history this is firstcolumn - 1, an empty range.
    extent.lastcolumn = extent.firstcolumn + extent.points - 1;
    return extent;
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
