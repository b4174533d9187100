// A fresh folder per fuzz input, removed afterwards, with a check that nothing was written
// outside the base directory's Outputs folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <stdlib.h>

namespace supplysim::fuzzing {

// Aborts, naming the requirement's place, unless condition holds.
inline void require(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "requirement failed at %s:%d\n", file, line);
        std::abort();
    }
}

class fuzzfolder {
public:
    fuzzfolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "supplysim-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        root_ = pattern;
        // Deep enough that a name climbing out of its folder stays inside root_.
        base_ = root_ / "a" / "b" / "c" / "base";
        std::filesystem::create_directories(base_ / "Inputs");
    }
    ~fuzzfolder() { std::filesystem::remove_all(root_); }
    fuzzfolder(const fuzzfolder&) = delete;
    fuzzfolder& operator=(const fuzzfolder&) = delete;

    const std::filesystem::path& base() const { return base_; }

    // Output folders: bit k of mask set makes folder k.
    void makeoutputs(unsigned mask) const
    {
        const char* names[] = {"Raw_Outputs", "Countries", "Continents", "Minerals"};
        std::filesystem::create_directories(base_ / "Outputs");
        for (unsigned k = 0; k < 4; ++k) {
            if ((mask >> k & 1u) != 0) {
                std::filesystem::create_directories(base_ / "Outputs" / names[k]);
            }
        }
    }

    // Every file under root_ lies in base/Outputs or base/Inputs, and no temporary file of the
    // output side is left.
    void requirecontained() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            if (entry.is_directory()) {
                continue;
            }
            const std::string path = entry.path().lexically_relative(base_).string();
            require(path.rfind("Outputs/", 0) == 0 || path.rfind("Inputs/", 0) == 0);
            // A temporary name has no ".csv", which every result file name ends in.
            const std::string name = entry.path().filename().string();
            require(name.rfind(".supplysim-", 0) != 0 || name.ends_with(".csv"));
        }
    }

private:
    std::filesystem::path root_;
    std::filesystem::path base_;
};

}  // namespace supplysim::fuzzing
