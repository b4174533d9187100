/*
 * Reads the cells of a Mine or Field line by 1-based column: whether a cell is given, its number,
 * which change and disruption records are taken, and the title the first cells make.
 */
#include "driver/cells.h"

#include <cstdlib>

#include "driver/columns.h"
#include "runs/records.h"

namespace supplysim {

double readnumber(const std::string& text)
{
    // This program never changes the C locale, so strtod reads "." as the decimal point.
    return std::strtod(text.c_str(), nullptr);
}

bool cellgiven(const std::vector<std::string>& cells, std::size_t n)
{
    // An empty cell and "NA" both count as not given.
    return n >= 1 && n <= cells.size() && !cells[n - 1].empty() && cells[n - 1] != "NA";
}

double cellnumber(const std::vector<std::string>& cells, std::size_t n)
{
    if (n < 1 || n > cells.size()) {
        return 0.0;
    }
    return readnumber(cells[n - 1]);
}

bool changerecordtaken(const std::vector<std::string>& cells)
{
    // Only the change year must be given; the value and cap cells may still be empty or NA.
    return cells.size() >= column::changecaplimit && cellgiven(cells, column::changeyear);
}

std::vector<std::size_t> takendisruptions(const std::vector<std::string>& cells)
{
    std::vector<std::size_t> firsts;
    // Triples start at 22, 25, 28 and a partial trailing triple is skipped: with 27 cells, 22 and
    // 25 are tried and 28 stops since 30 > 27.
    for (std::size_t first = column::firstdisruption; first + 2 <= cells.size(); first += 3) {
        if (cellgiven(cells, first) && cellgiven(cells, first + 1) && cellgiven(cells, first + 2)) {
            firsts.push_back(first);
        }
    }
    return firsts;
}

std::string titleofcells(const std::vector<std::string>& cells)
{
    // at throws std::out_of_range when the line has fewer than titleparts cells.
    std::string title = cells.at(0);
    for (std::size_t i = 1; i < titleparts; ++i) {
        title += titleseparator;
        title += cells.at(i);
    }
    return title;
}

std::size_t splittingtitlecell(const std::vector<std::string>& cells)
{
    for (std::size_t c = 1; c <= titleparts && c <= cells.size(); ++c) {
        if (cells[c - 1].find(titleseparator) != std::string::npos) {
            return c;
        }
    }
    return 0;
}

}  // namespace supplysim
