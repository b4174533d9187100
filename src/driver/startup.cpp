#include "driver/startup.h"

#include <cerrno>
#include <ios>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

std::string processsetup()
{
    // Before anything is opened: a closed standard descriptor would be taken by the first file
    // opened, and the messages meant for it would end up in that file.
    std::string closed = openstandarddescriptors();
    if (!closed.empty()) {
        return closed;
    }
    // A margin of descriptors over a low soft limit: the raw summary, up to three report files and
    // one descriptor per output folder are open at once.
    raiseopenfileslimit();
    // A reader that leaves early (`supplysim BASEDIR | head`) only ends the progress and the
    // messages on standard output; the run goes on and writes its results.
    ::signal(SIGPIPE, SIG_IGN);
    // Past a limit on the size of a file (`ulimit -f`) a write fails instead of ending the
    // program, so that the result file it was for is named and keeps what it held.
    ::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
    // The run's memory is charged by the lengths of its lists (runs/runlimits.h). A list of 128 KiB
    // or more gets pages of its own, given back whole when it is freed: with the threshold left to
    // move up, the profiles that grow year after year are moved within the heap instead, whose
    // freed blocks they do not fit again, and the resident memory grows well past the charge (a
    // third more for 10,350 fields of a 9,676-year well curve). The deposit step's working lists of
    // a deposit's size are kept by the run from year to year, so that they do not take fresh pages
    // every year.
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The C++ standard streams buffer on their own instead of through C's, which the program does
    // not write to; a later call finds them untied and changes nothing.
    std::ios::sync_with_stdio(false);
    return "";
}

}  // namespace supplysim
