#include "driver/outputlog.h"

#include <charconv>
#include <climits>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace supplysim {

namespace {

// Every temporary file name begins so; then the PID, "-" and a number.
constexpr std::string_view temporarystem = ".supplysim-";

// The PID in a name that createtemporary makes (".supplysim-PID-N", both numbers in plain
// decimal form), or 0 for any other name.
pid_t temporaryowner(std::string_view name)
{
    if (!name.starts_with(temporarystem)) {
        return 0;
    }
    name.remove_prefix(temporarystem.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        return 0;
    }
    const std::string_view pidpart = name.substr(0, dash);
    const std::string_view numberpart = name.substr(dash + 1);
    long long pid = 0;
    unsigned long long number = 0;
    const auto p = std::from_chars(pidpart.data(), pidpart.data() + pidpart.size(), pid);
    const auto n = std::from_chars(numberpart.data(), numberpart.data() + numberpart.size(), number);
    const bool plain = p.ec == std::errc() && p.ptr == pidpart.data() + pidpart.size() &&
                       n.ec == std::errc() && n.ptr == numberpart.data() + numberpart.size() &&
                       std::to_string(pid) == pidpart && std::to_string(number) == numberpart;
    if (!plain || pid <= 0 || pid > INT_MAX) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

}  // namespace

outputlog::outputlog()
    : prefix_(std::string(temporarystem) + std::to_string(static_cast<long long>(::getpid())) + "-")
{
    // The mask can only be read by setting it; the program has one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    newfilemode_ = 0666 & ~mask;
}

outputlog::~outputlog()
{
    for (const auto& [path, fd] : folders_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

int outputlog::folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const auto known = folders_.find(name);
    if (known != folders_.end()) {
        return known->second;
    }
    const int fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    folders_.emplace(std::move(name), fd);
    return fd;
}

int outputlog::createtemporary(int folder, std::string& name)
{
    // A name left by an earlier process of the same number is passed over. The name is entered
    // before the file is made, so that nothing is left to allocate once it exists.
    for (int tries = 0; tries < 100; ++tries) {
        std::string candidate = prefix_ + std::to_string(next_++);
        const auto entry = temporaries_.emplace(candidate, folder).first;
        const int fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        const int error = errno;
        temporaries_.erase(entry);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

void outputlog::endtemporary(std::string_view name)
{
    const auto entry = temporaries_.find(name);
    if (entry != temporaries_.end()) {
        temporaries_.erase(entry);
    }
}

void outputlog::checkpoint()
{
    ++checkpoints_;
    if (hooks.checkpoint) {
        hooks.checkpoint(checkpoints_);
    }
    if (!guard_.pending()) {
        return;
    }
    for (const auto& [name, folder] : temporaries_) {
        ::unlinkat(folder, name.c_str(), 0);
    }
    temporaries_.clear();
    // The pending signal ends the program here. Were it to return, the files whose temporary
    // file is gone fail when they are put in place.
    guard_.release();
}

void removestaletemporaries(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = temporaryowner(entry->d_name);
        struct stat file {};
        if (owner > 0 && ::fstatat(fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
            ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace supplysim
