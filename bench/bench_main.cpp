// supplysim_bench: whole runs at three scales. For each it reports the wall time of the program's
// whole run (Google Benchmark), where that time goes (reading and checking the input, the
// production models, the rest of the yearly loop, writing the outputs), the peak memory of a run,
// the number of single-well and single-mine curve evaluations, and the floor: the time of those
// evaluations alone, replayed from a recording run. overhead = run time / floor.
//
//   supplysim_bench [--scales=100,1000,5000] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "curverecorder.h"
#include "driver/app.h"
#include "driver/inputs.h"
#include "driver/outputs.h"
#include "driver/validation.h"
#include "generator.h"
#include "runs/completemodel.h"
#include "runs/recordsteps.h"

namespace {

namespace fs = std::filesystem;
using supplysim::bench::curvecounts;

constexpr std::uint64_t benchseed = 1;
constexpr std::size_t chunkcalls = std::size_t{1} << 20;  // per kind of call: about 56 MB of well calls

double secondssince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where one run's time went, measured in a child process (whose peak memory is the run's).
struct phasetimes {
    int status = 1;  // 0: the run went through as the program's would
    long years = 0;
    double inputseconds = 0.0;     // reading, checking, building the run's arguments
    double fieldsseconds = 0.0;    // inside the field-set model
    double depositsseconds = 0.0;  // inside the deposit model
    double runseconds = 0.0;       // the whole yearly run, models included
    double outputseconds = 0.0;    // writing the outputs
    double total() const { return inputseconds + runseconds + outputseconds; }
};

struct scalefigures {
    int records = 0;
    int repetitions = 1;
    std::string base;
    std::string probedbase;  // the same tables, for the recording run's outputs
    bool prepared = false;
    phasetimes phases;
    double peakmb = 0.0;
    int probedstatus = 1;
    curvecounts recorded;
    curvecounts replayed;
    std::uint64_t nestedmines = 0;
    double floorseconds = 0.0;
    double recordingseconds = 0.0;
    bool sameoutputs = false;
    std::vector<double> runseconds;

    double meanrunseconds() const
    {
        double sum = 0.0;
        for (double s : runseconds) {
            sum += s;
        }
        return runseconds.empty() ? 0.0 : sum / static_cast<double>(runseconds.size());
    }
    bool countsmatch() const { return recorded == replayed; }
};

double share(double part, const phasetimes& t)
{
    return t.total() > 0.0 ? 100.0 * part / t.total() : 0.0;
}

double modelseconds(const phasetimes& t)
{
    return t.fieldsseconds + t.depositsseconds;
}

// Makes the base directory from the generator when one of its input tables is missing, and its
// output folders when they are missing; then empties the output folders, so that no file of an
// earlier run can pass for this one's.
bool preparebase(const std::string& base, int records, std::string& error)
{
    const fs::path inputs = fs::path(base) / "Inputs";
    bool complete = true;
    for (const char* table : {"Interaction.csv", "Field.csv", "Mine.csv"}) {
        complete = complete && fs::is_regular_file(inputs / table);
    }
    if (!complete || !fs::is_directory(fs::path(base) / "Outputs")) {
        std::cerr << "supplysim_bench: generating " << base << " (" << records << " records)\n";
        if (!supplysim::bench::writebase(base, supplysim::bench::generatetables(records, benchseed), error)) {
            return false;
        }
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(base) / "Outputs", ec)) {
        if (entry.is_regular_file()) {
            fs::remove(entry.path(), ec);
        }
    }
    if (ec) {
        error = "cannot empty " + base + "/Outputs: " + ec.message();
        return false;
    }
    return true;
}

