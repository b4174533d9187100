/*
 * Holds back ending signals for the guard's lifetime. The constructor blocks each of SIGHUP,
 * SIGINT, SIGQUIT and SIGTERM that is at its default handler and not already blocked. pending
 * reports whether one of these is waiting, release restores the earlier mask so that a waiting
 * signal is delivered, and hold blocks them again.
 */
#include "driver/interruptguard.h"

namespace supplysim {

namespace {

// The signals whose default action ends the process that a guard holds back.
constexpr int interruptingsignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

}  // namespace

interruptguard::interruptguard()
{
    sigset_t blocked;
    sigemptyset(&held_);
    // If the current mask cannot be read, held_ stays empty and nothing is blocked.
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0) {
        return;
    }
    for (const int sig : interruptingsignals) {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
            action.sa_handler == SIG_DFL && sigismember(&blocked, sig) == 0) {
            sigaddset(&held_, sig);
        }
    }
    hold();
}

bool interruptguard::pending() const
{
    sigset_t waiting;
    if (!holding_ || sigpending(&waiting) != 0) {
        return false;
    }
    for (const int sig : interruptingsignals) {
        if (sigismember(&held_, sig) == 1 && sigismember(&waiting, sig) == 1) {
            return true;
        }
    }
    return false;
}

void interruptguard::hold()
{
    if (!holding_) {
        // holding_ becomes true only when blocking succeeds, so release restores only a mask that
        // was actually saved.
        holding_ = sigprocmask(SIG_BLOCK, &held_, &previous_) == 0;
    }
}

void interruptguard::release()
{
    if (holding_) {
        holding_ = false;
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
}
}  // namespace supplysim
