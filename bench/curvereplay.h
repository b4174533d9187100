// The floor of a run: the probed program (probedmain.cpp), run as a child process, sends the
// arguments of every single-curve evaluation of its run, and they are replayed alone through the
// normal library in a tight loop. The calls are gathered in chunks: when a chunk fills it is
// replayed (the replay timed and added to the floor) and cleared, so memory stays bounded however
// many evaluations a run makes. The chunks are allocated and written once when the replayer is
// made, so no replay takes a page fault on them; only the replay loops are timed, never the
// reading of the calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "curvecalls.h"
#include "stopwatch.h"

namespace supplysim::bench {

class curvereplayer {
public:
    // `chunkcalls`: the calls of one kind held before they are replayed.
    explicit curvereplayer(std::size_t chunkcalls);

    // The probed program's whole run on `base`, its calls replayed as they come and the rest after
    // the run. Returns the run's exit status (non-zero too when the program could not be started,
    // or its calls broke off or ended without the end message).
    int runprobed(const std::string& base);

    // The evaluations as the probed program counted them.
    const curvecounts& recorded() const { return end_.recorded; }
    const curvecounts& replayed() const { return replayed_; }
    // Plain-mine evaluations made inside upgraded-mine ones (replayed as part of those).
    std::uint64_t nestedmines() const { return end_.nestedmines; }
    // The replays' time, on the wall clock and the thread's CPU clock.
    const elapsedtime& floortime() const { return floortime_; }
    // Page faults the thread took inside the timed replays (0 when they time the evaluations only).
    long replayfaults() const { return replayfaults_; }

private:
    struct minecall {
        double urr, peak, rampyears, starttime, time;
        const std::vector<double>* minplateau;
    };
    struct upgradecall {
        double urr, urratupgrade, peak, rampyears, starttime, time;
        const std::vector<double>* minplateau;
        double upgradeage;
    };
    class reader;

    // Reads messages up to the end message; false when the stream breaks off or holds anything else.
    bool readcalls(reader& in);
    const std::vector<double>* plateau(std::uint64_t number) const;
    template <typename Call>
    void push(std::vector<Call>& calls, const Call& call);
    void replay(std::vector<wellmessage>& calls);
    void replay(std::vector<minecall>& calls);
    void replay(std::vector<upgradecall>& calls);
    void finish();
    template <typename Call, typename Evaluate>
    void timedreplay(std::vector<Call>& calls, std::uint64_t& replayedcalls, Evaluate evaluate);

    std::size_t chunkcalls_;
    std::vector<wellmessage> wells_;
    std::vector<minecall> mines_;
    std::vector<upgradecall> upgrades_;
    std::deque<std::vector<double>> plateaus_;  // by number; a deque keeps the lists in place
    endmessage end_;
    curvecounts replayed_;
    elapsedtime floortime_;
    long replayfaults_ = 0;
    std::ofstream devnull_;  // the messages of a replayed upgraded-mine evaluation
};

}  // namespace supplysim::bench
