// The built program run as a child process on a small base: every output file it writes, a
// missing output folder, and a standard output that nobody reads.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

    std::size_t files = 0;
    const std::filesystem::path outputs = reference.path() / "Outputs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outputs)) {
        if (entry.is_regular_file()) {
            ++files;
            const std::string relative = std::filesystem::relative(entry.path(), outputs).string();
            EXPECT_TRUE(readwhole(entry.path()) == base.read(relative)) << relative;
        }
    }
    EXPECT_EQ(files, 23u);
}

}  // namespace
}  // namespace supplysim
