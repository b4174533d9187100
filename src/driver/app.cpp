#include "driver/app.h"

#include <ostream>

#include "driver/inputs.h"
#include "driver/outputs.h"
#include "driver/validation.h"
#include "runs/completemodel.h"
#include "runs/recordsteps.h"

namespace supplysim {

int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() < 2) {
        err << "usage: supplysim BASEDIR\n"
               "  reads BASEDIR/Inputs/{Interaction,Mine,Field}.csv and writes under BASEDIR/Outputs/\n";
        return 2;
    }
    const std::string& basedir = args[1];
    out << basedir << "\n";

    const inputtables tables = readinputtables(basedir, out, err);
    const std::vector<inputproblem> problems = validateinputs(tables);
    if (!problems.empty()) {
        out.flush();
        for (const inputproblem& p : problems) {
            err << formatproblem(p) << "\n";
        }
        err << "supplysim: run refused: " << problems.size()
            << (problems.size() == 1 ? " problem" : " problems") << " in the input\n";
        return 1;
    }
    std::vector<stoppedrecord> stopped;
    const std::vector<returningdata> results = completemodel(buildrunarguments(tables), out, stopped);
    const bool written = writeoutputs(basedir, results, out, err);
    if (!stopped.empty()) {
        out.flush();
        for (const stoppedrecord& record : stopped) {
            err << "supplysim: " << record.title << ": " << record.reason << "\n";
        }
    }
    if (!written || !stopped.empty()) {
        return 1;
    }
    return 0;
}

}  // namespace supplysim
