// The problems the input checks find, one formatted line each: of a list, or of the tables of a
// base directory.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "driver/inputs.h"
#include "driver/outputshape.h"
#include "driver/problemlist.h"
#include "driver/validation.h"
#include "support/tempdir.h"

namespace supplysim::testsupport {

// Why a totalurr past the largest float is refused.
inline constexpr const char* totalurrfloat =
    "totalurr must fit a 32-bit float, at most 3.40282e+38 (the results and their totals are kept in such floats)";

// Each problem of a list as the program prints it, in the list's order.
template <class found>
std::vector<std::string> formatted(const found& problems)
{
    std::vector<std::string> lines;
    for (const inputproblem& p : problems) {
        lines.push_back(formatproblem(p));
    }
    return lines;
}

// The lines with the base directory cut from the front of each line that starts with it.
inline std::vector<std::string> withoutbase(std::vector<std::string> lines, const tempbase& base)
{
    for (std::string& line : lines) {
        if (line.rfind(base.str(), 0) == 0) {
            line.erase(0, base.str().size());
        }
    }
    return lines;
}

// The tables of a base directory as the program reads them; what reading prints is dropped.
inline inputtables readtables(const tempbase& base)
{
    std::ostringstream out;
    std::ostringstream err;
    return readinputtables(base.str(), out, err);
}

// What all the input checks find.
inline std::vector<std::string> problemlines(const tempbase& base)
{
    return formatted(validateinputs(readtables(base), outputshapeof, runlimits{}));
}

// What one group of checks finds.
inline std::vector<std::string> problemlines(const tempbase& base, void (*check)(const inputtables&, problemlist&))
{
    problemlist problems;
    check(readtables(base), problems);
    return formatted(problems);
}

}  // namespace supplysim::testsupport
