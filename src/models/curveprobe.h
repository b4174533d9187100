// Probes in the single-curve functions, compiled only into the benchmark's probed program
// (bench/probedmain.cpp, which defines these functions): each hands its arguments to the
// benchmark. A site names its probe once, as SUPPLYSIM_CURVEPROBE(statement); in the program and
// the tests that stands for nothing, and the probes are never seen.
#pragma once

#ifdef SUPPLYSIM_CURVE_PROBE

#include <vector>

// The probe statement: a call, or a probe object that lives to the end of the block.
#define SUPPLYSIM_CURVEPROBE(...) __VA_ARGS__

namespace supplysim::curveprobe {

void prodwell(double urr, double declineurr, double peak, double starttime, double time, double finalfrac,
              double rampyears);
void prodmine(double urr, double peak, double rampyears, double starttime, double time,
              const std::vector<double>& minplateau);

// Lives for the whole of one upgraded-mine evaluation, so that the plain-mine evaluations made
// inside it are told apart from those the model makes itself. (The evaluation ignores its end
// index, which is therefore not passed on.)
class upgradprod {
public:
    upgradprod(double urr, double urratupgrade, double peak, double rampyears, double starttime, double time,
               const std::vector<double>& minplateau, double upgradeage);
    ~upgradprod();
    upgradprod(const upgradprod&) = delete;
    upgradprod& operator=(const upgradprod&) = delete;
};

}  // namespace supplysim::curveprobe

#else

#define SUPPLYSIM_CURVEPROBE(...)

#endif
