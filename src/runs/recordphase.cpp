/*
 * Decides each pass whether a record is pending, running or stopped, and keeps the idle watch that
 * lets the run stop it. watchidle stops a record after idlelimit idle passes, and stopatlimit
 * stops one still going when a limit is hit. Both set the watch's stopped flag, cause and
 * stoppass. phaseof then reads that flag as runstopped, so a stop holds, and stopreason turns
 * cause and stoppass into the message text.
 */
#include "runs/recordphase.h"

#include <sstream>

#include "runs/horizon.h"

namespace supplysim {

recordphase phaseof(double runstart, double currentyear, bool alive, bool runstopped)
{
    // A stop by the run outranks the dates and the model's own verdict.
    if (runstopped) {
        return recordphase::stopped;
    }
    if (runstart > currentyear) {
        return recordphase::pending;
    }
    if (currentyear >= runstart && alive) {
        return recordphase::running;
    }
    // Started, but its model no longer keeps it alive.
    return recordphase::stopped;
}

void watchidle(idlewatch& watch, const passframe& frame, double production, bool stillrunning, bool changeahead,
               int caprejections)
{
    watch.lastrunpass = frame.passindex;
    // One production above the threshold clears the count and both flags, so idlelimit counts only
    // consecutive idle passes.
    if (production > negligibleproduction) {
        watch.idlepasses = 0;
        watch.produced = false;
        watch.caprejected = false;
        return;
    }
    ++watch.idlepasses;
    watch.produced = watch.produced || production > 0.0;
    watch.caprejected = watch.caprejected || caprejections > 0;
    // A record its model ended, or with a change record still ahead, is not stopped; with
    // idlelimit 1000 the stop comes on the 1000th idle pass in a row.
    if (watch.idlepasses >= idlelimit && stillrunning && !changeahead) {
        watch.stopped = true;
        watch.stoppass = frame.passindex;
        // Cap rejections outrank a tiny production, which outranks none at all.
        if (watch.caprejected) {
            watch.cause = stopcause::idlecap;
        } else if (watch.produced) {
            watch.cause = stopcause::idletiny;
        } else {
            watch.cause = stopcause::idlenothing;
        }
    }
}

std::string limittext(runlimit limit, const runlimits& limits)
{
    std::ostringstream text;
    switch (limit) {
    case runlimit::none:
        break;
    case runlimit::horizon:
        text << "the run's horizon of " << limits.horizon << " years";
        break;
    case runlimit::memory:
        text << "the run's memory limit of " << limits.memorylimit << " bytes";
        break;
    case runlimit::work:
        text << "the run's work budget of " << limits.workbudget << " units";
        break;
    case runlimit::output:
        text << "the run's output limit of " << limits.outputlimit << " bytes";
        break;
    }
    return text.str();
}

std::string stopreason(const idlewatch& watch, double firstyear, const runlimits& limits)
{
    std::ostringstream text;
    bool running = false;
    runlimit limit = runlimit::none;
    switch (watch.cause) {
    case stopcause::none:
        return text.str();
    case stopcause::idlecap:
    case stopcause::idlenothing:
    case stopcause::idletiny:
        text << "stopped after " << idlelimit << " running years without production: ";
        if (watch.cause == stopcause::idlecap) {
            text << "no unit passes its cap";
        } else if (watch.cause == stopcause::idlenothing) {
            text << "it produced nothing";
        } else {
            text << "it produced at most " << negligibleproduction << " a year";
        }
        return text.str();
    // Each running cause falls through to its pending twin, sharing the limit and differing only
    // in the running flag.
    case stopcause::horizonrunning:
        running = true;
        [[fallthrough]];
    case stopcause::horizonpending:
        limit = runlimit::horizon;
        break;
    case stopcause::memoryrunning:
        running = true;
        [[fallthrough]];
    case stopcause::memorypending:
        limit = runlimit::memory;
        break;
    case stopcause::workrunning:
        running = true;
        [[fallthrough]];
    case stopcause::workpending:
        limit = runlimit::work;
        break;
    case stopcause::outputrunning:
        running = true;
        [[fallthrough]];
    case stopcause::outputpending:
        limit = runlimit::output;
        break;
    }
    // The stop year is rebuilt from the first year and stoppass.
    text << "stopped at " << limittext(limit, limits) << ": " << (running ? "still running" : "not yet started") << " in year "
         << yeartext(passframeof(firstyear, watch.stoppass).currentyear);
    return text.str();
}

void stopatlimit(idlewatch& watch, const passframe& next, double runstart, bool alive, runlimit limit)
{
    // A record already stopped in the next pass, by an earlier idle stop or its model, keeps its
    // own cause.
    if (limit == runlimit::none || phaseof(runstart, next.currentyear, alive, watch.stopped) == recordphase::stopped) {
        return;
    }
    // A recorded running pass with an index above 0 gives a running cause, else a pending one.
    const bool ran = watch.lastrunpass > 0;
    watch.stopped = true;
    // The last pass the record keeps is the one before next.
    watch.stoppass = next.passindex - 1;
    switch (limit) {
    case runlimit::none:
    case runlimit::horizon:
        watch.cause = ran ? stopcause::horizonrunning : stopcause::horizonpending;
        break;
    case runlimit::memory:
        watch.cause = ran ? stopcause::memoryrunning : stopcause::memorypending;
        break;
    case runlimit::work:
        watch.cause = ran ? stopcause::workrunning : stopcause::workpending;
        break;
    case runlimit::output:
        watch.cause = ran ? stopcause::outputrunning : stopcause::outputpending;
        break;
    }
}

}  // namespace supplysim
