// The floor of a run: the arguments of every single-curve evaluation the run makes are recorded,
// and replayed alone through the normal library in a tight loop. Recording goes in chunks: when a
// chunk fills it is replayed (the replay timed and added to the floor) and cleared, so memory
// stays bounded however many evaluations a run makes. The chunks are allocated and written once
// when the recorder is made, so no replay takes a page fault on them; only the replay loops are
// timed, never the recording.
//
// This header names nothing of the library, so the probed build can include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "stopwatch.h"

namespace supplysim::bench {

struct curvecounts {
    std::uint64_t wells = 0;     // prodwellattimet
    std::uint64_t mines = 0;     // prodmineattimet, outside an upgraded-mine evaluation
    std::uint64_t upgrades = 0;  // upgradprodattimet
    bool operator==(const curvecounts&) const = default;
};

class curverecorder {
public:
    // `chunkcalls`: the calls of one kind held before they are replayed.
    explicit curverecorder(std::size_t chunkcalls);

    void well(double urr, double declineurr, double peak, double starttime, double time, double finalfrac,
              double rampyears);
    void mine(double urr, double peak, double rampyears, double starttime, double time,
              const std::vector<double>& minplateau);
    void beginupgrade(double urr, double urratupgrade, double peak, double rampyears, double starttime,
                      double time, const std::vector<double>& minplateau, double upgradeage);
    void endupgrade();

    // Replays what the chunks still hold; call after the run.
    void finish();

    const curvecounts& recorded() const { return recorded_; }
    const curvecounts& replayed() const { return replayed_; }
    // Plain-mine evaluations made inside upgraded-mine ones (replayed as part of those).
    std::uint64_t nestedmines() const { return nestedmines_; }
    // The replays' time, on the wall clock and the thread's CPU clock.
    const elapsedtime& floortime() const { return floortime_; }
    // Page faults the thread took inside the timed replays (0 when they time the evaluations only).
    long replayfaults() const { return replayfaults_; }

private:
    struct wellcall {
        double urr, declineurr, peak, starttime, time, finalfrac, rampyears;
    };
    struct minecall {
        double urr, peak, rampyears, starttime, time;
        const std::vector<double>* minplateau;
    };
    struct upgradecall {
        double urr, urratupgrade, peak, rampyears, starttime, time;
        const std::vector<double>* minplateau;
        double upgradeage;
    };

    // One stored copy per distinct minimum-plateau list (compared bit for bit).
    const std::vector<double>* intern(const std::vector<double>& minplateau);
    template <typename Call>
    void push(std::vector<Call>& calls, const Call& call);
    void replay(std::vector<wellcall>& calls);
    void replay(std::vector<minecall>& calls);
    void replay(std::vector<upgradecall>& calls);
    template <typename Call, typename Evaluate>
    void timedreplay(std::vector<Call>& calls, std::uint64_t& replayedcalls, Evaluate evaluate);

    std::size_t chunkcalls_;
    std::vector<wellcall> wells_;
    std::vector<minecall> mines_;
    std::vector<upgradecall> upgrades_;
    std::deque<std::vector<double>> plateaus_;  // a deque keeps the stored lists in place
    std::unordered_map<std::string, const std::vector<double>*> plateauindex_;
    const std::vector<double>* lastplateau_ = nullptr;
    int upgradedepth_ = 0;
    curvecounts recorded_;
    curvecounts replayed_;
    std::uint64_t nestedmines_ = 0;
    elapsedtime floortime_;
    long replayfaults_ = 0;
    std::ofstream devnull_;  // the messages of a replayed upgraded-mine evaluation
};

// One run of the probed library (the program's whole run) with every curve evaluation going to
// `recorder`. Returns the run's exit status.
int probedrunmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  curverecorder& recorder);

}  // namespace supplysim::bench
