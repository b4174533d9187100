#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "driver/openfolders.h"
#include "driver/temporaryfiles.h"
#include "support/endedprocess.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::tempbase;

std::vector<std::string> names(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Temporaryfiles, NamesAreShortUniqueAndNoResultFile)
{
    tempbase base;
    openfolders folders;
    temporaryfiles temporaries;
    const int folder = folders.folder(base.output("Raw_Summary.csv"));
    ASSERT_GE(folder, 0);

    // The name tells who writes it, and where /proc does not tell, the PID alone.
    systemprocesses system;
    const std::optional<processid> self = system.self();
    const std::string stem = temporaryprefix(self, ::getpid());
    const std::optional<processid> writer = temporarywriter(stem + "0");
    ASSERT_TRUE(writer.has_value());
    EXPECT_EQ(writer->pid, ::getpid());
    EXPECT_EQ(writer->boot.empty(), !self.has_value());
    std::string first;
    std::string second;
    const int a = temporaries.create(folder, first);
    const int b = temporaries.create(folder, second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ::close(a);
    ::close(b);
    EXPECT_EQ(first, stem + "0");
    EXPECT_EQ(second, stem + "1");
    // A name an earlier process of the same number left is passed over.
    std::ofstream(base.path() / "Outputs" / (stem + "2")) << "left\n";
    std::string third;
    const int c = temporaries.create(folder, third);
    ASSERT_GE(c, 0);
    ::close(c);
    EXPECT_EQ(third, stem + "3");
    // Removing all removes only those not ended yet.
    temporaries.end(first);
    temporaries.end(second);
    temporaries.removeall();
    EXPECT_TRUE(std::filesystem::exists(base.path() / "Outputs" / first));
    EXPECT_TRUE(std::filesystem::exists(base.path() / "Outputs" / second));
    EXPECT_FALSE(std::filesystem::exists(base.path() / "Outputs" / third));
}

// Only regular files whose names the judge finds stale are removed: here, names of the earlier
// form whose PID is of no process now.
TEST(Temporaryfiles, StaleTemporariesOfEndedRunsAreRemoved)
{
    tempbase base;
    const std::filesystem::path folder = base.path() / "Outputs" / "Raw_Outputs";
    const std::string dead = std::to_string(testsupport::endedprocess());
    const std::string live = std::to_string(::getpid());
    for (const std::string& name : std::vector<std::string>{".supplysim-" + dead + "-0", ".supplysim-" + dead + "-17", ".supplysim-" + live + "-0",
                                    ".supplysim-" + dead + "-01", ".supplysim-0" + dead + "-1", ".supplysim-x-1",
                                    ".supplysim-" + dead, "A+B+C+D+E+F.csv"}) {
        std::ofstream(folder / name) << "x\n";
    }
    std::filesystem::create_directory(folder / (".supplysim-" + dead + "-2"));
    temporaryfiles temporaries;
    temporaries.removestale(folder.string());
    std::vector<std::string> kept = {".supplysim-" + dead,        ".supplysim-" + dead + "-01", ".supplysim-" + dead + "-2",
                                     ".supplysim-" + live + "-0", ".supplysim-0" + dead + "-1", ".supplysim-x-1",
                                     "A+B+C+D+E+F.csv"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names(folder), kept);
    // A folder that cannot be read is left as it is.
    temporaries.removestale((folder / "missing").string());
}

}  // namespace
}  // namespace supplysim
