// The command line as the built program sees it: usage, help, base directories that cannot be
// run on, and arguments after the base directory.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readwhole;
using testsupport::tempbase;

// status stays -1 when the shell did not exit normally, for example if it was ended by a signal.
struct runresult {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen). For example, it's becomes 'it'\''s', so any argument, including an empty one, reaches
// the program as one word.
std::string shellquoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs the built program in the folder `cwd` with the given arguments; its standard output and
// error go to files beside that folder.
runresult runprogram(const std::filesystem::path& cwd, const std::vector<std::string>& args)
{
    // The capture files sit beside cwd, not inside it, so they never show up in a listing of cwd
    // taken before and after the run.
    const std::filesystem::path outpath = cwd.parent_path() / (cwd.filename().string() + ".stdout");
    const std::filesystem::path errpath = cwd.parent_path() / (cwd.filename().string() + ".stderr");
    // cd comes first so that relative arguments such as "nothere" or "afile/sub" resolve inside
    // the working folder.
    std::string command = "cd " + shellquoted(cwd.string()) + " && " + shellquoted(SUPPLYSIM_BINARY);
    for (const std::string& a : args) {
        command += " " + shellquoted(a);
    }
    command += " >" + shellquoted(outpath.string()) + " 2>" + shellquoted(errpath.string());
    const int raw = std::system(command.c_str());
    runresult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readwhole(outpath);
    r.err = readwhole(errpath);
    // The capture files are removed, so the parent folder holds nothing left over from the run.
    std::filesystem::remove(outpath);
    std::filesystem::remove(errpath);
    return r;
}

// Every file and folder below root, with the size of each file.
std::vector<std::string> listing(const std::filesystem::path& root)
{
    // Sorting makes the result independent of directory iteration order. Adding file sizes lets a
    // rewritten file of a different size show up as a change.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string line = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_regular_file()) {
            line += " " + std::to_string(entry.file_size());
        }
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A base that runs: the example's Interaction and Field tables, no deposits.
void writerunnablebase(const std::filesystem::path& base)
{
    const std::filesystem::path examples = std::filesystem::path(SUPPLYSIM_EXAMPLES_DIR) / "basic" / "Inputs";
    std::filesystem::create_directories(base / "Inputs");
    std::filesystem::copy_file(examples / "Interaction.csv", base / "Inputs" / "Interaction.csv");
    std::filesystem::copy_file(examples / "Field.csv", base / "Inputs" / "Field.csv");
    // A Mine table of only a header line gives a run without deposits.
    std::ofstream(base / "Inputs" / "Mine.csv") << "header\n";
    // The Outputs folders are made ahead of time because the run writes its reports into them.
    for (const char* d : {"Raw_Outputs", "Countries", "Continents", "Minerals"}) {
        std::filesystem::create_directories(base / "Outputs" / d);
    }
}

const std::string usage = "usage: supplysim BASEDIR\n"
                          "  reads BASEDIR/Inputs/{Interaction,Mine,Field}.csv and writes under BASEDIR/Outputs/\n"
                          "  -h, --help: this text\n";

TEST(CommandLine, UsageHelpAndBaseDirectoriesThatCannotBeRunOn)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // In the working folder, "-h" and "--help" are runnable bases, "afile" is a file.
    const std::vector<Case> cases = {
        {"no argument", {}, 2, "", usage},
        {"an empty argument", {""}, 2, "", "supplysim: error: the base directory is empty\n" + usage},
        {"-h", {"-h"}, 0, usage, ""},
        {"--help", {"--help"}, 0, usage, ""},
        {"--help before other arguments", {"--help", "-h"}, 0, usage, ""},
        {"a missing folder", {"nothere"}, 1, "nothere\n",
         "supplysim: error: the base directory nothere does not exist\n"},
        {"a missing folder with a trailing slash", {"nothere/"}, 1, "nothere/\n",
         "supplysim: error: the base directory nothere/ does not exist\n"},
        {"a file", {"afile"}, 1, "afile\n", "supplysim: error: the base directory afile is not a folder\n"},
        {"a path through a file", {"afile/sub"}, 1, "afile/sub\n",
         "supplysim: error: the base directory afile/sub does not exist\n"},
        {"a missing folder and a second argument", {"nothere", "-h"}, 1, "nothere\n",
         "supplysim: warning: 1 argument after the base directory ignored\n"
         "supplysim: error: the base directory nothere does not exist\n"},
    };
    // Each case gets a fresh working folder, so one case's run cannot change another case's before
    // listing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase work;
        // The runnable folders named -h and --help show that these arguments are taken as help,
        // not as a base directory of that name.
        writerunnablebase(work.path() / "-h");
        writerunnablebase(work.path() / "--help");
        std::ofstream(work.path() / "afile") << "not a folder\n";
        // Snapshot of the working folder, compared after the run.
        const std::vector<std::string> before = listing(work.path());
        const runresult r = runprogram(work.path(), c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(listing(work.path()), before);  // nothing written
    }
}

TEST(CommandLine, ArgumentsAfterTheBaseDirectoryAreIgnoredWithAWarning)
{
    tempbase work;
    // Two runnable bases; only the first argument should be run.
    writerunnablebase(work.path() / "first");
    writerunnablebase(work.path() / "second");
    // Listing of the second base before the run, to prove afterwards that it was not touched.
    const std::vector<std::string> second = listing(work.path() / "second");
    const runresult r = runprogram(work.path(), {"first", "second", "third"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Standard output starts with the base directory the program actually runs on.
    EXPECT_EQ(r.out.rfind("first\n", 0), 0u);
    // Two ignored arguments give a plural warning, while one gives "1 argument" as in the first
    // test.
    EXPECT_EQ(r.err, "supplysim: warning: 2 arguments after the base directory ignored\n");
    EXPECT_TRUE(std::filesystem::exists(work.path() / "first" / "Outputs" / "Raw_Summary.csv"));
    EXPECT_EQ(listing(work.path() / "second"), second);
}

}  // namespace
}  // namespace supplysim
