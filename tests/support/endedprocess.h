// The number of a process that has ended, for tests of what is left behind by a run that died.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace supplysim::testsupport {

// A child that has ended and been waited for: its number names no process until the system
// reuses it.
inline pid_t endedprocess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace supplysim::testsupport
