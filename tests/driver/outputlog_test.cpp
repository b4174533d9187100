#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/outputlog.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

// With no signal pending a checkpoint removes nothing, and it counts in the log's life.
TEST(Outputlog, ACheckpointWithNoSignalPendingRemovesNothing)
{
    testsupport::tempbase base;
    outputlog log;
    std::vector<unsigned long> met;
    log.hooks.checkpoint = [&met](unsigned long n) { met.push_back(n); };
    const int folder = log.folders().folder(base.output("Raw_Summary.csv"));
    ASSERT_GE(folder, 0);
    std::string name;
    const int fd = log.temporaries().create(folder, name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    log.checkpoint();
    log.checkpoint();
    EXPECT_TRUE(std::filesystem::exists(base.path() / "Outputs" / name));
    EXPECT_EQ(met, (std::vector<unsigned long>{1, 2}));
}

}  // namespace
}  // namespace supplysim
