// supplysim-generate BASEDIR RECORDS [SEED]: writes a synthetic base directory.
#include <cstdlib>
#include <iostream>
#include <string>

#include "generator.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: supplysim-generate BASEDIR RECORDS [SEED]\n";
        return 2;
    }
    // Text that holds no digits gives 0, which the range check below rejects.
    const long records = std::strtol(argv[2], nullptr, 10);
    // Without a SEED argument, seed 1 is used, so runs without one give the same tables.
    const unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    if (records < 1 || records > 1000000) {
        std::cerr << "supplysim-generate: RECORDS must lie between 1 and 1000000\n";
        return 2;
    }
    std::string error;
    // The cast is in range because records was checked to lie between 1 and 1000000.
    if (!supplysim::bench::writebase(argv[1], supplysim::bench::generatetables(static_cast<int>(records), seed), error)) {
        std::cerr << "supplysim-generate: " << error << "\n";
        // Exit status 1 for a write failure, apart from 2 for a wrong command line.
        return 1;
    }
    return 0;
}
