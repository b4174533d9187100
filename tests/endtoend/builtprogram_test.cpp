// The built program run as a child process on a small base: every output file it writes, a
// missing output folder, a standard output that nobody reads, closed standard streams and a low
// limit of open files.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/split.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readwhole;
using testsupport::tempbase;
using testsupport::textlines;

struct runresult {
    int status = -1;
    std::string out;
    std::string err;
};

// Every output file of `expected` has the same bytes under `actual`; how many there are.
std::size_t expectsameoutputs(const tempbase& expected, const tempbase& actual)
{
    std::size_t files = 0;
    const std::filesystem::path outputs = expected.path() / "Outputs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outputs)) {
        if (entry.is_regular_file()) {
            ++files;
            const std::string relative = std::filesystem::relative(entry.path(), outputs).string();
            EXPECT_TRUE(readwhole(entry.path()) == actual.read(relative)) << relative;
        }
    }
    return files;
}

// Runs the built program on the base directory, with its standard output and error in files
// beside it.
runresult runprogram(const tempbase& base)
{
    const std::filesystem::path outpath = base.path() / "stdout.txt";
    const std::filesystem::path errpath = base.path() / "stderr.txt";
    const std::string command = std::string("'") + SUPPLYSIM_BINARY + "' '" + base.str() + "' >'" + outpath.string() +
                                "' 2>'" + errpath.string() + "'";
    const int raw = std::system(command.c_str());
    runresult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readwhole(outpath);
    r.err = readwhole(errpath);
    return r;
}

// A small base: the example's Interaction and Field tables and a Mine table without deposits.
void writesmallinputs(const tempbase& base)
{
    const std::filesystem::path examples = std::filesystem::path(SUPPLYSIM_EXAMPLES_DIR) / "basic" / "Inputs";
    const std::filesystem::path inputs = base.path() / "Inputs";
    std::filesystem::create_directories(inputs);
    std::filesystem::copy_file(examples / "Interaction.csv", inputs / "Interaction.csv");
    std::filesystem::copy_file(examples / "Field.csv", inputs / "Field.csv");
    const std::string mine = readwhole(examples / "Mine.csv");
    std::ofstream(inputs / "Mine.csv", std::ios::binary) << mine.substr(0, mine.find('\n') + 1);
}

const std::string header = "Continent,Country,Region,Mineral,Type,Number,URR,Peak Year,Peak Rate,";

// A report or summary table: a header without a trailing comma, then rows that end in one.
void expecttable(const tempbase& base, const std::string& relative, bool withproduction)
{
    const std::vector<std::string> rows = textlines(base.read(relative));
    ASSERT_FALSE(rows.empty()) << relative;
    EXPECT_EQ(rows.front().rfind(header, 0), 0u) << relative;
    EXPECT_NE(rows.front().back(), ',') << relative;
    bool production = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].back(), ',') << relative << " row " << i;
        production = production || rows[i].rfind("Production,Production,", 0) == 0;
    }
    EXPECT_EQ(production, withproduction) << relative;
}

TEST(Endtoend, RunWritesEveryOutputFile)
{
    tempbase base;
    writesmallinputs(base);
    const runresult r = runprogram(base);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(base.str() + "\n", 0), 0u);
    EXPECT_EQ(r.out.find("doh"), std::string::npos);

    expecttable(base, "Raw_Summary.csv", false);
    for (const char* table : {"Countries.csv", "Continents.csv", "Minerals.csv"}) {
        expecttable(base, table, true);
    }
    // The run has a demand and, with its recycling lag of 3, a recycling series.
    const std::vector<std::string> countries = textlines(base.read("Countries.csv"));
    ASSERT_GE(countries.size(), 3u);
    EXPECT_EQ(countries.at(countries.size() - 2).rfind("Recycle,Recycle,Recycle,Recycle,Recycle,Recycle,Recycle,", 0), 0u);
    EXPECT_EQ(countries.back().rfind("Demand,Demand,Demand,Demand,Demand,Demand,Demand,", 0), 0u);

    // Every summary row has its raw file and its country, continent and mineral reports; the
    // example's three field sets and the two series of the run make five rows.
    const std::vector<std::string> rows = textlines(base.read("Raw_Summary.csv"));
    EXPECT_EQ(rows.size(), 6u);
    const auto rawfiles = std::distance(std::filesystem::directory_iterator(base.path() / "Outputs" / "Raw_Outputs"),
                                        std::filesystem::directory_iterator());
    EXPECT_EQ(rawfiles, 5);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> cells = splitstring(rows[i], ',');
        ASSERT_GE(cells.size(), 9u);
        const std::string title = cells[0] + "+" + cells[1] + "+" + cells[2] + "+" + cells[3] + "+" + cells[4] + "+" + cells[5];
        EXPECT_TRUE(base.exists("Raw_Outputs/" + title + ".csv")) << title;
        expecttable(base, "Countries/" + cells[1] + ".csv", false);
        expecttable(base, "Continents/" + cells[0] + ".csv", false);
        expecttable(base, "Minerals/" + cells[3] + ".csv", false);
    }
}

