#include "driver/temporaryfiles.h"

#include <utility>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace supplysim {

temporaryfiles::temporaryfiles() : prefix_(temporaryprefix(processes_.self(), static_cast<long long>(::getpid())))
{
    // The mask can only be read by setting it; the program has one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    newfilemode_ = 0666 & ~mask;
}

int temporaryfiles::create(int folder, std::string& name)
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

void temporaryfiles::end(std::string_view name)
{
    const auto entry = temporaries_.find(name);
    if (entry != temporaries_.end()) {
        temporaries_.erase(entry);
    }
}

void temporaryfiles::removeall()
{
    for (const auto& [name, folder] : temporaries_) {
        ::unlinkat(folder, name.c_str(), 0);
    }
    temporaries_.clear();
}

}  // namespace supplysim
