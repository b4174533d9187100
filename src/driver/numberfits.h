// Whether a number read from the tables fits the narrower types the run and its results keep it in.
#pragma once

#include <string>

namespace supplysim {

// Truncation toward zero of v fits a 32-bit signed integer (false for NaN and infinities).
bool truncationfitsint(double v);

// v rounds to a finite 32-bit float (false for NaN, infinities and values past the largest float).
bool roundstofinitefloat(double v);
// Why a Mine or Field totalurr that does not round to a finite float is refused.
std::string totalurrfloatreason();

}  // namespace supplysim