TEST(Endtoend, MissingOutputFolderFailsTheRun)
{
    tempbase base;
    writesmallinputs(base);
    std::filesystem::remove_all(base.path() / "Outputs");
    const runresult r = runprogram(base);
    EXPECT_EQ(r.status, 1);
    const std::string summary = base.output("Raw_Summary.csv");
    EXPECT_NE(r.out.find("doh\n" + summary + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("supplysim: error: could not write " + summary + "\n"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(base.path() / "Outputs"));
}

// `supplysim BASEDIR | head -1` as it is at its worst: the reader is gone before the first
// progress line. A run of 6,000 years prints its progress lines well past any buffer before it
// writes a file; the run still writes every result and ends as it would.
TEST(Endtoend, AStandardOutputWithoutAReaderStopsNothing)
{
    tempbase reference;
    tempbase base;
    for (const tempbase* b : {&reference, &base}) {
        writesmallinputs(*b);
        std::string field = readwhole(b->path() / "Inputs" / "Field.csv");
        field += "Europe,Later,North Sea,Oil,Conventional,1,7950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000\n";
        b->input("Field", field);
    }
    const runresult expected = runprogram(reference);
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_GT(expected.out.size(), 30000u);

    int lines[2];
    ASSERT_EQ(::pipe(lines), 0);
    ::close(lines[0]);
    const std::string errpath = (base.path() / "stderr.txt").string();
    const pid_t child = ::fork();
    if (child == 0) {
        // As a shell starts it: were the signal ignored here, the program would inherit that, and
        // what it does itself would go unseen.
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(lines[1], 1);
        std::freopen(errpath.c_str(), "w", stderr);
        ::execl(SUPPLYSIM_BINARY, SUPPLYSIM_BINARY, base.str().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(lines[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readwhole(errpath), "");

    EXPECT_EQ(expectsameoutputs(reference, base), 23u);
}

// Runs the built program as a child process with the standard descriptors `closed` closed and,
// when `openfiles` is not 0, that soft limit of open files. Standard output and error, where they
// are open, go to files beside the base directory.
runresult runchild(const tempbase& base, const std::set<int>& closed, rlim_t openfiles = 0)
{
    const std::string outpath = (base.path() / "stdout.txt").string();
    const std::string errpath = (base.path() / "stderr.txt").string();
    const std::string basedir = base.str();
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        ::close(out);
        ::close(err);
        for (const int fd : closed) {
            ::close(fd);
        }
        struct rlimit limit {};
        if (openfiles != 0 && ::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
            limit.rlim_cur = openfiles;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::execl(SUPPLYSIM_BINARY, SUPPLYSIM_BINARY, basedir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    runresult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readwhole(outpath);
    r.err = readwhole(errpath);
    return r;
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Started with standard input, output or error closed, the program writes what it writes with
// them open: no output file takes a standard descriptor, and no message lands in one. The base
// has no Mine table, so the run warns on standard error.
TEST(Endtoend, ClosedStandardStreamsChangeNoOutput)
{
    tempbase reference;
    writesmallinputs(reference);
    std::filesystem::remove(reference.path() / "Inputs" / "Mine.csv");
    const runresult expected = runchild(reference, {});
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_NE(expected.err.find("supplysim: warning: "), std::string::npos);

    for (const std::set<int>& closed : std::vector<std::set<int>>{{0}, {1}, {2}, {1, 2}, {0, 1, 2}}) {
        SCOPED_TRACE(testing::PrintToString(closed));
        tempbase base;
        writesmallinputs(base);
        std::filesystem::remove(base.path() / "Inputs" / "Mine.csv");
        const runresult r = runchild(base, closed);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, closed.count(1) > 0 ? "" : replaced(expected.out, reference.str(), base.str()));
        EXPECT_EQ(r.err, closed.count(2) > 0 ? "" : replaced(expected.err, reference.str(), base.str()));
        EXPECT_EQ(expectsameoutputs(reference, base), 21u);
    }
}

// A soft limit of open files below what the reports keep open at once is raised to the hard
// limit at start: a base of 40 continents runs under a soft limit of 32.
TEST(Endtoend, ASoftLimitOfOpenFilesIsRaisedToTheHardLimit)
{
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 256) {
        GTEST_SKIP() << "the hard limit of open files is " << limit.rlim_max;
    }
    tempbase base;
    writesmallinputs(base);
    const std::string field = readwhole(base.path() / "Inputs" / "Field.csv");
    std::string more = field;
    for (int i = 1; i <= 40; ++i) {
        more += "C" + std::to_string(i) + ",Land,Region,Oil,Conventional,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000\n";
    }
    base.input("Field", more);
    const runresult r = runchild(base, {}, 32);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (int i = 1; i <= 40; ++i) {
        expecttable(base, "Continents/C" + std::to_string(i) + ".csv", false);
    }
}

}  // namespace
}  // namespace supplysim
