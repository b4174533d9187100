#include "driver/datalines.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "driver/split.h"

namespace supplysim {

std::string rejection(const std::vector<std::string>& cells)
{
    if (cells.size() < column::lastrequired) {
        return "it has " + std::to_string(cells.size()) + (cells.size() == 1 ? " cell" : " cells") +
               "; a record needs at least " + std::to_string(column::lastrequired);
    }
    std::vector<std::size_t> empty;
    for (std::size_t c = 1; c <= column::lastrequired; ++c) {
        if (cells[c - 1].empty()) {
            empty.push_back(c);
        }
    }
    if (empty.size() == column::lastrequired) {
        return "cells 1 to " + std::to_string(column::lastrequired) + " are all empty";
    }
    std::string text = empty.size() == 1 ? "cell " : "cells ";
    for (std::size_t k = 0; k < empty.size(); ++k) {
        if (k > 0) {
            text += k + 1 == empty.size() ? " and " : ", ";
        }
        text += std::to_string(empty[k]);
    }
    text += empty.size() == 1 ? " is empty" : " are empty";
    return text + "; cells 1 to " + std::to_string(column::lastrequired) + " may not be empty";
}

void walkdatalines(const std::string& path, const std::vector<std::string>& lines, std::ostream& out,
                   std::ostream& err, const std::function<void(inputrow)>& accept, std::string_view rejected)
{
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        std::vector<std::string> cells = splitstring(lines[i], ',');
        // checkstringvec looks at the first 17 cells and the count only: it is given those, not
        // a copy of a line that may hold a million cells.
        const std::size_t looked = std::min(cells.size(), column::lastrequired);
        if (checkstringvec(std::vector<std::string>(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(looked)),
                           static_cast<std::int32_t>(column::lastrequired - 1))) {
            accept(inputrow{i + 1, std::move(cells)});
        } else {
            out << rejected;
            out.flush();
            err << "supplysim: warning: " + path + ":" + std::to_string(i + 1) + ": line skipped: " + rejection(cells) +
                       "\n";
        }
    }
}

// The Mine table's own columns: the peak and life curves, the steepness, the reserve growth, the
// ramp and the upgrades. A change record changes growthcoef.
const recordlayout<reservdata, chpref> minelayout = {
    {{{minecolumn::peakearly, &reservdata::peakearly},
      {minecolumn::peaklate, &reservdata::peaklate},
      {minecolumn::lifeearly, &reservdata::lifeearly},
      {minecolumn::lifelate, &reservdata::lifelate},
      {minecolumn::peakmidyear, &reservdata::peakmidyear},
      {minecolumn::peaksteep, &reservdata::peaksteep},
      {minecolumn::growthcoef, &reservdata::growthcoef},
      {minecolumn::rampyears, &reservdata::rampyears},
      {minecolumn::upgradeyears, &reservdata::upgradeyears}}},
    &chpref::growthcoef,
    &reservdata::growthcoef,
};

// The Field table's own columns: the well curve, the wells and the fields. A change record
// changes drilledfrac.
const recordlayout<reservwelldata, chprefwell> fieldlayout = {
    {{{fieldcolumn::drilledfrac, &reservwelldata::drilledfrac},
      {fieldcolumn::rampyears, &reservwelldata::rampyears},
      {fieldcolumn::peakfrac, &reservwelldata::peakfrac},
      {fieldcolumn::declinefrac, &reservwelldata::declinefrac},
      {fieldcolumn::wellcurveexp, &reservwelldata::wellcurveexp},
      {fieldcolumn::maxwellurr, &reservwelldata::maxwellurr},
      {fieldcolumn::numberwells, &reservwelldata::numberwells},
      {fieldcolumn::numberfields, &reservwelldata::numberfields},
      {fieldcolumn::fieldsizeshape, &reservwelldata::fieldsizeshape}}},
    &chprefwell::drilledfrac,
    &reservwelldata::drilledfrac,
};

}  // namespace supplysim
