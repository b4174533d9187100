// Line splitting of the input tables and of series titles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace supplysim {

// Splits at every separator, keeping empty pieces; k separators give k + 1 pieces.
std::vector<std::string> splitstring(std::string text, char separator);

// True when parts has more than lastindex elements and elements 0..lastindex are all non-empty.
bool checkstringvec(std::vector<std::string> parts, std::int32_t lastindex);

}  // namespace supplysim
