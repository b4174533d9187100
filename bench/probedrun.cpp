// Part of the probed library: compiled with the curve probes on and with the library's namespace
// renamed to supplysim_probed (see CMakeLists.txt), so that the benchmark links it beside the
// normal library. It defines the probes and the entry point of a recording run.
#include "driver/app.h"
#include "models/curveprobe.h"

// The rest of this file names the two namespaces as they are.
#undef supplysim

#include "curverecorder.h"

namespace {

// The one piece of process state of the benchmark build (the program and the tests have none):
// the probes sit deep inside the model, where no recorder can be handed down, so a recording run
// reaches its recorder through this pointer. Null outside a recording run, when the probes do
// nothing.
supplysim::bench::curverecorder*& activerecorder()
{
    thread_local supplysim::bench::curverecorder* active = nullptr;
    return active;
}

}  // namespace

namespace supplysim_probed::curveprobe {

void prodwell(double urr, double declineurr, double peak, double starttime, double time, double finalfrac,
              double rampyears)
{
    if (supplysim::bench::curverecorder* recorder = activerecorder()) {
        recorder->well(urr, declineurr, peak, starttime, time, finalfrac, rampyears);
    }
}

void prodmine(double urr, double peak, double rampyears, double starttime, double time,
              const std::vector<double>& minplateau)
{
    if (supplysim::bench::curverecorder* recorder = activerecorder()) {
        recorder->mine(urr, peak, rampyears, starttime, time, minplateau);
    }
}

upgradprod::upgradprod(double urr, double urratupgrade, double peak, double rampyears, double starttime,
                       double time, const std::vector<double>& minplateau, double upgradeage)
{
    if (supplysim::bench::curverecorder* recorder = activerecorder()) {
        recorder->beginupgrade(urr, urratupgrade, peak, rampyears, starttime, time, minplateau, upgradeage);
    }
}

upgradprod::~upgradprod()
{
    if (supplysim::bench::curverecorder* recorder = activerecorder()) {
        recorder->endupgrade();
    }
}

}  // namespace supplysim_probed::curveprobe

namespace supplysim::bench {

int probedrunmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  curverecorder& recorder)
{
    activerecorder() = &recorder;
    const int status = supplysim_probed::runmain(args, out, err);
    activerecorder() = nullptr;
    return status;
}

}  // namespace supplysim::bench
