#include "driver/app.h"

#include <exception>
#include <filesystem>
#include <new>
#include <ostream>
#include <system_error>
#include <utility>

#include "driver/finiteresults.h"
#include "driver/inputs.h"
#include "driver/outputs.h"
#include "driver/outputshape.h"
#include "driver/validation.h"
#include "runs/completemodel.h"
#include "runs/recordphase.h"

namespace supplysim {

namespace {

const char* const usage =
    "usage: supplysim BASEDIR\n"
    "  reads BASEDIR/Inputs/{Interaction,Mine,Field}.csv and writes under BASEDIR/Outputs/\n"
    "  -h, --help: this text\n";

// Why the base directory cannot be run on, or "" when it is a folder.
std::string basedirproblem(const std::string& basedir)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(basedir, ec);
    switch (status.type()) {
    case std::filesystem::file_type::directory:
        return "";
    case std::filesystem::file_type::not_found:
        return "does not exist";
    case std::filesystem::file_type::none:
        return "cannot be reached (" + ec.message() + ")";
    default:
        return "is not a folder";
    }
}

// The run on a base directory that is a folder: read, check, run, write, then what the run
// stopped and what it could not compute.
int runfolder(const std::string& basedir, std::ostream& out, std::ostream& err, const runlimits& limits,
              const outputhooks& hooks)
{
    const inputtables tables = readinputtables(basedir, out, err);
    const std::vector<inputproblem> problems = validateinputs(tables, outputshapeof, limits);
    if (!problems.empty()) {
        out.flush();
        for (const inputproblem& p : problems) {
            err << formatproblem(p) << "\n";
        }
        err << "supplysim: run refused: " << problems.size()
            << (problems.size() == 1 ? " problem" : " problems") << " in the input\n";
        return 1;
    }
    runarguments arguments = buildrunarguments(tables);
    arguments.outputs = outputshapeof(arguments);
    std::vector<stoppedrecord> stopped;
    const std::vector<returningdata> results =
        completemodel(std::move(arguments), out, stopped, productionmodels{}, limits);
    const bool written = writeoutputs(basedir, results, out, err, hooks, limits.horizon);
    if (!stopped.empty()) {
        out.flush();
        for (const stoppedrecord& record : stopped) {
            err << "supplysim: " << record.title << ": " << record.reason << "\n";
        }
    }
    const std::vector<nonfiniteseries> nonfinite = nonfiniteresults(results);
    if (!nonfinite.empty()) {
        out.flush();
        for (const nonfiniteseries& series : nonfinite) {
            err << nonfinitemessage(series) << "\n";
        }
    }
    if (!written || !stopped.empty() || !nonfinite.empty()) {
        return 1;
    }
    return 0;
}

// The command line: usage, the echo of the base directory, the warning for further arguments and
// the refusal of a base directory that is not a folder, then the run.
int runbase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const runlimits& limits,
            const outputhooks& hooks)
{
    if (args.size() < 2) {
        err << usage;
        return 2;
    }
    const std::string& basedir = args[1];
    if (basedir == "-h" || basedir == "--help") {
        out << usage;
        return 0;
    }
    if (basedir.empty()) {
        // It would name the file-system root: the run would read /Inputs/ and write /Outputs/.
        err << "supplysim: error: the base directory is empty\n" << usage;
        return 2;
    }
    out << basedir << "\n";
    if (args.size() > 2) {
        const std::size_t extra = args.size() - 2;
        out.flush();
        err << "supplysim: warning: " << extra << (extra == 1 ? " argument" : " arguments")
            << " after the base directory ignored\n";
    }
    const std::string folder = basedirproblem(basedir);
    if (!folder.empty()) {
        out.flush();
        err << "supplysim: error: the base directory " << basedir << " " << folder << "\n";
        return 1;
    }
    return runfolder(basedir, out, err, limits, hooks);
}

// The one line of a run that an exception ended.
void reportfailure(std::ostream& out, std::ostream& err, const std::string& what)
{
    try {
        out.flush();
    } catch (...) {
        // The failure may be standard output's own.
    }
    std::string line = what;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    err << "supplysim: error: the run stopped: " << line << "\n";
}

}  // namespace

int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return runmain(args, out, err, runlimits{});
}

int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const runlimits& limits,
            const outputhooks& hooks)
{
    try {
        return runbase(args, out, err, limits, hooks);
    } catch (const std::bad_alloc&) {
        reportfailure(out, err, "out of memory");
    } catch (const std::exception& e) {
        reportfailure(out, err, e.what());
    } catch (...) {
        reportfailure(out, err, "an unknown exception");
    }
    return 1;
}

}  // namespace supplysim
