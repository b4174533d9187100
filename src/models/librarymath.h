// The C library's mathematical functions where a compiler would otherwise put its own evaluation
// in their place.
#pragma once

namespace supplysim {

// pow(x, y) as the C library computes it, in every build. Compilers replace pow(x, 2.0) by x * x
// from -O1 on and fold calls with constant arguments at build time; both round differently from
// the C library for some arguments (x = 33/41 squares to one ulp less), so an optimised and an
// unoptimised build would give different results. The call goes through a volatile function
// pointer, which no optimiser can see through; a compiler flag on one file would not protect a
// call that moves into another.
double librarypow(double x, double y);

}  // namespace supplysim
