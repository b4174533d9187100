#include "driver/numberfits.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace supplysim {

bool truncationfitsint(double v)
{
    return v > -2147483649.0 && v < 2147483648.0;
}

bool roundstofinitefloat(double v)
{
    // Halfway between the largest float and the next power of two rounds (to even) to infinity.
    return std::fabs(v) < 0x1.ffffffp+127;
}

std::string totalurrfloatreason()
{
    std::ostringstream text;
    text << "totalurr must fit a 32-bit float, at most " << std::numeric_limits<float>::max()
         << " (the results and their totals are kept in such floats)";
    return text.str();
}

}  // namespace supplysim
