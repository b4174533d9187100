// The 1-based columns of the Mine and Field tables, the one place their numbers are written: the
// readers take each value from its column and the checks name the column of a value they refuse.
#pragma once

#include <cstddef>

namespace supplysim {

// The columns both tables share. Cells 1 to 6 make the record's title; 7 to 17 are required; a
// cap, a change record and disruption triples may follow.
namespace column {
inline constexpr std::size_t continent = 1;
inline constexpr std::size_t country = 2;
inline constexpr std::size_t region = 3;
inline constexpr std::size_t mineral = 4;
inline constexpr std::size_t mineraltype = 5;
inline constexpr std::size_t number = 6;
inline constexpr std::size_t startyear = 7;
inline constexpr std::size_t totalurr = 17;
inline constexpr std::size_t lastrequired = 17;
inline constexpr std::size_t caplimit = 18;
inline constexpr std::size_t changeyear = 19;
inline constexpr std::size_t changevalue = 20;
inline constexpr std::size_t changecaplimit = 21;
inline constexpr std::size_t firstdisruption = 22;
}  // namespace column

// The Field table's well-side parameters.
namespace fieldcolumn {
inline constexpr std::size_t drilledfrac = 8;
inline constexpr std::size_t rampyears = 9;
inline constexpr std::size_t peakfrac = 10;
inline constexpr std::size_t declinefrac = 11;
inline constexpr std::size_t wellcurveexp = 12;
inline constexpr std::size_t maxwellurr = 13;
inline constexpr std::size_t numberwells = 14;
inline constexpr std::size_t numberfields = 15;
inline constexpr std::size_t fieldsizeshape = 16;
inline constexpr std::size_t totalurr = column::totalurr;
}  // namespace fieldcolumn

// The Mine table's mine-side parameters.
namespace minecolumn {
inline constexpr std::size_t peakearly = 8;
inline constexpr std::size_t peaklate = 9;
inline constexpr std::size_t lifeearly = 10;
inline constexpr std::size_t lifelate = 11;
inline constexpr std::size_t peakmidyear = 12;
inline constexpr std::size_t peaksteep = 13;
inline constexpr std::size_t growthcoef = 14;
inline constexpr std::size_t rampyears = 15;
inline constexpr std::size_t upgradeyears = 16;
inline constexpr std::size_t totalurr = column::totalurr;
}  // namespace minecolumn

}  // namespace supplysim
