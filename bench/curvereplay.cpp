/*
 * Runs the probed program as a child, decodes the calls it writes into a pipe, and replays them
 * chunk by chunk. runprobed spawns the child and wraps the pipe's read end in a reader, then
 * readcalls decodes each message by its kind tag and queues the call with push. push replays a
 * chunk once it is full, and finish replays what remains after the stream ends. A mine or upgrade
 * call names its plateau list by number, so that list must arrive earlier in the stream. Each
 * timed replay adds to floortime_, replayfaults_ and one count of replayed_.
 */
#include "curvereplay.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "models/minecurve.h"
#include "models/wellcurve.h"

// Handed to posix_spawn so that the child inherits this process's environment.
extern char** environ;

namespace supplysim::bench {

namespace {

// Page faults of the calling thread so far.
long threadfaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    // Minor and major faults are summed, so a fault of either kind inside a timed loop shows up.
    return usage.ru_minflt + usage.ru_majflt;
}

// Room for `size` calls, every byte of it written once (so its pages are in), and no call in it.
template <typename Call>
void preparechunk(std::vector<Call>& calls, std::size_t size)
{
    // Resizing value-initializes every element, which touches each page, and the two benchmark
    // calls keep those writes from being dropped.
    calls.resize(size);
    benchmark::DoNotOptimize(calls.data());
    benchmark::ClobberMemory();
    // clear keeps the capacity, so later push_backs up to `size` calls never reallocate.
    calls.clear();
}

}  // namespace

// Buffered reads of whole messages from a file descriptor.
class curvereplayer::reader {
public:
    // at_ and filled_ both start at 0, so the first get refills at once.
    explicit reader(int fd) : fd_(fd), buffer_(std::size_t{1} << 20) {}

    // False at the end of the stream or on a read error, before `size` bytes were read.
    bool get(void* bytes, std::size_t size)
    {
        auto* to = static_cast<char*>(bytes);
        while (size > 0) {
            if (at_ == filled_ && !refill()) {
                return false;
            }
            // Copies what the buffer holds, at most what is still wanted; a message may straddle
            // two refills.
            const std::size_t n = std::min(size, filled_ - at_);
            std::memcpy(to, buffer_.data() + at_, n);
            at_ += n;
            to += n;
            size -= n;
        }
        return true;
    }

private:
    bool refill()
    {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            at_ = 0;
            // On end of stream or an error, filled_ becomes 0, so at_ == filled_ holds and the
            // next get tries to read again.
            filled_ = got > 0 ? static_cast<std::size_t>(got) : 0;
            return got > 0;
        }
    }

    int fd_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

curvereplayer::curvereplayer(std::size_t chunkcalls)
    : chunkcalls_(chunkcalls < 1 ? 1 : chunkcalls), devnull_("/dev/null")
{
    preparechunk(wells_, chunkcalls_);
    preparechunk(mines_, chunkcalls_);
    preparechunk(upgrades_, chunkcalls_);
}

int curvereplayer::runprobed(const std::string& base)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return 1;
    }
    // The child keeps the write end only, under the number it is told.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the read end is closed in the child; the write end stays open under the number passed
    // as its argument.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string program = SUPPLYSIM_PROBED_PROGRAM;
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(fd.c_str()),
                            const_cast<char*>(base.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its own write end, so the reader sees end of stream once the child exits
    // instead of blocking.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return 1;
    }
    reader in(fds[0]);
    // Calls are drained while the child runs, before waitpid, so the child never stalls on a full
    // pipe.
    const bool complete = readcalls(in);
    close(fds[0]);
    finish();
    int status = 0;
    // A child killed by a signal has no exit status and counts as a failure.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return 1;
    }
    // A stream that broke off gives 1 even when the child exited with 0.
    return complete ? WEXITSTATUS(status) : 1;
}

