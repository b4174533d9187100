// How the result files write their numbers.
#pragma once

#include <string>

namespace supplysim {

// Appends v in the stream's default general format (six significant digits, as "%g" gives):
// 2010, 0.25, 1.5e+06. A float is passed widened to double; the digits are the same.
void appendnumber(std::string& buffer, double v);
// The most bytes appendnumber writes: a sign, six digits, a point and a two-digit exponent with
// its sign and "e" (-1.23457e+38; a float's smallest values, such as 1.4013e-45, are shorter).
inline constexpr long long widestnumberbytes = 12;

// Appends a whole number in plain decimal form.
void appendinteger(std::string& buffer, long long v);

}  // namespace supplysim
