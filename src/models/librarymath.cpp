/*
 * Calls the C library's pow so every build rounds alike.
 */
#include "models/librarymath.h"

#include <math.h>

namespace supplysim {

double librarypow(double x, double y)
{
    // The volatile pointer keeps the compiler from substituting its own evaluation.
    double (*volatile call)(double, double) = ::pow;
    return call(x, y);
}

}  // namespace supplysim