// Relative path and bytes of every file under `dir`, in path order.
std::vector<std::pair<std::string, std::string>> filetree(const fs::path& dir)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(fs::relative(entry.path(), dir).string(),
                               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool sameoutputs(const std::string& a, const std::string& b)
{
    const auto filesa = filetree(fs::path(a) / "Outputs");
    return !filesa.empty() && filesa == filetree(fs::path(b) / "Outputs");
}

// A model that adds the time spent inside `inner` to `seconds`.
template <typename Result, typename... Args>
std::function<Result(Args...)> timedmodel(std::function<Result(Args...)> inner, double& seconds)
{
    return [inner = std::move(inner), &seconds](Args... args) {
        const auto start = std::chrono::steady_clock::now();
        Result result = inner(std::forward<Args>(args)...);
        seconds += secondssince(start);
        return result;
    };
}

// The program's whole run, step by step as the program makes it, with each step timed.
phasetimes timephases(const std::string& base)
{
    phasetimes t;
    std::ofstream devnull("/dev/null");
    auto start = std::chrono::steady_clock::now();
    const supplysim::inputtables tables = supplysim::readinputtables(base, devnull, devnull);
    if (!supplysim::validateinputs(tables).empty()) {
        return t;
    }
    supplysim::runarguments arguments = supplysim::buildrunarguments(tables);
    t.inputseconds = secondssince(start);

    const supplysim::productionmodels real;
    supplysim::productionmodels models;
    models.fields = timedmodel(real.fields, t.fieldsseconds);
    models.deposits = timedmodel(real.deposits, t.depositsseconds);
    std::vector<std::string> idlestopped;
    start = std::chrono::steady_clock::now();
    const std::vector<supplysim::returningdata> results =
        supplysim::completemodel(std::move(arguments), devnull, idlestopped, models);
    t.runseconds = secondssince(start);

    start = std::chrono::steady_clock::now();
    const bool written = supplysim::writeoutputs(base, results, devnull, devnull);
    t.outputseconds = secondssince(start);

    // The demand series holds the first year's demand and one value per pass.
    for (const supplysim::returningdata& r : results) {
        if (r.title.rfind(supplysim::demandname, 0) == 0 && !r.series.empty()) {
            t.years = static_cast<long>(r.series.size()) - 1;
            break;
        }
    }
    t.status = written && idlestopped.empty() ? 0 : 1;
    return t;
}

// timephases in a forked child; its ru_maxrss is the run's peak memory (plus what the bench
// process held when it forked, which is small: this is done before any other run).
bool measurephases(scalefigures& fig)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const phasetimes t = timephases(fig.base);
        const bool sent = write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
        _exit(sent && t.status == 0 ? 0 : 1);
    }
    close(fds[1]);
    phasetimes t;
    const bool received = read(fds[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !received) {
        return false;
    }
    fig.phases = t;
    fig.peakmb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The recording run (untimed), its replays (the floor), and the check that its outputs equal
// those of the normal run.
void measurefloor(scalefigures& fig)
{
    supplysim::bench::curverecorder recorder(chunkcalls);
    std::ofstream devnull("/dev/null");
    const auto start = std::chrono::steady_clock::now();
    fig.probedstatus = supplysim::bench::probedrunmain({"supplysim", fig.probedbase}, devnull, devnull, recorder);
    recorder.finish();
    fig.recordingseconds = secondssince(start);
    fig.recorded = recorder.recorded();
    fig.replayed = recorder.replayed();
    fig.nestedmines = recorder.nestedmines();
    fig.floorseconds = recorder.floorseconds();
    fig.sameoutputs = sameoutputs(fig.base, fig.probedbase);
}

void runscale(benchmark::State& state, scalefigures& fig)
{
    std::ofstream devnull("/dev/null");
    const std::vector<std::string> args{"supplysim", fig.base};
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = supplysim::runmain(args, devnull, devnull);
        seconds = secondssince(start);
        if (status != 0) {
            state.SkipWithError("the run did not complete");
            return;
        }
        fig.runseconds.push_back(seconds);
    }
    const phasetimes& t = fig.phases;
    state.counters["records"] = fig.records;
    state.counters["years"] = static_cast<double>(t.years);
    state.counters["input%"] = share(t.inputseconds, t);
    state.counters["models%"] = share(modelseconds(t), t);
    state.counters["loop%"] = share(t.runseconds - modelseconds(t), t);
    state.counters["outputs%"] = share(t.outputseconds, t);
    state.counters["peak_MB"] = fig.peakmb;
    state.counters["well_evals"] = static_cast<double>(fig.recorded.wells);
    state.counters["mine_evals"] = static_cast<double>(fig.recorded.mines + fig.recorded.upgrades);
    state.counters["floor_s"] = fig.floorseconds;
    state.counters["overhead"] = fig.floorseconds > 0.0 ? seconds / fig.floorseconds : 0.0;
}

int repetitionsof(int records)
{
    return records >= 5000 ? 2 : records >= 1000 ? 3 : 5;
}

bool parsescales(const std::string& list, std::vector<int>& scales)
{
    scales.clear();
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        char* end = nullptr;
        const long records = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || records < 1 || records > 1000000) {
            return false;
        }
        scales.push_back(static_cast<int>(records));
        at = comma + 1;
    }
    return !scales.empty();
}

