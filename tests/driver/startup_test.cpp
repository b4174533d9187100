// The process set-up before anything is opened: the standard descriptors, the limit of open files
// and the whole set-up. The descriptors are closed, and the whole set-up made, in a child process,
// which reports by its exit status.
#include <gtest/gtest.h>

#include <ios>
#include <set>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/startup.h"

namespace supplysim {
namespace {

// What a child found wrong, as its exit status.
enum childfault { none = 0, notdone = 1, stillclosed = 2, notdevnull = 3, moved = 4, filetookone = 5 };

bool samefile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

// In the child: closes `closed`, sets the descriptors up, and checks that each closed one is now
// /dev/null, each open one what it was, and that a file opened next takes none of them.
int closedescriptorsandcheck(const std::set<int>& closed)
{
    struct stat devnull {};
    struct stat before[3] {};
    if (::stat("/dev/null", &devnull) != 0) {
        return notdone;
    }
    for (int fd = 0; fd <= 2; ++fd) {
        if (closed.count(fd) == 0 && ::fstat(fd, &before[fd]) != 0) {
            return notdone;
        }
    }
    for (const int fd : closed) {
        ::close(fd);
    }
    if (!openstandarddescriptors().empty()) {
        return notdone;
    }
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat now {};
        if (::fstat(fd, &now) != 0) {
            return stillclosed;
        }
        if (closed.count(fd) > 0 ? !samefile(now, devnull) : !samefile(now, before[fd])) {
            return closed.count(fd) > 0 ? notdevnull : moved;
        }
    }
    const int next = ::open("/dev/null", O_RDONLY);
    return next > 2 ? none : filetookone;
}

TEST(Startup, ClosedStandardDescriptorsAreOpenedOnDevNull)
{
    const std::vector<std::set<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const std::set<int>& closed : cases) {
        SCOPED_TRACE(testing::PrintToString(closed));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::_exit(closedescriptorsandcheck(closed));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), none);
    }
}

TEST(Startup, TheSoftLimitOfOpenFilesIsRaisedToTheHardLimit)
{
    struct rlimit original {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    if (original.rlim_max == RLIM_INFINITY || original.rlim_max < 64) {
        GTEST_SKIP() << "the hard limit of open files is " << original.rlim_max;
    }
    struct rlimit lowered = original;
    lowered.rlim_cur = 32;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    raiseopenfileslimit();
    struct rlimit raised {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, original.rlim_max);
    EXPECT_EQ(raised.rlim_max, original.rlim_max);
    raiseopenfileslimit();  // at the hard limit already: nothing changes
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, original.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &original);
}

// In the child: the set-up made twice, as the tests of the program's entry may make it, finds
// nothing wrong the second time and leaves every setting made.
int setuptwiceandcheck()
{
    struct rlimit lowered {};
    if (::getrlimit(RLIMIT_NOFILE, &lowered) != 0) {
        return notdone;
    }
    if (lowered.rlim_max != RLIM_INFINITY && lowered.rlim_max > 32) {
        lowered.rlim_cur = 32;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    if (!processsetup().empty() || !processsetup().empty()) {
        return notdone;
    }
    struct rlimit now {};
    struct sigaction pipe {};
    struct sigaction size {};
    const bool raised = ::getrlimit(RLIMIT_NOFILE, &now) == 0 && (now.rlim_cur == now.rlim_max || now.rlim_max == RLIM_INFINITY);
    const bool ignored = ::sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_IGN &&
                         ::sigaction(SIGXFSZ, nullptr, &size) == 0 && size.sa_handler == SIG_IGN;
    // The streams were untied: untying them again reports them untied.
    const bool untied = !std::ios::sync_with_stdio(false);
    return raised && ignored && untied ? none : notdone;
}

TEST(Startup, TheProcessSetUpTwiceIsSetUpOnce)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(setuptwiceandcheck());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), none);
}

}  // namespace
}  // namespace supplysim
