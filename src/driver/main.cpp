#include <iostream>
#include <string>
#include <vector>

#include "driver/app.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv, argv + argc);
    const int status = supplysim::runmain(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
