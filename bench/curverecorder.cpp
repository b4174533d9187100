#include "curverecorder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "models/mines.h"
#include "models/wells.h"

namespace supplysim::bench {

namespace {

bool samebits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Times `evaluate` over every call, each result consumed so that none is left out.
template <typename Call, typename Evaluate>
double timedreplay(const std::vector<Call>& calls, Evaluate evaluate)
{
    const auto start = std::chrono::steady_clock::now();
    for (const Call& call : calls) {
        benchmark::DoNotOptimize(evaluate(call));
    }
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

}  // namespace

curverecorder::curverecorder(std::size_t chunkcalls) : chunkcalls_(chunkcalls < 1 ? 1 : chunkcalls),
                                                       devnull_("/dev/null")
{
}

const std::vector<double>* curverecorder::intern(const std::vector<double>& minplateau)
{
    if (lastplateau_ != nullptr && samebits(*lastplateau_, minplateau)) {
        return lastplateau_;
    }
    std::string key(minplateau.size() * sizeof(double), '\0');
    if (!minplateau.empty()) {
        std::memcpy(key.data(), minplateau.data(), key.size());
    }
    auto [entry, added] = plateauindex_.try_emplace(std::move(key), nullptr);
    if (added) {
        plateaus_.push_back(minplateau);
        entry->second = &plateaus_.back();
    }
    lastplateau_ = entry->second;
    return lastplateau_;
}

template <typename Call>
void curverecorder::push(std::vector<Call>& calls, const Call& call)
{
    if (calls.capacity() < chunkcalls_) {
        calls.reserve(chunkcalls_);
    }
    calls.push_back(call);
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

void curverecorder::replay(std::vector<wellcall>& calls)
{
    floorseconds_ += timedreplay(calls, [](const wellcall& c) {
        return prodwellattimet(c.urr, c.declineurr, c.peak, c.starttime, c.time, c.finalfrac, c.rampyears);
    });
    replayed_.wells += calls.size();
    calls.clear();
}

void curverecorder::replay(std::vector<minecall>& calls)
{
    floorseconds_ += timedreplay(calls, [](const minecall& c) {
        return prodmineattimet(c.urr, c.peak, c.rampyears, c.starttime, c.time, *c.minplateau);
    });
    replayed_.mines += calls.size();
    calls.clear();
}

void curverecorder::replay(std::vector<upgradecall>& calls)
{
    // The end index is not recorded: the evaluation ignores it.
    floorseconds_ += timedreplay(calls, [this](const upgradecall& c) {
        return upgradprodattimet(c.urr, c.urratupgrade, c.peak, c.rampyears, c.starttime, c.time, *c.minplateau,
                                 c.upgradeage, 0.0, devnull_);
    });
    replayed_.upgrades += calls.size();
    calls.clear();
}

void curverecorder::finish()
{
    replay(wells_);
    replay(mines_);
    replay(upgrades_);
}

}  // namespace supplysim::bench
