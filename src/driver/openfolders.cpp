/*
 * Keeps one O_PATH descriptor per folder, opened at its first request and cached even when the
 * open fails (-1); the destructor closes each that opened.
 */
#include "driver/openfolders.h"

#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace supplysim {

openfolders::~openfolders()
{
    for (const auto& [path, fd] : folders_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

int openfolders::folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "out/a.csv" gives "out/" with its slash; a bare name gives ".".
    std::string name = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const auto known = folders_.find(name);
    if (known != folders_.end()) {
        return known->second;
    }
    const int fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    folders_.emplace(std::move(name), fd);
    return fd;
}

}  // namespace supplysim
