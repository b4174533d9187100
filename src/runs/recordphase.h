// When a record of a yearly run is stepped: pending before its first running year, running while
// its model keeps it going, stopped after that; and the run's own stops, of a record that runs
// without ever producing (the idle watch) and of every record still going when the run reaches one
// of its limits (the horizon, the memory limit, the work budget, the output limit).
#pragma once

#include <string>

#include "models/deposit.h"
#include "runs/runlimits.h"
#include "runs/yearframe.h"

namespace supplysim {

enum class recordphase { pending, running, stopped };
// Stopped once the run has stopped it (`runstopped`: the idle watch or a limit); otherwise
// pending before runstart, running from it while the model keeps the record alive, stopped after
// that.
recordphase phaseof(double runstart, double currentyear, bool alive, bool runstopped);

// A record whose step runs without the production ever passing 0 (every unit it tries fails its
// cap test, so its final push repeats for ever) would keep the year loop going without end. After
// `idlelimit` consecutive running passes without production, and with no change record of its
// own still ahead, it counts as stopped: it is not stepped again and supplies 0.
//
// A production not above `negligibleproduction` (models/deposit.h), the threshold below which the
// deposit step itself takes next year's booked production for none, counts as none: a final push
// that leaves a rounding residue of URR opens a mine of about 1e-13 every year, which the cap
// admits while it rejects every real mine.
inline constexpr int idlelimit = 1000;

// Why the run stopped a record before its model ended it.
enum class stopcause {
    none,
    idlecap,        // idle while its cap test rejected units
    idlenothing,    // idle with no production at all
    idletiny,       // idle with some production, none above negligibleproduction
    horizonrunning, // still running when the run reached its horizon
    horizonpending, // not yet started when the run reached its horizon
    memoryrunning,  // still running when the run reached its memory limit
    memorypending,  // not yet started when the run reached its memory limit
    workrunning,    // still running when the run reached its work budget
    workpending,    // not yet started when the run reached its work budget
    outputrunning,  // still running when the run's outputs reached their limit
    outputpending,  // not yet started when the run's outputs reached their limit
};

struct idlewatch {
    int idlepasses = 0;    // running passes in a row producing at most negligibleproduction (reset by one above it)
    bool stopped = false;  // the run stopped the record: it is not stepped again and supplies 0
    int lastrunpass = 0;  // the last pass in which the record ran
    // Over the current run of idle passes: some production above 0, a unit the cap test rejected.
    bool produced = false;
    bool caprejected = false;
    stopcause cause = stopcause::none;  // why it was stopped (none while it is not)
    int stoppass = 0;  // the pass after which the record no longer runs
};

// After a pass in which the record ran and produced `production`; `stillrunning` is what the
// model returned (a record the model itself ended is not stopped by the watch), `caprejections`
// the units its cap test rejected in the call.
void watchidle(idlewatch& watch, const passframe& frame, double production, bool stillrunning, bool changeahead,
               int caprejections);

// A record the run stopped, and why: the text that follows its title in the run's message.
struct stoppedrecord {
    std::string title;
    std::string reason;
};

// The reason of a record stopped by the watch or a limit, in a run whose first year is
// `firstyear`: the limit is named with its figure.
std::string stopreason(const idlewatch& watch, double firstyear, const runlimits& limits);

// A limit named with its figure, as a stop's reason names it: "the run's horizon of 100000 years".
std::string limittext(runlimit limit, const runlimits& limits);

// Stops, at `limit` (not runlimit::none), a record that would still be pending or running in the
// pass of `next` (the run's last): it is not stepped again and supplies 0, as after an idle stop.
void stopatlimit(idlewatch& watch, const passframe& next, double runstart, bool alive, runlimit limit);

}  // namespace supplysim
