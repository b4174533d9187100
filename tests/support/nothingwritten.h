// Whether a run wrote nothing under a base directory's Outputs folder.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace supplysim::testsupport {

// Success when no file (of any kind but a folder) stands under Outputs/; else a failure that
// names the files there.
inline ::testing::AssertionResult nothingwritten(const tempbase& base)
{
    std::string written;
    const std::filesystem::path root = base.path() / "Outputs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            written += " " + std::filesystem::relative(entry.path(), root).string();
        }
    }
    if (written.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "written under Outputs/:" << written;
}

}  // namespace supplysim::testsupport
