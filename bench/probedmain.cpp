// supplysim_probed CALLSFD BASEDIR: the program's whole run on BASEDIR, built from the same sources
// with the curve probes compiled in, writing the arguments of every single-curve evaluation to the
// open file descriptor CALLSFD (curvecalls.h). The benchmark runs it as a child process, reads the
// calls and replays them through the normal build. The run's own messages go to /dev/null; the
// exit status is the run's (2 for a wrong command line, 3 when the calls could not be written).
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "curvecalls.h"
#include "driver/app.h"
#include "driver/startup.h"
#include "models/curveprobe.h"

namespace {

using supplysim::bench::callkind;

// Buffered writes of whole messages to a file descriptor.
class callwriter {
public:
    explicit callwriter(int fd) : fd_(fd) { buffer_.reserve(buffersize); }

    template <typename Message>
    void send(callkind kind, const Message& message)
    {
        put(&kind, sizeof kind);
        put(&message, sizeof message);
    }
    void sendplateau(const std::vector<double>& values)
    {
        const callkind kind = callkind::plateau;
        const std::uint64_t size = values.size();
        put(&kind, sizeof kind);
        put(&size, sizeof size);
        put(values.data(), values.size() * sizeof(double));
    }
    // False when any write failed.
    bool flush()
    {
        std::size_t at = 0;
        while (good_ && at < buffer_.size()) {
            const ssize_t written = ::write(fd_, buffer_.data() + at, buffer_.size() - at);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            good_ = written > 0;
            at += written > 0 ? static_cast<std::size_t>(written) : 0;
        }
        buffer_.clear();
        return good_;
    }

private:
    static constexpr std::size_t buffersize = std::size_t{1} << 20;

    void put(const void* bytes, std::size_t size)
    {
        if (buffer_.size() + size > buffersize) {
            flush();
        }
        const auto* first = static_cast<const char*>(bytes);
        buffer_.insert(buffer_.end(), first, first + size);
    }

    int fd_;
    bool good_ = true;
    std::vector<char> buffer_;
};

// What the probes see of one run: each evaluation sent as it is made, the counts kept for the end
// message.
class callrecorder {
public:
    explicit callrecorder(callwriter& writer) : writer_(writer) {}

    void well(const supplysim::bench::wellmessage& call)
    {
        ++end_.recorded.wells;
        writer_.send(callkind::well, call);
    }
    void mine(supplysim::bench::minemessage call, const std::vector<double>& minplateau)
    {
        if (upgradedepth_ > 0) {
            ++end_.nestedmines;
            return;
        }
        ++end_.recorded.mines;
        call.plateau = plateaunumber(minplateau);
        writer_.send(callkind::mine, call);
    }
    void beginupgrade(supplysim::bench::upgrademessage call, const std::vector<double>& minplateau)
    {
        if (upgradedepth_++ > 0) {
            return;
        }
        ++end_.recorded.upgrades;
        call.plateau = plateaunumber(minplateau);
        writer_.send(callkind::upgrade, call);
    }
    void endupgrade() { --upgradedepth_; }
    void finish() { writer_.send(callkind::end, end_); }

private:
    // The number of a minimum-plateau list, compared bit for bit; a list not seen before is sent.
    std::uint64_t plateaunumber(const std::vector<double>& minplateau)
    {
        const std::size_t bytes = minplateau.size() * sizeof(double);
        if (haslast_ && last_.size() == minplateau.size() &&
            (bytes == 0 || std::memcmp(last_.data(), minplateau.data(), bytes) == 0)) {
            return lastnumber_;
        }
        std::string key(bytes, '\0');
        if (bytes > 0) {
            std::memcpy(key.data(), minplateau.data(), bytes);
        }
        const auto [entry, added] = numbers_.try_emplace(std::move(key), numbers_.size());
        if (added) {
            writer_.sendplateau(minplateau);
        }
        haslast_ = true;
        last_ = minplateau;
        lastnumber_ = entry->second;
        return lastnumber_;
    }

    callwriter& writer_;
    supplysim::bench::endmessage end_;
    int upgradedepth_ = 0;
    std::unordered_map<std::string, std::uint64_t> numbers_;
    bool haslast_ = false;
    std::vector<double> last_;
    std::uint64_t lastnumber_ = 0;
};

// The one piece of process state of this program (the normal program has none): the probes sit
// deep inside the model, where no recorder can be handed down, so they reach it through this
// pointer, set for the whole of the run.
callrecorder*& activerecorder()
{
    static callrecorder* active = nullptr;
    return active;
}

}  // namespace

namespace supplysim::curveprobe {

void prodwell(double urr, double declineurr, double peak, double starttime, double time, double finalfrac,
              double rampyears)
{
    activerecorder()->well({urr, declineurr, peak, starttime, time, finalfrac, rampyears});
}

void prodmine(double urr, double peak, double rampyears, double starttime, double time,
              const std::vector<double>& minplateau)
{
    activerecorder()->mine({urr, peak, rampyears, starttime, time, 0}, minplateau);
}

upgradprod::upgradprod(double urr, double urratupgrade, double peak, double rampyears, double starttime,
                       double time, const std::vector<double>& minplateau, double upgradeage)
{
    activerecorder()->beginupgrade({urr, urratupgrade, peak, rampyears, starttime, time, 0, upgradeage}, minplateau);
}

upgradprod::~upgradprod()
{
    activerecorder()->endupgrade();
}

}  // namespace supplysim::curveprobe

int main(int argc, char** argv)
{
    // Set up as the program's process, so that the run it records is the program's.
    const std::string setup = supplysim::processsetup();
    if (!setup.empty()) {
        std::cerr << "supplysim_probed: " << setup << "\n";
        return 1;
    }
    char* end = nullptr;
    const long fd = argc == 3 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 3 || *end != '\0' || fd < 0 || fd > 1000000) {
        std::cerr << "usage: supplysim_probed CALLSFD BASEDIR\n";
        return 2;
    }
    callwriter writer(static_cast<int>(fd));
    callrecorder recorder(writer);
    activerecorder() = &recorder;
    std::ofstream devnull("/dev/null");
    const int status = supplysim::runmain({"supplysim", argv[2]}, devnull, devnull);
    activerecorder() = nullptr;
    recorder.finish();
    if (!writer.flush()) {
        std::cerr << "supplysim_probed: the calls could not be written: " << std::strerror(errno) << "\n";
        return 3;
    }
    return status;
}
