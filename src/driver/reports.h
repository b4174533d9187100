// The reports by country and continent, and the reports by mineral, with their summary tables
// Countries.csv, Continents.csv and Minerals.csv.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "driver/resultgrid.h"
#include "runs/records.h"

namespace supplysim {

// Peak of an aggregate: the first grid column is always taken, a later one only when its sum is
// strictly greater; the year is minyear + column. T is the width the aggregate keeps it in.
template <typename T>
struct aggregatepeak {
    T year = -1;
    T rate = -1;
};

template <typename T>
aggregatepeak<T> peakofaggregate(const std::vector<float>& yearsums, float minyear)
{
    aggregatepeak<T> peak;
    bool taken = false;
    for (std::size_t k = 0; k < yearsums.size(); ++k) {
        if (!taken || yearsums[k] > peak.rate) {
            peak.rate = yearsums[k];
            peak.year = static_cast<T>(static_cast<double>(minyear) + static_cast<double>(k));
            taken = true;
        }
    }
    return peak;
}

// Adds the values of a series into yearsums from column `offset` on, each rounded to float. A
// value whose column lies past the last column is added into the last column, so that every
// value reaches the sums; returns how many values were moved so.
std::size_t addseries(std::vector<float>& yearsums, std::size_t offset, const std::vector<mypair>& series);

// The rows of yearly sums, one value a year each, that the reports hold at once, however many names
// they have: the world's with its recycling and demand rows, a continent's or a mineral's total,
// and a country's or a mineral type's.
inline constexpr long long reportsumrows = 5;

// The names of the demand and of the recycling series: their reports are written like any
// other, but they have no total row in the summary tables and do not count in the world's sums;
// they give the tables' demand and recycling rows instead.
inline constexpr const char* demandname = "demandall";
inline constexpr const char* recyclename = "recycle";
bool isspecialname(const std::string& name);

// The reports are built from the result list alone, by one walk over the records of each name
// (state.names): a file that cannot be written changes no other, and at most a few rows of
// yearly sums are held at once (a name's, its continent's or mineral's, the world's and the
// recycling and demand rows), however many names there are.

// Countries/<country>.csv, Continents/<continent>.csv, Countries.csv and Continents.csv; a
// failed open of Countries.csv or of a country file is reported on `out` as "doh" and the path.
void writeplacereports(outputstate& state, std::ostream& out, std::ostream& err);

// Minerals/<mineral>.csv and Minerals.csv.
void writemineralreports(outputstate& state, std::ostream& err);

}  // namespace supplysim