bool curvereplayer::readcalls(reader& in)
{
    for (;;) {
        callkind kind{};
        if (!in.get(&kind, sizeof kind)) {
            return false;
        }
        switch (kind) {
        case callkind::well: {
            wellmessage m{};
            if (!in.get(&m, sizeof m)) {
                return false;
            }
            push(wells_, m);
            break;
        }
        case callkind::mine: {
            minemessage m{};
            // The plateau number must name a list already received, or the read stops.
            if (!in.get(&m, sizeof m) || plateau(m.plateau) == nullptr) {
                return false;
            }
            push(mines_, minecall{m.urr, m.peak, m.rampyears, m.starttime, m.time, plateau(m.plateau)});
            break;
        }
        case callkind::upgrade: {
            upgrademessage m{};
            if (!in.get(&m, sizeof m) || plateau(m.plateau) == nullptr) {
                return false;
            }
            push(upgrades_, upgradecall{m.urr, m.urratupgrade, m.peak, m.rampyears, m.starttime, m.time,
                                        plateau(m.plateau), m.upgradeage});
            break;
        }
        case callkind::plateau: {
            std::uint64_t size = 0;
            // The 2^32 cap bounds the allocation before the values are read, for example 2^32
            // doubles = 32 GiB at most.
            if (!in.get(&size, sizeof size) || size > (std::uint64_t{1} << 32)) {
                return false;
            }
            std::vector<double> values(size);
            if (!in.get(values.data(), size * sizeof(double))) {
                return false;
            }
            // A deque keeps earlier lists in place while it grows, so queued calls can keep
            // pointing at them.
            plateaus_.push_back(std::move(values));
            break;
        }
        case callkind::end:
            // Returns true only when the whole end message was read.
            return in.get(&end_, sizeof end_);
        default:
            return false;
        }
    }
}

const std::vector<double>* curvereplayer::plateau(std::uint64_t number) const
{
    // Numbers are indices in arrival order: the first plateau list sent is 0.
    return number < plateaus_.size() ? &plateaus_[number] : nullptr;
}

template <typename Call>
void curvereplayer::push(std::vector<Call>& calls, const Call& call)
{
    calls.push_back(call);  // within the room made by the constructor
    if (calls.size() >= chunkcalls_) {
        // A full chunk is replayed and cleared at once, so it never grows past the room made in
        // the constructor.
        replay(calls);
    }
}

// Times `evaluate` over every call (each result consumed so that none is left out), then empties
// the chunk. Only the loop is timed.
template <typename Call, typename Evaluate>
void curvereplayer::timedreplay(std::vector<Call>& calls, std::uint64_t& replayedcalls, Evaluate evaluate)
{
    const long faults = threadfaults();
    const stopwatch watch;
    for (const Call& call : calls) {
        benchmark::DoNotOptimize(evaluate(call));
    }
    floortime_ += watch.elapsed();
    // The fault count is taken around the loop alone, so faults from reading calls are left out.
    replayfaults_ += threadfaults() - faults;
    replayedcalls += calls.size();
    calls.clear();
}

void curvereplayer::replay(std::vector<wellmessage>& calls)
{
    timedreplay(calls, replayed_.wells, [](const wellmessage& c) {
        return prodwellattimet(c.urr, c.declineurr, c.peak, c.starttime, c.time, c.finalfrac, c.rampyears);
    });
}

void curvereplayer::replay(std::vector<minecall>& calls)
{
    timedreplay(calls, replayed_.mines, [](const minecall& c) {
        return prodmineattimet(c.urr, c.peak, c.rampyears, c.starttime, c.time, *c.minplateau);
    });
}

void curvereplayer::replay(std::vector<upgradecall>& calls)
{
    // The end index is not sent: the evaluation ignores it.
    timedreplay(calls, replayed_.upgrades, [this](const upgradecall& c) {
        // The end index is passed as 0.0, and the evaluation's messages go to devnull_.
        return upgradprodattimet(c.urr, c.urratupgrade, c.peak, c.rampyears, c.starttime, c.time, *c.minplateau,
                                 c.upgradeage, 0.0, devnull_);
    });
}

// Replays what the chunks still hold.
void curvereplayer::finish()
{
    // Each kind's leftover chunk is replayed in turn, even when it is empty.
    replay(wells_);
    replay(mines_);
    replay(upgrades_);
}

}  // namespace supplysim::bench
