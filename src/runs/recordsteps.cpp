/*
 * Steps one record through the passes of a yearly run. passframeof turns a 1-based pass index into
 * the year whose supply the pass computes and the year after it. A field set is first built by
 * setupfieldset. Each pass it then goes through stepfieldset: applyfieldchange, then phaseof, then
 * either runfieldset or stoppedfieldproduction. runfieldset feeds the model's result to watchidle.
 * After the last pass, stopathorizon stops whatever would still run, and stopreason turns the
 * idlewatch into text. runyearsof and fieldsetseries place a run and a field set's history on the
 * calendar.
 */
#include "runs/recordsteps.h"

#include "runs/setup.h"

#include <cmath>
#include <ostream>
#include <sstream>

namespace supplysim {

passframe passframeof(double firstyear, int passindex)
{
    passframe frame;
    frame.passindex = passindex;
    // With firstyear 1950, pass 1 computes supply for 1950 and demand for 1951, and pass 100
    // computes supply for 2049.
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
        // A disruption that starts and ends in the same year is reported too. Each bad disruption
        // prints its own line, and nothing is removed.
        if (d.startyear >= d.endyear) {
            out << "your disruptions make no sense" << "\n";
        }
    }
    // Writing the bound as j + 1 < size keeps an empty list from wrapping the unsigned index. Only
    // neighbours in input order are compared.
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
    // Matches are exact and case-sensitive, so "oil" or an empty type gets the neutral 1.0.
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

recordphase phaseof(double runstart, double currentyear, bool alive, bool runstopped)
{
    // This is tested first, so a record the run has stopped stays stopped even in years before its
    // runstart.
    if (runstopped) {
        return recordphase::stopped;
    }
    if (runstart > currentyear) {
        return recordphase::pending;
    }
    // When runstart or currentyear is NaN, both comparisons are false and the record falls through
    // to stopped.
    if (currentyear >= runstart && alive) {
        return recordphase::running;
    }
    return recordphase::stopped;
}

void watchidle(idlewatch& watch, const passframe& frame, double production, bool stillrunning, bool changeahead,
               int caprejections)
{
    watch.lastrunpass = frame.passindex;
    // A pass that produces resets the streak, so only consecutive idle passes count toward
    // idlelimit.
    if (production > idleproduction) {
        watch.idlepasses = 0;
        watch.produced = false;
        watch.caprejected = false;
        return;
    }
    ++watch.idlepasses;
    // These flags accumulate over the idle streak. One cap rejection anywhere in it decides the
    // cause.
    watch.produced = watch.produced || production > 0.0;
    watch.caprejected = watch.caprejected || caprejections > 0;
    // The record is stopped on the 1000th consecutive idle pass. That happens only if the model
    // still keeps it alive and no change record of its own, which could alter its cap values, lies
    // ahead.
    if (watch.idlepasses >= idlelimit && stillrunning && !changeahead) {
        watch.stopped = true;
        watch.stoppass = frame.passindex;
        if (watch.caprejected) {
            watch.cause = stopcause::idlecap;
        } else if (watch.produced) {
            watch.cause = stopcause::idletiny;
        } else {
            watch.cause = stopcause::idlenothing;
        }
    }
}

std::string stopreason(const idlewatch& watch, double firstyear, int horizon)
{
    // With stopcause::none the result is an empty string.
    std::ostringstream text;
    switch (watch.cause) {
    case stopcause::none:
        break;
    case stopcause::idlecap:
    case stopcause::idlenothing:
    case stopcause::idletiny:
        text << "stopped after " << idlelimit << " running years without production: ";
        if (watch.cause == stopcause::idlecap) {
            text << "no unit passes its cap";
        } else if (watch.cause == stopcause::idlenothing) {
            text << "it produced nothing";
        } else {
            text << "it produced at most " << idleproduction << " a year";
        }
        break;
    case stopcause::horizonrunning:
    case stopcause::horizonpending:
        text << "stopped at the run's horizon of " << horizon << " years: "
             << (watch.cause == stopcause::horizonrunning ? "still running" : "not yet started") << " in year "
             << yeartext(passframeof(firstyear, watch.stoppass).currentyear);
        break;
    }
    return text.str();
}

void stopathorizon(idlewatch& watch, const passframe& next, double runstart, bool alive)
{
    // A record already stopped by the watch, or ended by its model after its runstart, is left as
    // it is.
    if (phaseof(runstart, next.currentyear, alive, watch.stopped) == recordphase::stopped) {
        return;
    }
    watch.stopped = true;
    // Passes are 1-based, so lastrunpass 0 means the record never ran, and its cause is set to
    // horizonpending.
    watch.stoppass = next.passindex - 1;
    watch.cause = watch.lastrunpass > 0 ? stopcause::horizonrunning : stopcause::horizonpending;
}

double fieldsetrunstart(double startyear, double yearoffset)
{
    // The two truncated parts are summed in 64 bits so that they cannot overflow. For example,
    // startyear 1990.7 with yearoffset 2.5 gives 1990 + 2 = 1992, and the result is 1992 + 2.5 =
    // 1994.5.
    const std::int64_t startbase = std::int64_t{truncatedint(startyear)} + truncatedint(yearoffset);
    return truncatedint(static_cast<double>(startbase)) + yearoffset;
}

double depositrunstart(double startyear, double yearoffset)
{
    // Nothing is truncated here. For example, 1990.7 + 2.5 + 2.5 = 1995.7.
    return startyear + yearoffset + yearoffset;
}

runyears runyearsof(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                    double yearoffset)
{
    runyears years;
    bool found = false;
    // Field sets are scanned before deposits. With no records at all, found stays false and
    // firstyear stays 0.0.
    lowerfirstyear(fieldsets, years.firstyear, found);
    lowerfirstyear(deposits, years.firstyear, found);
    years.earlieststart = years.firstyear;
    for (const reservwelldata& f : fieldsets) {
        // std::fmin returns the other argument when one is NaN, so a NaN runstart never lowers the
        // start.
        years.earlieststart = std::fmin(years.earlieststart, fieldsetrunstart(f.startyear, yearoffset));
    }
    for (const reservdata& d : deposits) {
        // A deposit's series begins at its runstart truncated toward zero, so the minimum is taken
        // on that whole year.
        years.earlieststart = std::fmin(years.earlieststart, std::trunc(depositrunstart(d.startyear, yearoffset)));
    }
    return years;
}

fieldsetslot setupfieldset(const reservwelldata& record, int recordnumber, double finalfrac, double yearoffset,
                           std::ostream& out)
{
    fieldsetslot slot;
    const std::int32_t offset = truncatedint(yearoffset);
    // This is the same startbase as in fieldsetrunstart. It is kept as an int for the model
    // settings, so slot.runstart equals startbase + yearoffset.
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

void applyfieldchange(fieldsetslot& slot, double currentyear)
{
    // Only the front change is looked at, and only when its year equals the current year exactly.
    // rescale tells the model call that the settings changed.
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
    // A front change in a later year holds off the idle stop, since it may lift the cap that keeps
    // the set idle.
    return !slot.prefchanges.empty() && slot.prefchanges.front().year > currentyear;
}

}  // namespace

void runfieldset(fieldsetslot& slot, const passframe& frame, const fieldgrowtharguments& growth,
                 const productionmodels& models, std::ostream& out)
{
    const int yearnext = truncatedint(frame.yearnext);
    // The state is moved into the model and replaced by what the model returns. The next year is
    // passed truncated to an int.
    slot.state = models.fields(std::move(slot.state), slot.settings, yearnext, slot.rescale, growth.wellgrowth,
                             growth.fieldgrowth, out);
    slot.recordproduction = slot.state.thisyear;
    watchidle(slot.watch, frame, slot.recordproduction, slot.state.setalive,
              fieldchangeahead(slot, frame.currentyear), slot.state.caprejections);
}

double entryofstoppedrecord(const std::vector<double>& values, double k)
{
    std::size_t index = 0;
    // The size test uses k untruncated. With k = 6.5 the list needs at least 7 values, and
    // wholeindex decides whether k - 1 is a usable index.
    if (static_cast<double>(values.size()) >= k && wholeindex(k - 1.0, values.size(), index)) {
        return values[index];
    }
    return 0.0;
}

double stoppedfieldproduction(const fieldsetslot& slot, const passframe& frame)
{
    // A set the watch or the horizon stopped supplies 0. Only a set its model ended replays its
    // history for the year.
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
