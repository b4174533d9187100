/*
 * Records the arguments of every well, mine and upgraded-mine curve evaluation into one chunk per
 * kind. When a chunk holds chunkcalls_ calls, it is replayed through the library's evaluation
 * functions in a timed loop, then emptied. The loop's time is added to floortime_ and its page
 * faults to replayfaults_. Each distinct minimum-plateau list is stored once, and calls keep a
 * pointer to it. finish must run after the run to replay what the chunks still hold.
 */
#include "curverecorder.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>

#include "models/mines.h"
#include "models/wells.h"

namespace supplysim::bench {

namespace {

bool samebits(const std::vector<double>& a, const std::vector<double>& b)
{
    // Bit-for-bit comparison, so 0.0 and -0.0 differ while identical NaNs match; two empty lists
    // match without calling memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Page faults of the calling thread so far.
long threadfaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Room for `size` calls, every byte of it written once (so its pages are in), and no call in it.
template <typename Call>
void preparechunk(std::vector<Call>& calls, std::size_t size)
{
    calls.resize(size);
    benchmark::DoNotOptimize(calls.data());
    benchmark::ClobberMemory();
    // clear keeps the capacity, so the pages written by resize stay in place and later push_back
    // calls never reallocate.
    calls.clear();
}

}  // namespace

// A chunk size of 0 is raised to 1 so that each vector has room for at least one call before push
// replays it.
curverecorder::curverecorder(std::size_t chunkcalls) : chunkcalls_(chunkcalls < 1 ? 1 : chunkcalls),
                                                       devnull_("/dev/null")
{
    preparechunk(wells_, chunkcalls_);
    preparechunk(mines_, chunkcalls_);
    preparechunk(upgrades_, chunkcalls_);
}

const std::vector<double>* curverecorder::intern(const std::vector<double>& minplateau)
{
    // Consecutive calls usually share a list, which skips building the key and the map lookup.
    if (lastplateau_ != nullptr && samebits(*lastplateau_, minplateau)) {
        return lastplateau_;
    }
    // The key is the list's raw bytes, so lists that are equal bit for bit share one stored copy.
    std::string key(minplateau.size() * sizeof(double), '\0');
    if (!minplateau.empty()) {
        std::memcpy(key.data(), minplateau.data(), key.size());
    }
    auto [entry, added] = plateauindex_.try_emplace(std::move(key), nullptr);
    if (added) {
        // A deque's push_back never moves earlier elements, so pointers held by calls not yet
        // replayed stay valid.
        plateaus_.push_back(minplateau);
        entry->second = &plateaus_.back();
    }
    lastplateau_ = entry->second;
    return lastplateau_;
}

template <typename Call>
void curverecorder::push(std::vector<Call>& calls, const Call& call)
{
    calls.push_back(call);  // within the room made by the constructor
    if (calls.size() >= chunkcalls_) {
        replay(calls);
    }
}

void curverecorder::well(double urr, double declineurr, double peak, double starttime, double time,
                         double finalfrac, double rampyears)
{
    ++recorded_.wells;
    push(wells_, wellcall{urr, declineurr, peak, starttime, time, finalfrac, rampyears});
}

void curverecorder::mine(double urr, double peak, double rampyears, double starttime, double time,
                         const std::vector<double>& minplateau)
{
    // Evaluations inside an upgraded-mine evaluation are only counted, because replaying the
    // upgrade repeats them.
    if (upgradedepth_ > 0) {
        ++nestedmines_;
        return;
    }
    ++recorded_.mines;
    push(mines_, minecall{urr, peak, rampyears, starttime, time, intern(minplateau)});
}

void curverecorder::beginupgrade(double urr, double urratupgrade, double peak, double rampyears, double starttime,
                                 double time, const std::vector<double>& minplateau, double upgradeage)
{
    // Only the outermost beginupgrade is recorded; each one must be matched by an endupgrade or
    // later mines stay nested.
    if (upgradedepth_++ > 0) {
        return;
    }
    ++recorded_.upgrades;
    push(upgrades_, upgradecall{urr, urratupgrade, peak, rampyears, starttime, time, intern(minplateau), upgradeage});
}

void curverecorder::endupgrade()
{
    --upgradedepth_;
}

// Times `evaluate` over every call (each result consumed so that none is left out), then empties
// the chunk. Only the loop is timed.
template <typename Call, typename Evaluate>
void curverecorder::timedreplay(std::vector<Call>& calls, std::uint64_t& replayedcalls, Evaluate evaluate)
{
    // Faults are read outside the stopwatch, so counting them adds nothing to the floor.
    const long faults = threadfaults();
    const stopwatch watch;
    for (const Call& call : calls) {
        benchmark::DoNotOptimize(evaluate(call));
    }
    floortime_ += watch.elapsed();
    replayfaults_ += threadfaults() - faults;
    replayedcalls += calls.size();
    calls.clear();
}

void curverecorder::replay(std::vector<wellcall>& calls)
{
    timedreplay(calls, replayed_.wells, [](const wellcall& c) {
        return prodwellattimet(c.urr, c.declineurr, c.peak, c.starttime, c.time, c.finalfrac, c.rampyears);
    });
}

void curverecorder::replay(std::vector<minecall>& calls)
{
    timedreplay(calls, replayed_.mines, [](const minecall& c) {
        return prodmineattimet(c.urr, c.peak, c.rampyears, c.starttime, c.time, *c.minplateau);
    });
}

void curverecorder::replay(std::vector<upgradecall>& calls)
{
    // The end index is not recorded: the evaluation ignores it.
    timedreplay(calls, replayed_.upgrades, [this](const upgradecall& c) {
        // The end index is passed as 0.0, and the evaluation's messages go to devnull_.
        return upgradprodattimet(c.urr, c.urratupgrade, c.peak, c.rampyears, c.starttime, c.time, *c.minplateau,
                                 c.upgradeage, 0.0, devnull_);
    });
}

void curverecorder::finish()
{
    replay(wells_);
    replay(mines_);
    replay(upgrades_);
}

}  // namespace supplysim::bench
