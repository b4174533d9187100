// A base's tables run as the program runs them once they pass the checks, with the run's meter as
// it ended: what the tests of the run's charges and stops read.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "driver/arguments.h"
#include "driver/inputs.h"
#include "driver/outputshape.h"
#include "runs/completemodel.h"

namespace supplysim::testsupport {

struct meteredrun {
    runarguments arguments;  // the run's arguments, with the shape of its outputs
    std::vector<returningdata> results;
    std::vector<stoppedrecord> stopped;
    runmeter meter;
    std::string progress;  // the progress lines and the model's messages
};

inline meteredrun runmetered(const std::string& basedir, const runlimits& limits = runlimits{})
{
    meteredrun run;
    std::ostringstream out;
    std::ostringstream err;
    run.arguments = buildrunarguments(readinputtables(basedir, out, err));
    run.arguments.outputs = outputshapeof(run.arguments);
    std::ostringstream progress;
    run.results = completemodel(run.arguments, progress, run.stopped, productionmodels{}, limits, &run.meter);
    run.progress = progress.str();
    return run;
}

}  // namespace supplysim::testsupport
