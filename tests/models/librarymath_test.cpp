#include "models/librarymath.h"

#include <gtest/gtest.h>

#include <math.h>

namespace supplysim {
namespace {

// The C library's pow, called where no compiler can put its own evaluation in its place.
double cpow(double x, double y)
{
    double (*volatile call)(double, double) = ::pow;
    return call(x, y);
}

TEST(Librarymath, PowIsTheCLibrarysInEveryBuild)
{
    // Squares (what a compiler would turn into x * x), constant arguments (what it would fold at
    // build time) and other powers: the bits of the C library's own result.
    const double bases[] = {33.0 / 41.0, 0.1, 1.0 / 3.0, 2.5, 1e-3, 7.25, 123456.789};
    const double powers[] = {2.0, 0.5, 3.0, -1.0, 1.7};
    for (const double x : bases) {
        for (const double y : powers) {
            EXPECT_EQ(librarypow(x, y), cpow(x, y)) << x << " ^ " << y;
        }
    }
    EXPECT_EQ(librarypow(2.0, 10.0), 1024.0);
    EXPECT_EQ(librarypow(9.0, 0.5), 3.0);
    EXPECT_EQ(librarypow(5.0, 0.0), 1.0);
}

}  // namespace
}  // namespace supplysim