bool printsummary(const std::vector<scalefigures>& figures, double forkmb)
{
    bool good = true;
    std::printf("\nWhere the time goes (shares of one timed step-by-step run, in a child process):\n");
    std::printf("%8s %6s %9s %7s %8s %9s %8s %7s %9s %9s\n", "records", "years", "run_s", "input%", "fields%",
                "deposits%", "models%", "loop%", "outputs%", "peak_MB");
    for (const scalefigures& f : figures) {
        const phasetimes& t = f.phases;
        std::printf("%8d %6ld %9.3f %7.2f %8.2f %9.2f %8.2f %7.2f %9.2f %9.1f\n", f.records, t.years,
                    f.meanrunseconds(), share(t.inputseconds, t), share(t.fieldsseconds, t),
                    share(t.depositsseconds, t), share(modelseconds(t), t), share(t.runseconds - modelseconds(t), t),
                    share(t.outputseconds, t), f.peakmb);
    }
    std::printf("\nCurve evaluations and the floor (run_s: mean wall time of the whole run, normal library):\n");
    std::printf("%8s %14s %12s %12s %12s %9s %9s %9s %10s %8s %8s\n", "records", "well_evals", "mine_evals",
                "upgrade_evals", "nested_mines", "floor_s", "ns/eval", "overhead", "record_s", "counts", "outputs");
    for (const scalefigures& f : figures) {
        const std::uint64_t evals = f.replayed.wells + f.replayed.mines + f.replayed.upgrades;
        const bool counts = f.countsmatch();
        const bool outputs = f.sameoutputs && f.probedstatus == 0;
        good = good && counts && outputs && f.prepared && !f.runseconds.empty();
        std::printf("%8d %14llu %12llu %12llu %12llu %9.3f %9.2f %9.3f %10.2f %8s %8s\n", f.records,
                    static_cast<unsigned long long>(f.recorded.wells), static_cast<unsigned long long>(f.recorded.mines),
                    static_cast<unsigned long long>(f.recorded.upgrades),
                    static_cast<unsigned long long>(f.nestedmines), f.floorseconds,
                    evals > 0 ? 1e9 * f.floorseconds / static_cast<double>(evals) : 0.0,
                    f.floorseconds > 0.0 ? f.meanrunseconds() / f.floorseconds : 0.0, f.recordingseconds,
                    counts ? "equal" : "DIFFER", outputs ? "same" : "DIFFER");
    }
    std::printf("\nmine_evals: plain-mine evaluations made by the model itself; nested_mines: those made inside\n"
                "upgraded-mine evaluations (replayed as part of those). counts: evaluations recorded = calls\n"
                "replayed; outputs: the recording run wrote the same bytes as the normal run. record_s: the\n"
                "recording run and its replays (not part of any figure above). peak_MB includes the %.1f MB\n"
                "the bench process held when it forked the run.\n",
                forkmb);
    return good;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<int> scales{100, 1000, 5000};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string flag = "--scales=";
        if (arg.rfind(flag, 0) != 0 || !parsescales(arg.substr(flag.size()), scales)) {
            std::cerr << "usage: supplysim_bench [--scales=100,1000,5000] [benchmark flags]\n";
            return 2;
        }
    }

    std::vector<scalefigures> figures(scales.size());
    for (std::size_t i = 0; i < scales.size(); ++i) {
        scalefigures& f = figures[i];
        f.records = scales[i];
        f.repetitions = repetitionsof(f.records);
        f.base = std::string(SUPPLYSIM_BENCH_BASES) + "/" + std::to_string(f.records);
        f.probedbase = f.base + "-probed";
        std::string error;
        f.prepared = preparebase(f.base, f.records, error) && preparebase(f.probedbase, f.records, error);
        if (!f.prepared) {
            std::cerr << "supplysim_bench: " << error << "\n";
            return 1;
        }
    }
    // Every memory run first, while this process is still small.
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const double forkmb = static_cast<double>(self.ru_maxrss) / 1024.0;
    for (scalefigures& f : figures) {
        std::cerr << "supplysim_bench: " << f.records << " records: step-by-step run in a child process\n";
        if (!measurephases(f)) {
            std::cerr << "supplysim_bench: the step-by-step run of " << f.base << " failed\n";
            return 1;
        }
    }
    for (scalefigures& f : figures) {
        std::cerr << "supplysim_bench: " << f.records << " records: recording run and replay\n";
        measurefloor(f);
    }

    for (scalefigures& f : figures) {
        benchmark::RegisterBenchmark(("wholerun/" + std::to_string(f.records)).c_str(),
                                     [&f](benchmark::State& state) { runscale(state, f); })
            ->Iterations(1)
            ->Repetitions(f.repetitions)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return printsummary(figures, forkmb) ? 0 : 1;
}
