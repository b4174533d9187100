#include "runs/yearframe.h"

#include <cmath>
#include <cstdint>
#include <ostream>

#include "models/wholenumbers.h"

namespace supplysim {

namespace {

// The smallest startyear over `records` in input order (a later one replaces the value only when
// it is strictly smaller, so a NaN never does); `found` tells whether there was any record.
template <typename Record>
void lowerfirstyear(const std::vector<Record>& records, double& firstyear, bool& found)
{
    for (const Record& r : records) {
        if (!found) {
            firstyear = r.startyear;
            found = true;
        } else if (firstyear > r.startyear) {
            firstyear = r.startyear;
        }
    }
}

}  // namespace

passframe passframeof(double firstyear, int passindex)
{
    passframe frame;
    frame.passindex = passindex;
    frame.currentyear = passindex + firstyear - 1;
    frame.yearnext = passindex + firstyear;
    return frame;
}

void printprogress(std::ostream& out, const passframe& frame)
{
    out << frame.currentyear << "\n";
}

startyears startyearsof(double startyear, double yearoffset, startbaserule rule)
{
    startyears years;
    if (rule == startbaserule::truncated) {
        const std::int64_t startbase = std::int64_t{truncatedint(startyear)} + truncatedint(yearoffset);
        years.startbase = truncatedint(static_cast<double>(startbase));
    } else {
        years.startbase = startyear + yearoffset;
    }
    years.runstart = years.startbase + yearoffset;
    return years;
}

runyears runyearsof(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                    double yearoffset, fieldsetseriesstart fieldseries)
{
    runyears years;
    bool found = false;
    lowerfirstyear(fieldsets, years.firstyear, found);
    lowerfirstyear(deposits, years.firstyear, found);
    years.earlieststart = years.firstyear;
    for (const reservwelldata& f : fieldsets) {
        // A field set's start base is a whole year, the year of its cap profile's first entry.
        const double runstart = startyearsof(f.startyear, yearoffset, startbaserule::truncated).runstart;
        years.earlieststart = std::fmin(years.earlieststart,
                                        fieldseries == fieldsetseriesstart::truncated ? std::trunc(runstart) : runstart);
    }
    for (const reservdata& d : deposits) {
        // A deposit's start base keeps its fraction (its first mine is sized at that year).
        const double runstart = startyearsof(d.startyear, yearoffset, startbaserule::untruncated).runstart;
        years.earlieststart = std::fmin(years.earlieststart, std::trunc(runstart));
    }
    return years;
}

}  // namespace supplysim
