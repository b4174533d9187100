/*
 * Checks that openfolders gives the same non-negative number each time a file in the same folder
 * is asked for, and -1 when the folder is missing.
 */
#include <gtest/gtest.h>

#include "driver/openfolders.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

TEST(Openfolders, AFolderIsOpenedOnceAndAMissingOneIsNot)
{
    testsupport::tempbase base;
    openfolders folders;
    const int folder = folders.folder(base.output("Raw_Summary.csv"));
    ASSERT_GE(folder, 0);
    EXPECT_EQ(folders.folder(base.output("Countries.csv")), folder);  // opened once
    EXPECT_EQ(folders.folder(base.output("Missing/File.csv")), -1);
}

}  // namespace
}  // namespace supplysim
