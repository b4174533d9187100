// The signals that end a run from outside, held back while the result files are written.
#pragma once

#include <signal.h>

namespace supplysim {

// The signals that end a run from outside (SIGHUP, SIGINT, SIGQUIT, SIGTERM), held back while the
// result files are written so that an interruption can first remove the temporary files. Only
// signals at their default action and not blocked already are held; one that comes meanwhile is
// pending until release, which lets it end the program.
class interruptguard {
public:
    interruptguard();
    ~interruptguard() { release(); }
    interruptguard(const interruptguard&) = delete;
    interruptguard& operator=(const interruptguard&) = delete;

    bool pending() const;
    void hold();
    void release();

private:
    sigset_t held_{};
    sigset_t previous_{};
    bool holding_ = false;
};

}  // namespace supplysim
