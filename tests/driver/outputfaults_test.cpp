// Output folders and names as users get them wrong.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "driver/app.h"
#include "driver/outputs.h"
#include "driver/split.h"
#include "support/resultseries.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::record;
using testsupport::tempbase;

// The first cell of every row after the header.
std::vector<std::string> rownames(const std::string& table)
{
    std::vector<std::string> names;
    std::vector<std::string> rows = splitstring(table, '\n');
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!rows[i].empty()) {
            names.push_back(splitstring(rows[i], ',').at(0));
        }
    }
    return names;
}

TEST(OutputFaults, AFileWhereTheRawFolderShouldBe)
{
    tempbase base;
    testsupport::copyexampleinputs(base);
    std::filesystem::remove(base.path() / "Outputs" / "Raw_Outputs");
    std::ofstream(base.path() / "Outputs" / "Raw_Outputs") << "not a folder\n";

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runmain({"supplysim", base.str()}, out, err), 1);
    // One "doh" per series, every one named on standard error; the rest is written.
    const std::vector<std::string> summary = rownames(base.read("Raw_Summary.csv"));
    ASSERT_EQ(summary.size(), 8u);
    std::size_t doh = 0;
    for (std::size_t at = out.str().find("doh\n" + base.output("Raw_Outputs/")); at != std::string::npos;
         at = out.str().find("doh\n" + base.output("Raw_Outputs/"), at + 1)) {
        ++doh;
    }
    EXPECT_EQ(doh, 8u);
    EXPECT_NE(err.str().find("supplysim: error: could not write " + base.output("Raw_Outputs/")), std::string::npos);
    EXPECT_EQ(rownames(base.read("Countries.csv")),
              (std::vector<std::string>{"China", "Norway", "Poland", "Production", "Recycle", "Demand"}));
    EXPECT_TRUE(base.exists("Minerals/Coal.csv"));
}

TEST(OutputFaults, ATitleTooLongForAFileNameFailsAloneAndNonAsciiNamesSortByBytes)
{
    tempbase base;
    const std::string longcountry(300, 'x');
    std::ostringstream out;
    std::ostringstream err;
    const bool written = writeoutputs(base.str(),
                                      {record("Asia+" + longcountry + "+R+Oil+T+1", 2000, {1, 2}),
                                       record("Europe+\xc3\x85land+R+Oil+T+1", 2000, {3}), record("Europe+Zed+R+Oil+T+1", 2000, {4}),
                                       record("Europe+apple+R+Gas+T+1", 2000, {5})},
                                      out, err);
    EXPECT_FALSE(written);
    EXPECT_NE(out.str().find("doh\n" + base.output("Raw_Outputs/Asia+" + longcountry + "+R+Oil+T+1.csv") + "\n"),
              std::string::npos);
    EXPECT_NE(out.str().find("doh\n" + base.output("Countries/" + longcountry + ".csv") + "\n"), std::string::npos);
    EXPECT_EQ(base.read("Raw_Outputs/Europe+Zed+R+Oil+T+1.csv"), "2000,4\n");
    EXPECT_EQ(base.read("Countries/\xc3\x85land.csv").empty(), false);
    // The long name still counts in the summary and the tables; names in ascending byte order.
    EXPECT_EQ(rownames(base.read("Raw_Summary.csv")).size(), 4u);
    EXPECT_EQ(rownames(base.read("Countries.csv")),
              (std::vector<std::string>{"Zed", "apple", longcountry, "\xc3\x85land", "Production"}));
    EXPECT_EQ(rownames(base.read("Continents.csv")), (std::vector<std::string>{"Asia", "Europe", "Production"}));
}

// The regular files under Outputs/ by their path relative to it.
std::map<std::string, std::string> outputfiles(const tempbase& base)
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root = base.path() / "Outputs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), root).string()] = testsupport::readwhole(entry.path());
        }
    }
    return files;
}

