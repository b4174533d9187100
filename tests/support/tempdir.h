// A base directory in the system's temporary folder, with its Inputs folder and the four output
// folders, removed when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

#include "driver/split.h"

namespace supplysim::testsupport {

// The whole content of a file ("" when it cannot be read).
inline std::string readwhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a text, without the empty piece after a final line end.
inline std::vector<std::string> textlines(const std::string& text)
{
    std::vector<std::string> lines = splitstring(text, '\n');
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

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
        makeoutputfolders();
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

    // The path of a file under Outputs/, as the program composes it.
    std::string output(const std::string& relative) const { return str() + "/Outputs/" + relative; }
    bool exists(const std::string& relative) const { return std::filesystem::exists(path_ / "Outputs" / relative); }
    // The whole content of a file under Outputs/ ("<missing>" when there is none).
    std::string read(const std::string& relative) const
    {
        std::ifstream in(path_ / "Outputs" / relative, std::ios::binary);
        if (!in) {
            return "<missing>";
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};

// Copies the basic example's three input tables into the base.
inline void copyexampleinputs(const tempbase& base)
{
    const std::filesystem::path examples = std::filesystem::path(SUPPLYSIM_EXAMPLES_DIR) / "basic" / "Inputs";
    for (const char* table : {"Interaction.csv", "Mine.csv", "Field.csv"}) {
        std::filesystem::copy_file(examples / table, base.path() / "Inputs" / table);
    }
}

}  // namespace supplysim::testsupport
