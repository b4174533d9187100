#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runs/recordphase.h"

namespace supplysim {
namespace {

TEST(Recordphase, PendingRunningOrStopped)
{
    struct phasecase {
        double runstart;
        double currentyear;
        bool alive;
        bool runstopped;
        recordphase phase;
    };
    const double nan = std::nan("");
    for (const phasecase& c : {
             phasecase{2001.0, 2000.0, true, false, recordphase::pending},
             phasecase{2000.5, 2000.0, false, false, recordphase::pending},  // pending whatever the model says
             phasecase{2000.0, 2000.0, true, false, recordphase::running},   // from its runstart on
             phasecase{1990.0, 2000.0, true, false, recordphase::running},
             phasecase{1990.0, 2000.0, false, false, recordphase::stopped},  // its model ended it
             phasecase{2001.0, 2000.0, true, true, recordphase::stopped},    // the run stopped it, even pending
             phasecase{1990.0, 2000.0, true, true, recordphase::stopped},
             phasecase{nan, 2000.0, true, false, recordphase::stopped},  // a runstart no year reaches
         }) {
        SCOPED_TRACE(std::to_string(c.runstart) + " in " + std::to_string(c.currentyear));
        EXPECT_EQ(phaseof(c.runstart, c.currentyear, c.alive, c.runstopped), c.phase);
    }
}

// A run of passes of one record, from pass `from` on: its production, the units its cap test
// rejected, whether its model keeps it going and whether a change record of its own is ahead.
struct passes {
    int count;
    double production;
    int caprejections = 0;
    bool stillrunning = true;
    bool changeahead = false;
};

idlewatch watched(const std::vector<passes>& script)
{
    idlewatch watch;
    int pass = 0;
    for (const passes& p : script) {
        for (int k = 0; k < p.count && !watch.stopped; ++k) {
            watchidle(watch, passframeof(2000.0, ++pass), p.production, p.stillrunning, p.changeahead, p.caprejections);
        }
    }
    return watch;
}

TEST(Recordphase, TheIdleWatchCountsRunningPassesWithoutProduction)
{
    struct idlecase {
        const char* name;
        std::vector<passes> script;
        bool stopped;
        stopcause cause;
        int idlepasses;
        int stoppass;  // and the last pass it ran
    };
    const std::vector<idlecase> cases = {
        {"one pass short", {{idlelimit - 1, 0.0}}, false, stopcause::none, idlelimit - 1, 0},
        {"nothing", {{idlelimit + 5, 0.0}}, true, stopcause::idlenothing, idlelimit, idlelimit},
        // A production not above negligibleproduction counts as none, and names itself.
        {"a residue", {{idlelimit, negligibleproduction}}, true, stopcause::idletiny, idlelimit, idlelimit},
        {"a unit rejected once", {{1, 0.0, 1}, {idlelimit, 0.0}}, true, stopcause::idlecap, idlelimit, idlelimit},
        // A production above the threshold starts the count again and forgets the residue and the
        // rejections before it.
        {"reset",
         {{499, 1e-8, 1}, {1, 2 * negligibleproduction}, {idlelimit, 0.0}},
         true,
         stopcause::idlenothing,
         idlelimit,
         500 + idlelimit},
        {"reset, short",
         {{idlelimit - 1, 0.0}, {1, 1.0}, {idlelimit - 1, 0.0}},
         false,
         stopcause::none,
         idlelimit - 1,
         0},
        // With a change record of its own ahead it is not stopped; once that change is no longer
        // ahead, the count it reached stops it at once.
        {"change ahead", {{1500, 0.0, 0, true, true}, {1, 0.0}}, true, stopcause::idlenothing, 1501, 1501},
        // A record its model ends is not the watch's to stop.
        {"ended by its model", {{idlelimit - 1, 0.0}, {1, 0.0, 0, false}}, false, stopcause::none, idlelimit, 0},
    };
    for (const idlecase& c : cases) {
        SCOPED_TRACE(c.name);
        const idlewatch watch = watched(c.script);
        EXPECT_EQ(watch.stopped, c.stopped);
        EXPECT_EQ(watch.cause, c.cause);
        EXPECT_EQ(watch.idlepasses, c.idlepasses);
        EXPECT_EQ(watch.stoppass, c.stoppass);
        if (c.stopped) {
            EXPECT_EQ(watch.lastrunpass, c.stoppass);
        }
    }
}

TEST(Recordphase, ALimitStopsWhatWouldStillWaitOrRunInTheLastPass)
{
    // The run's last pass is pass 9 (year 2008); a record is stopped after pass 8.
    const passframe last = passframeof(2000.0, 9);
    struct limitcase {
        const char* name;
        double runstart;
        bool alive;
        int lastrunpass;  // 0: it never ran
        bool idlestopped;
        runlimit limit;
        stopcause cause;
    };
    for (const limitcase& c : {
             limitcase{"running, work", 2000.0, true, 8, false, runlimit::work, stopcause::workrunning},
             limitcase{"running, memory", 2000.0, true, 8, false, runlimit::memory, stopcause::memoryrunning},
             limitcase{"running, outputs", 2000.0, true, 8, false, runlimit::output, stopcause::outputrunning},
             limitcase{"running, horizon", 2000.0, true, 8, false, runlimit::horizon, stopcause::horizonrunning},
             limitcase{"waiting, work", 2050.0, true, 0, false, runlimit::work, stopcause::workpending},
             limitcase{"waiting, horizon", 2050.0, true, 0, false, runlimit::horizon, stopcause::horizonpending},
             // It would start in the last pass: it never ran, so it had not yet started.
             limitcase{"starts in the last pass", 2008.0, true, 0, false, runlimit::memory, stopcause::memorypending},
             // Ended by its model, or stopped by the watch before: left as it is.
             limitcase{"ended", 2000.0, false, 5, false, runlimit::work, stopcause::none},
             limitcase{"idle", 2000.0, true, 5, true, runlimit::work, stopcause::idlenothing},
             limitcase{"no limit", 2000.0, true, 8, false, runlimit::none, stopcause::none},
         }) {
        SCOPED_TRACE(c.name);
        idlewatch watch;
        watch.lastrunpass = c.lastrunpass;
        if (c.idlestopped) {
            watch.stopped = true;
            watch.cause = stopcause::idlenothing;
            watch.stoppass = c.lastrunpass;
        }
        stopatlimit(watch, last, c.runstart, c.alive, c.limit);
        EXPECT_EQ(watch.cause, c.cause);
        EXPECT_EQ(watch.stopped, c.cause != stopcause::none);
        if (c.cause != stopcause::none && !c.idlestopped) {
            EXPECT_EQ(watch.stoppass, 8);
        }
    }
}

TEST(Recordphase, AStopNamesWhatTheRecordDidOrTheLimitWithItsFigure)
{
    const runlimits limits{100000, 3221225472, 320000000000, 4294967296};
    struct reasoncase {
        stopcause cause;
        int stoppass;
        double firstyear;
        std::string reason;
    };
    const std::string idle = "stopped after 1000 running years without production: ";
    for (const reasoncase& c : {
             reasoncase{stopcause::none, 0, 2000.0, ""},
             reasoncase{stopcause::idlecap, 1000, 2000.0, idle + "no unit passes its cap"},
             reasoncase{stopcause::idlenothing, 1000, 2000.0, idle + "it produced nothing"},
             reasoncase{stopcause::idletiny, 1000, 2000.0, idle + "it produced at most 1e-07 a year"},
             reasoncase{stopcause::horizonrunning, 99998, 1950.0,
                        "stopped at the run's horizon of 100000 years: still running in year 101947"},
             reasoncase{stopcause::horizonpending, 8, 2000.5,
                        "stopped at the run's horizon of 100000 years: not yet started in year 2007.5"},
             reasoncase{stopcause::memoryrunning, 1, 2000.0,
                        "stopped at the run's memory limit of 3221225472 bytes: still running in year 2000"},
             reasoncase{stopcause::memorypending, 3, 123456789.0,
                        "stopped at the run's memory limit of 3221225472 bytes: not yet started in year 123456791"},
             reasoncase{stopcause::workrunning, 10, 2000.0,
                        "stopped at the run's work budget of 320000000000 units: still running in year 2009"},
             reasoncase{stopcause::workpending, 10, 2000.0,
                        "stopped at the run's work budget of 320000000000 units: not yet started in year 2009"},
             reasoncase{stopcause::outputrunning, 2, 2000.0,
                        "stopped at the run's output limit of 4294967296 bytes: still running in year 2001"},
             reasoncase{stopcause::outputpending, 2, 2000.0,
                        "stopped at the run's output limit of 4294967296 bytes: not yet started in year 2001"},
         }) {
        SCOPED_TRACE(c.reason);
        idlewatch watch;
        watch.stopped = c.cause != stopcause::none;
        watch.cause = c.cause;
        watch.stoppass = c.stoppass;
        EXPECT_EQ(stopreason(watch, c.firstyear, limits), c.reason);
    }
    EXPECT_EQ(limittext(runlimit::none, limits), "");
    EXPECT_EQ(limittext(runlimit::horizon, runlimits{10}), "the run's horizon of 10 years");
}

}  // namespace
}  // namespace supplysim
