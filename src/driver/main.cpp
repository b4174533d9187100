#include <iostream>
#include <string>
#include <vector>

#include <signal.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "driver/app.h"
#include "driver/startup.h"

int main(int argc, char** argv)
{
    // Before anything is opened: a closed standard descriptor would be taken by the first file
    // opened, and the messages meant for it would end up in that file.
    const std::string closed = supplysim::openstandarddescriptors();
    if (!closed.empty()) {
        std::cerr << "supplysim: error: " << closed << "; the run does not start\n";
        return 1;
    }
    // A margin of descriptors over a low soft limit: the raw summary, up to three report files and
    // one descriptor per output folder are open at once.
    supplysim::raiseopenfileslimit();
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
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv, argv + argc);
    const int status = supplysim::runmain(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