// One file of each kind that cannot be written (a folder stands in its place, holding a file):
// it is named on standard error and keeps what it held, and every other file holds byte for
// byte what a run where nothing fails writes, since the names and every total come from the
// series alone. Standard output is that of such a run, with the "doh" of the files that print
// it.
TEST(OutputFaults, AFileThatCannotBeWrittenChangesNoOther)
{
    const std::string demand = "demandall+demandall+demandall+demandall+demandall+demandall";
    const std::string recycle = "recycle+recycle+recycle+recycle+recycle+recycle";
    // Two countries of one continent, one of another with a second mineral, a title of seven
    // parts among them, and both special series.
    const std::vector<returningdata> results = {
        record("Asia+China+North+Coal+Hard+1", 2000, {1, 2}), record("Asia+Chi+na+R+Coal+Hard+2", 2000, {4}),
        record("Asia+India+South+Coal+Soft+3", 2001, {8}),    record("Europe+Poland+R+Oil+Light+4", 2000, {16, 32}),
        record(demand, 2000, {64, 128}),                      record(recycle, 2000, {1, 2})};
    tempbase reference;
    std::ostringstream referenceout;
    std::ostringstream referenceerr;
    ASSERT_TRUE(writeoutputs(reference.str(), results, referenceout, referenceerr));
    ASSERT_EQ(referenceerr.str(), "");
    ASSERT_NE(referenceout.str(), "");  // the title of seven parts, by the summary and each country
    const std::map<std::string, std::string> expected = outputfiles(reference);

    struct Case {
        std::string file;
        bool doh;  // its failed open is reported on standard output
    };
    const std::vector<Case> cases = {
        {"Raw_Summary.csv", true},       {"Countries.csv", true},         {"Continents.csv", false},
        {"Minerals.csv", false},         {"Countries/China.csv", true},   {"Countries/recycle.csv", true},
        {"Continents/Asia.csv", false},  {"Minerals/Coal.csv", false},
        {"Raw_Outputs/Asia+China+North+Coal+Hard+1.csv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(expected.count(c.file), 1u);
        tempbase base;
        const std::filesystem::path inplace = base.path() / "Outputs" / c.file;
        std::filesystem::create_directory(inplace);
        std::ofstream(inplace / "old") << "old\n";
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_FALSE(writeoutputs(base.str(), results, out, err));

        EXPECT_EQ(err.str(), "supplysim: error: could not write " + base.output(c.file) + "\n");
        std::string printed = out.str();
        const std::string doh = "doh\n" + base.output(c.file) + "\n";
        const std::size_t at = printed.find(doh);
        EXPECT_EQ(at != std::string::npos, c.doh);
        if (at != std::string::npos) {
            printed.erase(at, doh.size());
        }
        EXPECT_EQ(printed, referenceout.str());

        std::map<std::string, std::string> files = outputfiles(base);
        EXPECT_EQ(files.erase(c.file + "/old"), 1u);
        EXPECT_EQ(testsupport::readwhole(inplace / "old"), "old\n");
        std::map<std::string, std::string> others = expected;
        others.erase(c.file);
        EXPECT_EQ(files.size(), others.size());
        for (const auto& [relative, content] : others) {
            EXPECT_EQ(files[relative], content) << relative;
        }
    }
}

// A file is replaced by a new one with the permissions of the old; a link is written through,
// in place, as is anything that is not a regular file.
TEST(OutputFaults, AReplacedFileKeepsItsPermissionsAndALinkIsWrittenThrough)
{
    namespace fs = std::filesystem;
    tempbase base;
    const std::string raw = "Raw_Outputs/Asia+China+R+Oil+T+1.csv";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_TRUE(writeoutputs(base.str(), {record("Asia+China+R+Oil+T+1", 2000, {1})}, out, err));
    fs::permissions(base.path() / "Outputs" / raw, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path elsewhere = base.path() / "elsewhere.csv";
    std::ofstream(elsewhere) << "old\n";
    fs::remove(base.path() / "Outputs" / "Raw_Summary.csv");
    fs::create_symlink(elsewhere, base.path() / "Outputs" / "Raw_Summary.csv");

    ASSERT_TRUE(writeoutputs(base.str(), {record("Asia+China+R+Oil+T+1", 2000, {2})}, out, err));
    EXPECT_EQ(base.read(raw), "2000,2\n");
    EXPECT_EQ(fs::status(base.path() / "Outputs" / raw).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(base.path() / "Outputs" / "Raw_Summary.csv"));
    EXPECT_EQ(rownames(testsupport::readwhole(elsewhere)), (std::vector<std::string>{"Asia"}));
    EXPECT_EQ(out.str(), "");
}

// A folder given the immutable flag (no entry can be added or removed, its files can still be
// written) while it lives; `done` is false where the file system or the user cannot set it.
class immutablefolder {
public:
    explicit immutablefolder(const std::filesystem::path& folder)
        : folder_(folder),
          done_(setflag(FS_IMMUTABLE_FL, 0))
    {
    }
    ~immutablefolder()
    {
        if (done_) {
            setflag(0, FS_IMMUTABLE_FL);
        }
    }
    immutablefolder(const immutablefolder&) = delete;
    immutablefolder& operator=(const immutablefolder&) = delete;
    bool done() const { return done_; }

private:
    bool setflag(int set, int clear) const
    {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = (flags | set) & ~clear;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return done;
    }

    std::filesystem::path folder_;
    bool done_;
};

// A folder that takes no new file cannot hold a temporary file: its files are written in place,
// as they always were.
TEST(OutputFaults, AFolderThatTakesNoNewFileIsWrittenInPlace)
{
    tempbase base;
    const std::filesystem::path raw = base.path() / "Outputs" / "Raw_Outputs";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_TRUE(writeoutputs(base.str(), {record("Asia+China+R+Oil+T+1", 2000, {1})}, out, err));
    bool written = false;
    {
        const immutablefolder immutable(raw);
        if (!immutable.done()) {
            GTEST_SKIP() << "the folder cannot be made immutable here";
        }
        written = writeoutputs(base.str(), {record("Asia+China+R+Oil+T+1", 2000, {2}), record("Asia+China+R+Oil+T+2", 2000, {3})},
                               out, err);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(base.read("Raw_Outputs/Asia+China+R+Oil+T+1.csv"), "2000,2\n");
    // A new file cannot be made in it, in place or not: the open fails as before.
    EXPECT_EQ(out.str(), "doh\n" + base.output("Raw_Outputs/Asia+China+R+Oil+T+2.csv") + "\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(raw), std::filesystem::directory_iterator()), 1);
}

// A file system mounted for the test, unmounted when it ends.
class mounted {
public:
    mounted(const std::filesystem::path& at, const char* options)
        : at_(at),
          done_(::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0)
    {
    }
    ~mounted()
    {
        if (done_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        }
    }
    mounted(const mounted&) = delete;
    mounted& operator=(const mounted&) = delete;
    bool done() const { return done_; }

private:
    std::filesystem::path at_;
    bool done_;
};

// A full file system where no file can be made any more: every file keeps what it held and is
// named, and the run fails; nothing is cut.
TEST(OutputFaults, AFullFileSystemKeepsEveryOldFile)
{
    tempbase base;
    testsupport::copyexampleinputs(base);
    const std::filesystem::path outputs = base.path() / "Outputs";
    const mounted filesystem(outputs, "size=1m,nr_inodes=64");
    if (!filesystem.done()) {
        GTEST_SKIP() << "no file system can be mounted here";
    }
    base.makeoutputfolders();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runmain({"supplysim", base.str()}, out, err), 0) << err.str();
    std::map<std::string, std::string> old;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outputs)) {
        if (entry.is_regular_file()) {
            const std::string relative = std::filesystem::relative(entry.path(), outputs).string();
            old[relative] = "old " + relative + "\n";
            std::ofstream(entry.path()) << old[relative];
        }
    }
    // Every inode taken.
    for (int i = 0;; ++i) {
        const std::filesystem::path filler = outputs / ("filler" + std::to_string(i));
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
        ::close(fd);
    }

    std::ostringstream again;
    std::ostringstream errors;
    EXPECT_EQ(runmain({"supplysim", base.str()}, again, errors), 1);
    for (const auto& [relative, content] : old) {
        EXPECT_EQ(base.read(relative), content) << relative;
    }
    // Every file is tried, and fails, whatever failed before it.
    for (const char* named : {"Raw_Summary.csv", "Countries.csv", "Continents.csv", "Minerals.csv",
                              "Raw_Outputs/Asia+China+Shanxi+Coal+Hard+1.csv", "Countries/China.csv",
                              "Continents/Asia.csv", "Minerals/Coal.csv"}) {
        EXPECT_NE(errors.str().find("supplysim: error: could not write " + base.output(named) + "\n"),
                  std::string::npos)
            << named;
    }
    for (const char* reported : {"Raw_Summary.csv", "Countries.csv", "Raw_Outputs/Asia+China+Shanxi+Coal+Hard+1.csv",
                                 "Countries/China.csv"}) {
        EXPECT_NE(again.str().find("doh\n" + base.output(reported) + "\n"), std::string::npos) << reported;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outputs)) {
        EXPECT_EQ(entry.path().filename().string().rfind(".supplysim-", 0), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace supplysim
