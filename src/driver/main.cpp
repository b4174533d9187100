#include <iostream>
#include <string>
#include <vector>

#include <signal.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "driver/app.h"

int main(int argc, char** argv)
{
    // A reader that leaves early (`supplysim BASEDIR | head`) only ends the progress and the
    // messages on standard output; the run goes on and writes its results.
    ::signal(SIGPIPE, SIG_IGN);
#if defined(__GLIBC__)
    // The run's memory is charged by the lengths of its lists (runs/runlimits.h). A list of 128 KiB
    // or more gets pages of its own, given back whole when it is freed: with the threshold left to
    // move up, the profiles that grow year after year are moved within the heap instead, whose
    // freed blocks they do not fit again, and the resident memory grows to several times the
    // charge.
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv, argv + argc);
    const int status = supplysim::runmain(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
