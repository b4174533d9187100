// How many years a run may cover. The raw summary and the reports hold one column per year of the
// result series, at most `runhorizon` of them, so a run is held within that many year columns:
// it refuses up front what is sure to need more, and stops what still reaches the limit.
#pragma once

#include <string>

namespace supplysim {

inline constexpr int runhorizon = 100000;

// The result series hold their years as 32-bit floats, which hold every whole year only while its
// magnitude stays below 2^24.
inline constexpr double exactfloatyears = 16777216.0;

// The column of the year grid that a series point of `year` falls in: the year as the series
// holds it (a 32-bit float), truncated toward zero.
long long yearcolumn(double year);

// The year columns a run may fill: from the column of the earliest first year of its series
// through `horizon` columns.
struct runspan {
    long long firstcolumn = 0;
    long long lastcolumn = 0;
};
runspan runspanfrom(double earlieststart, int horizon);

// Pass `passindex` of a run whose first year is `firstyear` fits the span when the demand point
// it computes, for year firstyear + passindex, falls within it.
bool passfits(const runspan& span, double firstyear, int passindex);

// A year for a message, with every digit of a whole year (1950, 123456789, 1950.5).
std::string yeartext(double year);

}  // namespace supplysim
