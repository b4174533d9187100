// supplysim_bench: whole runs at three scales. For each it reports the wall time of the program's
// whole run (Google Benchmark), where that time goes (reading and checking the input, the
// production models, the rest of the yearly loop, writing the outputs), the peak memory of a run,
// the number of single-well and single-mine curve evaluations, and the floor: the time of those
// evaluations alone, replayed from a recording run (the probed program, supplysim_probed, run as a
// child process that sends this process every evaluation's arguments). overhead = run time / floor.
//
// The machine is shared, so its speed drifts from one moment to the next. Run time and floor are
// therefore measured in pairs, back to back: each pair is one timed whole run and one recording
// run with its replays (in alternating order), and the overhead is the median of the pairs'
// ratios, on the wall clock and on the thread's CPU clock.
//
//   supplysim_bench [--scales=100,1000,5000] [--pairs=N] [Google Benchmark flags]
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

#include "curvecalls.h"
#include "curvereplay.h"
#include "driver/app.h"
#include "driver/inputs.h"
#include "driver/outputs.h"
#include "driver/outputshape.h"
#include "driver/reports.h"
#include "driver/startup.h"
#include "driver/validation.h"
#include "generator.h"
#include "runs/completemodel.h"
#include "runs/productionmodels.h"
#include "runs/recordphase.h"
#include "stopwatch.h"

namespace {

namespace fs = std::filesystem;
using supplysim::bench::curvecounts;
using supplysim::bench::elapsedtime;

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

double ratio(double part, double whole)
{
    return whole > 0.0 ? part / whole : 0.0;
}

// One pair: a timed whole run of the normal library, and right before or after it a recording run
// whose replays give the floor of that moment.
struct pairfigures {
    elapsedtime run;
    elapsedtime floor;
    double recordingseconds = 0.0;  // the recording run with its replays, wall clock
    int probedstatus = 1;
    curvecounts recorded;
    curvecounts replayed;
    std::uint64_t nestedmines = 0;
    long replayfaults = 0;
    bool sameoutputs = false;

    double overhead() const { return ratio(run.wall, floor.wall); }
    double cpuoverhead() const { return ratio(run.cpu, floor.cpu); }
};

// Median (mean of the middle two for an even count), least and greatest of a figure over the pairs.
struct spread {
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
};

template <typename Figure>
spread spreadof(const std::vector<pairfigures>& pairs, Figure figure)
{
    std::vector<double> values;
    for (const pairfigures& p : pairs) {
        values.push_back(figure(p));
    }
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    const double median = values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
    return {median, values.front(), values.back()};
}

struct scalefigures {
    int records = 0;
    int pairs = 1;
    std::string base;
    std::string probedbase;  // the same tables, for the recording run's outputs
    bool prepared = false;
    phasetimes phases;
    double peakmb = 0.0;
    std::vector<pairfigures> measured;

