// The cells of an accepted Mine or Field line: how a cell reads as a number, which optional cells
// are given, and the title the first six make.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace supplysim {

// A number as strtod reads it in the C locale; text that does not begin with a number reads 0.
double readnumber(const std::string& text);

// The series title of an accepted Mine or Field line: cells 1 to 6 joined by "+".
std::string titleofcells(const std::vector<std::string>& cells);
// The first of cells 1 to 6 (1-based) that holds a "+", which splits the title into more than six
// parts; 0 when none does.
std::size_t splittingtitlecell(const std::vector<std::string>& cells);

// Cell n (1-based) exists, is not empty and is not "NA".
bool cellgiven(const std::vector<std::string>& cells, std::size_t n);
// The number in cell n (1-based); 0 when the line has no such cell.
double cellnumber(const std::vector<std::string>& cells, std::size_t n);
// A change record is taken from cells 19 to 21.
bool changerecordtaken(const std::vector<std::string>& cells);
// The first columns (22, 25, ...) of the disruption triples that are taken.
std::vector<std::size_t> takendisruptions(const std::vector<std::string>& cells);

}  // namespace supplysim
