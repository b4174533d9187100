// One result file: what it writes, and what becomes of the file it replaces when anything fails.
#include <gtest/gtest.h>

#include <errno.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "driver/csvout.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::tempbase;

// The names in a folder that are not result files (none ends in ".csv").
std::vector<std::string> strays(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.path().filename().string().ends_with(".csv")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A temporary file that cannot be made: where the file itself may still be written (a folder
// that takes no new entry, every temporary name taken) it is written in place, as it always
// was; a full file system or quota, or any other failure, keeps the old file and fails the open.
TEST(Csvout, ATemporaryThatCannotBeMadeWritesInPlaceOnlyWhereThatCanWork)
{
    struct failure {
        int error;
        bool inplace;
    };
    const std::vector<failure> failures = {
        {EACCES, true}, {EPERM, true}, {EEXIST, true}, {ENOSPC, false}, {EDQUOT, false}, {EIO, false},
    };
    for (const failure& f : failures) {
        SCOPED_TRACE(std::strerror(f.error));
        tempbase base;
        const std::string path = base.output("Raw_Summary.csv");
        std::ofstream(path) << "old\n";
        outputlog log;
        log.hooks.temporary = [&] { return f.error; };
        std::ostringstream doh;
        csvfile file(path, filename::allowed, &doh, log);
        EXPECT_EQ(file.isopen(), f.inplace);
        file.text("new\n");
        file.close();
        EXPECT_EQ(base.read("Raw_Summary.csv"), f.inplace ? "new\n" : "old\n");
        EXPECT_EQ(doh.str(), f.inplace ? "" : "doh\n" + path + "\n");
        EXPECT_EQ(log.failed, f.inplace ? std::vector<std::string>{} : std::vector<std::string>{path});
        EXPECT_EQ(strays(base.path() / "Outputs"), (std::vector<std::string>{"Continents", "Countries", "Minerals", "Raw_Outputs"}));
    }
}

// Running out of memory as a file is opened, once its temporary file is made: the open throws,
// the temporary file is gone and the old file is as it was; the next file opens as usual.
TEST(Csvout, AnOpenThatThrowsLeavesNoTemporaryFile)
{
    tempbase base;
    const std::string path = base.output("Raw_Summary.csv");
    std::ofstream(path) << "old\n";
    outputlog log;
    log.hooks.temporary = []() -> int { throw std::bad_alloc(); };
    std::ostringstream doh;
    EXPECT_THROW(csvfile(path, filename::allowed, &doh, log), std::bad_alloc);
    EXPECT_EQ(base.read("Raw_Summary.csv"), "old\n");
    EXPECT_EQ(strays(base.path() / "Outputs").size(), 4u);
    log.hooks.temporary = nullptr;
    csvfile next(path, filename::allowed, &doh, log);
    next.text("new\n");
    next.close();
    EXPECT_EQ(base.read("Raw_Summary.csv"), "new\n");
    EXPECT_EQ(doh.str(), "");
    EXPECT_TRUE(log.failed.empty());
}

TEST(Csvout, CellsNumbersAndLinesAcrossManyBlocks)
{
    tempbase base;
    outputlog log;
    std::ostringstream doh;
    std::string expected;
    {
        csvfile file(base.output("Raw_Summary.csv"), filename::allowed, &doh, log);
        ASSERT_TRUE(file.isopen());
        // Far more than one block of the buffer, so that it goes to the file in pieces.
        for (int row = 0; row < 20000; ++row) {
            file.cell("Asia");
            file.numbercell(0.25);
            file.number(1.5e6);
            file.text(",");
            file.integer(2000 + row);
            file.endline();
            expected += "Asia,0.25,1.5e+06," + std::to_string(2000 + row) + "\n";
        }
        file.close();
        file.close();  // a second close does nothing
    }
    EXPECT_GT(expected.size(), std::size_t{1} << 17);
    EXPECT_EQ(base.read("Raw_Summary.csv"), expected);
    EXPECT_EQ(doh.str(), "");
    EXPECT_TRUE(log.failed.empty());
}

// A name that may not name a file: nothing is opened or made; the failure is logged, and
// reported with "doh" only where a stream is given.
TEST(Csvout, ARefusedNameOpensNothing)
{
    tempbase base;
    const std::string path = base.output("Countries/Ch/ina.csv");
    std::filesystem::create_directories(base.path() / "Outputs" / "Countries" / "Ch");
    outputlog log;
    std::ostringstream doh;
    csvfile reported(path, filename::refused, &doh, log);
    csvfile silent(path, filename::refused, unreported, log);
    EXPECT_FALSE(reported.isopen());
    EXPECT_FALSE(silent.isopen());
    reported.text("dropped\n");
    reported.close();
    EXPECT_EQ(doh.str(), "doh\n" + path + "\n");
    EXPECT_EQ(log.failed, (std::vector<std::string>{path, path}));
    EXPECT_FALSE(base.exists("Countries/Ch/ina.csv"));
}

TEST(Csvout, FileNamesHoldNoSlashAndNoNul)
{
    EXPECT_EQ(checkfilename("China"), filename::allowed);
    EXPECT_EQ(checkfilename("Coal Bed+Gas ..x"), filename::allowed);
    EXPECT_EQ(checkfilename(""), filename::allowed);
    EXPECT_EQ(checkfilename("Ch/ina"), filename::refused);
    EXPECT_EQ(checkfilename(std::string("Ch\0ina", 6)), filename::refused);
}

// A file destroyed without being closed (the way out after an error) is not put in place; a
// moved-from file is closed and writes nothing.
TEST(Csvout, AFileNotClosedKeepsTheOldOne)
{
    tempbase base;
    const std::string path = base.output("Minerals.csv");
    std::ofstream(path) << "old\n";
    outputlog log;
    {
        csvfile file(path, filename::allowed, unreported, log);
        csvfile moved(std::move(file));
        EXPECT_FALSE(file.isopen());
        EXPECT_TRUE(moved.isopen());
        file.text("lost\n");
        moved.text("new\n");
    }
    EXPECT_EQ(base.read("Minerals.csv"), "old\n");
    EXPECT_EQ(strays(base.path() / "Outputs").size(), 4u);
    EXPECT_TRUE(log.failed.empty());
}

}  // namespace
}  // namespace supplysim
