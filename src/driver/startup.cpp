#include "driver/startup.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace supplysim {

std::string openstandarddescriptors()
{
    // Taken in order: with the lower ones open, the lowest free descriptor is the one closed.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened < 0) {
            return "descriptor " + std::to_string(fd) + " is closed and /dev/null cannot be opened (" +
                   std::generic_category().message(errno) + ")";
        }
        if (opened != fd) {
            ::close(opened);
            return "descriptor " + std::to_string(fd) + " is closed and /dev/null did not open on it";
        }
    }
    return "";
}

void raiseopenfileslimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) {
        return;
    }
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace supplysim
