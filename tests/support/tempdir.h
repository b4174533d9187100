// A base directory in the system's temporary folder, removed when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <stdlib.h>
#include <unistd.h>

namespace supplysim::testing {

class tempbase {
public:
    tempbase()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "supplysim-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
        std::filesystem::create_directories(path_ / "Inputs");
    }
    ~tempbase()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    tempbase(const tempbase&) = delete;
    tempbase& operator=(const tempbase&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    // Writes Inputs/<stem>.csv with exactly the given bytes.
    void input(const std::string& stem, const std::string& content) const
    {
        std::ofstream(path_ / "Inputs" / (stem + ".csv"), std::ios::binary) << content;
    }
    void makeoutputfolders() const
    {
        for (const char* d : {"Raw_Outputs", "Countries", "Continents", "Minerals"}) {
            std::filesystem::create_directories(path_ / "Outputs" / d);
        }
    }

private:
    std::filesystem::path path_;
};

}  // namespace supplysim::testing
