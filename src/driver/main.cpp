/*
 * Refuses to start, with status 1, when process setup reports a problem; otherwise runs the
 * program on its arguments and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "driver/app.h"
#include "driver/startup.h"

int main(int argc, char** argv)
{
    const std::string problem = supplysim::processsetup();
    if (!problem.empty()) {
        std::cerr << "supplysim: error: " << problem << "; the run does not start\n";
        return 1;
    }
    const std::vector<std::string> args(argv, argv + argc);
    const int status = supplysim::runmain(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
