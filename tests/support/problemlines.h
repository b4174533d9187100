// The problems the input checks find in the tables of a base directory, one formatted line each.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "driver/inputs.h"
#include "driver/validation.h"
#include "support/tempdir.h"

namespace supplysim::testsupport {

// Why a totalurr past the largest float is refused.
inline constexpr const char* totalurrfloat =
    "totalurr must fit a 32-bit float, at most 3.40282e+38 (the results and their totals are kept in such floats)";

inline std::vector<std::string> problemlines(const tempbase& base)
{
    std::ostringstream out;
    std::ostringstream err;
    const inputtables tables = readinputtables(base.str(), out, err);
    std::vector<std::string> lines;
    for (const inputproblem& p : validateinputs(tables)) {
        lines.push_back(formatproblem(p));
    }
    return lines;
}

}  // namespace supplysim::testsupport
