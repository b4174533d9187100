#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "driver/interruptguard.h"

namespace supplysim {
namespace {

// The status of a child process that runs `body` and exits with what it returns.
int inchild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return status;
}

// A signal that comes while held waits, and ends the program once let through.
TEST(Interruptguard, HeldSignalWaitsUntilRelease)
{
    const int status = inchild([] {
        interruptguard guard;
        if (guard.pending()) {
            return 1;
        }
        ::raise(SIGTERM);
        if (!guard.pending()) {
            return 2;
        }
        guard.release();
        return 3;  // not reached: the signal ends the process
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

volatile sig_atomic_t handled = 0;

// Only signals at their default action and not blocked before are held: a signal the program
// handles goes to its handler at once, and one blocked before stays blocked after release.
TEST(Interruptguard, HandledOrBlockedSignalsAreLeftAlone)
{
    const int status = inchild([] {
        struct sigaction action {};
        action.sa_handler = [](int) { handled = 1; };
        sigemptyset(&action.sa_mask);
        if (::sigaction(SIGINT, &action, nullptr) != 0) {
            return 1;
        }
        sigset_t quit;
        sigemptyset(&quit);
        sigaddset(&quit, SIGQUIT);
        ::sigprocmask(SIG_BLOCK, &quit, nullptr);
        {
            interruptguard guard;
            ::raise(SIGINT);
            if (handled != 1 || guard.pending()) {
                return 2;
            }
            ::raise(SIGQUIT);
            if (guard.pending()) {
                return 3;  // a signal it does not hold is not its to report
            }
        }
        sigset_t now;
        ::sigprocmask(SIG_BLOCK, nullptr, &now);
        return sigismember(&now, SIGQUIT) == 1 ? 0 : 4;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace supplysim
