// A base directory for one test in the system's temporary folder, with its output folders,
// removed when the test ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace supplysim::testsupport {

class tempbase {
public:
    tempbase()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("supplysim-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        for (const char* folder : {"Raw_Outputs", "Countries", "Continents", "Minerals"}) {
            std::filesystem::create_directories(root_ / "Outputs" / folder);
        }
    }
    ~tempbase()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    tempbase(const tempbase&) = delete;
    tempbase& operator=(const tempbase&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::string str() const { return root_.string(); }
    // The path of a file under Outputs/, as the program composes it.
    std::string output(const std::string& relative) const { return str() + "/Outputs/" + relative; }

    bool exists(const std::string& relative) const { return std::filesystem::exists(root_ / "Outputs" / relative); }
    // The whole content of a file under Outputs/ ("<missing>" when there is none).
    std::string read(const std::string& relative) const
    {
        std::ifstream in(root_ / "Outputs" / relative, std::ios::binary);
        if (!in) {
            return "<missing>";
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path root_;
};

}  // namespace supplysim::testsupport