    double medianrunseconds() const
    {
        return spreadof(measured, [](const pairfigures& p) { return p.run.wall; }).median;
    }
    // In every pair the calls replayed are the evaluations recorded, the same in all pairs.
    bool countsmatch() const
    {
        return !measured.empty() && std::all_of(measured.begin(), measured.end(), [this](const pairfigures& p) {
                   return p.recorded == p.replayed && p.recorded == measured.front().recorded &&
                          p.nestedmines == measured.front().nestedmines;
               });
    }
    // Every recording run went through and wrote what the normal run wrote.
    bool outputsmatch() const
    {
        return !measured.empty() && std::all_of(measured.begin(), measured.end(), [](const pairfigures& p) {
                   return p.probedstatus == 0 && p.sameoutputs;
               });
    }
};

double share(double part, const phasetimes& t)
{
    return t.total() > 0.0 ? 100.0 * part / t.total() : 0.0;
}

double modelseconds(const phasetimes& t)
{
    return t.fieldsseconds + t.depositsseconds;
}

// Writes the base directory's input tables from the generator (so that a base left by an older
// generator is never timed) and its output folders when they are missing; then empties the output
// folders, so that no file of an earlier run can pass for this one's.
bool preparebase(const std::string& base, int records, std::string& error)
{
    if (!supplysim::bench::writebase(base, supplysim::bench::generatetables(records, benchseed), error)) {
        return false;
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
    if (!supplysim::validateinputs(tables, supplysim::outputshapeof, supplysim::runlimits{}).empty()) {
        return t;
    }
    supplysim::runarguments arguments = supplysim::buildrunarguments(tables);
    arguments.outputs = supplysim::outputshapeof(arguments);
    t.inputseconds = secondssince(start);

    const supplysim::productionmodels real;
    supplysim::productionmodels models;
    models.fields = timedmodel(real.fields, t.fieldsseconds);
    models.deposits = timedmodel(real.deposits, t.depositsseconds);
    std::vector<supplysim::stoppedrecord> stopped;
    start = std::chrono::steady_clock::now();
    const std::vector<supplysim::returningdata> results =
        supplysim::completemodel(std::move(arguments), devnull, stopped, models);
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
    t.status = written && stopped.empty() ? 0 : 1;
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

// The recording run (its own time is not the floor) and its replays (the floor).
void measurefloor(const scalefigures& fig, pairfigures& pair)
{
    supplysim::bench::curvereplayer replayer(chunkcalls);
    const auto start = std::chrono::steady_clock::now();
    pair.probedstatus = replayer.runprobed(fig.probedbase);
    pair.recordingseconds = secondssince(start);
    pair.recorded = replayer.recorded();
    pair.replayed = replayer.replayed();
    pair.nestedmines = replayer.nestedmines();
    pair.floor = replayer.floortime();
    pair.replayfaults = replayer.replayfaults();
}

// One repetition is one pair: the timed run (Google Benchmark's loop) and the recording run
// outside that loop, after it in even pairs and before it in odd ones, so that a drift of the
// machine over the pairs does not favour one side. Then the check that both runs wrote the same.
void runscale(benchmark::State& state, scalefigures& fig)
{
    const bool floorfirst = fig.measured.size() % 2 == 1;
    pairfigures pair;
    if (floorfirst) {
        measurefloor(fig, pair);
    }
    std::ofstream devnull("/dev/null");
    const std::vector<std::string> args{"supplysim", fig.base};
    for (auto _ : state) {
        const supplysim::bench::stopwatch watch;
        const int status = supplysim::runmain(args, devnull, devnull);
        pair.run = watch.elapsed();
        if (status != 0) {
            state.SkipWithError("the run did not complete");
            return;
        }
    }
    if (!floorfirst) {
        measurefloor(fig, pair);
    }
    pair.sameoutputs = sameoutputs(fig.base, fig.probedbase);
    fig.measured.push_back(pair);
    const phasetimes& t = fig.phases;
    state.counters["records"] = fig.records;
    state.counters["years"] = static_cast<double>(t.years);
    state.counters["input%"] = share(t.inputseconds, t);
    state.counters["models%"] = share(modelseconds(t), t);
    state.counters["loop%"] = share(t.runseconds - modelseconds(t), t);
    state.counters["outputs%"] = share(t.outputseconds, t);
    state.counters["peak_MB"] = fig.peakmb;
    state.counters["well_evals"] = static_cast<double>(pair.recorded.wells);
    state.counters["mine_evals"] = static_cast<double>(pair.recorded.mines + pair.recorded.upgrades);
    state.counters["floor_s"] = pair.floor.wall;
    state.counters["overhead"] = pair.overhead();
    state.counters["cpu_overhead"] = pair.cpuoverhead();
}

// Three pairs at the largest scale, so that the median is a middle pair rather than a mean of two.
int pairsof(int records)
{
    return records >= 5000 ? 3 : 5;
}

// A whole number from `least` to `most`, nothing else.
bool parsecount(const std::string& item, long least, long most, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || number < least || number > most) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool parsescales(const std::string& list, std::vector<int>& scales)
{
    scales.clear();
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        int records = 0;
        if (!parsecount(list.substr(at, comma - at), 1, 1000000, records)) {
            return false;
        }
        scales.push_back(records);
        at = comma + 1;
    }
    return !scales.empty();
}

bool printsummary(const std::vector<scalefigures>& figures, double forkmb)
{
    bool good = true;
    std::printf("\nWhere the time goes (shares of one timed step-by-step run, in a child process; run_s: median\n"
                "wall time of the pairs' whole runs):\n");
    std::printf("%8s %6s %9s %7s %8s %9s %8s %7s %9s %9s\n", "records", "years", "run_s", "input%", "fields%",
                "deposits%", "models%", "loop%", "outputs%", "peak_MB");
    for (const scalefigures& f : figures) {
        const phasetimes& t = f.phases;
        std::printf("%8d %6ld %9.3f %7.2f %8.2f %9.2f %8.2f %7.2f %9.2f %9.1f\n", f.records, t.years,
                    f.medianrunseconds(), share(t.inputseconds, t), share(t.fieldsseconds, t),
                    share(t.depositsseconds, t), share(modelseconds(t), t), share(t.runseconds - modelseconds(t), t),
                    share(t.outputseconds, t), f.peakmb);
    }

    std::printf("\nCurve evaluations (per run; ns/eval: median floor of the pairs per evaluation):\n");
    std::printf("%8s %14s %12s %13s %12s %9s %9s %8s %8s %7s\n", "records", "well_evals", "mine_evals",
                "upgrade_evals", "nested_mines", "ns/eval", "cpu_ns", "counts", "outputs", "faults");
    for (const scalefigures& f : figures) {
        const bool counts = f.countsmatch();
        const bool outputs = f.outputsmatch();
        good = good && counts && outputs && f.prepared && static_cast<int>(f.measured.size()) == f.pairs;
        const pairfigures last = f.measured.empty() ? pairfigures{} : f.measured.back();
        const double evals =
            static_cast<double>(last.replayed.wells + last.replayed.mines + last.replayed.upgrades);
        const double floor = spreadof(f.measured, [](const pairfigures& p) { return p.floor.wall; }).median;
        const double cpufloor = spreadof(f.measured, [](const pairfigures& p) { return p.floor.cpu; }).median;
        long faults = 0;
        for (const pairfigures& p : f.measured) {
            faults += p.replayfaults;
        }
        std::printf("%8d %14llu %12llu %13llu %12llu %9.2f %9.2f %8s %8s %7ld\n", f.records,
                    static_cast<unsigned long long>(last.recorded.wells),
                    static_cast<unsigned long long>(last.recorded.mines),
                    static_cast<unsigned long long>(last.recorded.upgrades),
                    static_cast<unsigned long long>(last.nestedmines), 1e9 * ratio(floor, evals),
                    1e9 * ratio(cpufloor, evals), counts ? "equal" : "DIFFER", outputs ? "same" : "DIFFER", faults);
    }

    std::printf("\nOverhead = whole run / floor, per pair; the median over the pairs, and its least and greatest:\n");
    std::printf("%8s %5s | %8s %8s %8s %6s %6s | %8s %8s %8s %6s %6s | %8s\n", "", "", "wall", "", "", "", "",
                "cpu", "", "", "", "", "");
    std::printf("%8s %5s | %8s %8s %8s %6s %6s | %8s %8s %8s %6s %6s | %8s\n", "records", "pairs", "run_s",
                "floor_s", "overhead", "min", "max", "run_s", "floor_s", "overhead", "min", "max", "record_s");
    for (const scalefigures& f : figures) {
        const auto over = [&f](auto figure) { return spreadof(f.measured, figure); };
        const spread run = over([](const pairfigures& p) { return p.run.wall; });
        const spread floor = over([](const pairfigures& p) { return p.floor.wall; });
        const spread overhead = over([](const pairfigures& p) { return p.overhead(); });
        const spread cpurun = over([](const pairfigures& p) { return p.run.cpu; });
        const spread cpufloor = over([](const pairfigures& p) { return p.floor.cpu; });
        const spread cpuoverhead = over([](const pairfigures& p) { return p.cpuoverhead(); });
        const spread recording = over([](const pairfigures& p) { return p.recordingseconds; });
        std::printf("%8d %5zu | %8.3f %8.3f %8.3f %6.3f %6.3f | %8.3f %8.3f %8.3f %6.3f %6.3f | %8.2f\n", f.records,
                    f.measured.size(), run.median, floor.median, overhead.median, overhead.min, overhead.max,
                    cpurun.median, cpufloor.median, cpuoverhead.median, cpuoverhead.min, cpuoverhead.max,
                    recording.median);
    }
    std::printf(
        "\nA pair is one timed whole run (normal library) and, right after it (or right before it, every\n"
        "other pair), one recording run (the probed program, a child process) whose evaluations are\n"
        "replayed alone through the normal library in this process: the replays' time is that pair's\n"
        "floor. run_s and floor_s are medians over the pairs; overhead is the median of the pairs' own\n"
        "ratios run/floor, min and max their spread. wall: elapsed time\n"
        "(steady clock), which also counts the moments other processes hold the core; cpu: the CPU time\n"
        "of the measuring thread (CLOCK_THREAD_CPUTIME_ID), which does not (a core slowed by another\n"
        "virtual machine of the host still slows both).\n"
        "mine_evals: plain-mine evaluations made by the model itself; nested_mines: those made inside\n"
        "upgraded-mine evaluations (replayed as part of those). counts: in every pair, evaluations\n"
        "recorded = calls replayed, and the same in all pairs; outputs: every recording run wrote the\n"
        "same bytes as the normal run; faults: page faults taken inside the timed replays, all pairs.\n"
        "record_s: the recording run with its replays (median; not part of any figure above). peak_MB\n"
        "includes the %.1f MB the bench process held when it forked the run.\n",
        forkmb);
    return good;
}

}  // namespace

int main(int argc, char** argv)
{
    // The process the runs are timed and measured in is set up as the program's.
    const std::string setup = supplysim::processsetup();
    if (!setup.empty()) {
        std::cerr << "supplysim_bench: " << setup << "\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    std::vector<int> scales{100, 1000, 5000};
    int pairs = 0;  // 0: as many as pairsof gives each scale
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string scalesflag = "--scales=";
        const std::string pairsflag = "--pairs=";
        const bool known = arg.rfind(scalesflag, 0) == 0 ? parsescales(arg.substr(scalesflag.size()), scales)
                           : arg.rfind(pairsflag, 0) == 0 ? parsecount(arg.substr(pairsflag.size()), 1, 1000, pairs)
                                                          : false;
        if (!known) {
            std::cerr << "usage: supplysim_bench [--scales=100,1000,5000] [--pairs=N] [benchmark flags]\n";
            return 2;
        }
    }

    std::vector<scalefigures> figures(scales.size());
    for (std::size_t i = 0; i < scales.size(); ++i) {
        scalefigures& f = figures[i];
        f.records = scales[i];
        f.pairs = pairs > 0 ? pairs : pairsof(f.records);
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
        benchmark::RegisterBenchmark(("wholerun/" + std::to_string(f.records)).c_str(),
                                     [&f](benchmark::State& state) { runscale(state, f); })
            ->Iterations(1)
            ->Repetitions(f.pairs)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The C++ streams are untied from C's (processsetup): what the benchmark wrote goes out before
    // the summary's lines.
    std::cout.flush();
    return printsummary(figures, forkmb) ? 0 : 1;
}
