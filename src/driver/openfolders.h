// The output folders of one run, each opened once for the calls made relative to it.
#pragma once

#include <map>
#include <string>

namespace supplysim {

// The folders the result files go to, opened as they are first named and closed together when
// the run's outputs are done.
class openfolders {
public:
    openfolders() = default;
    ~openfolders();
    openfolders(const openfolders&) = delete;
    openfolders& operator=(const openfolders&) = delete;

    // The folder part of `path` (up to its last "/"), opened once for the calls made relative
    // to it; -1 when it cannot be opened.
    int folder(const std::string& path);

private:
    std::map<std::string, int> folders_;  // folder part to its descriptor (-1: could not be opened)
};

}  // namespace supplysim
