// The years of a yearly run: the frame of each pass, the first year in which a record runs, and
// the first year of the run and of its series.
#pragma once

#include <iosfwd>
#include <vector>

#include "runs/records.h"

namespace supplysim {

// The years of pass `passindex` (1-based) of a run whose first pass is in `firstyear`.
struct passframe {
    int passindex = 1;
    double currentyear = 0.0;  // firstyear + passindex - 1: the year whose supply the pass computes
    double yearnext = 0.0;     // firstyear + passindex: the year whose demand the pass computes
};
passframe passframeof(double firstyear, int passindex);

// The progress line of a pass: its current year in the default stream format.
void printprogress(std::ostream& out, const passframe& frame);

// The first year in which a record runs: startbase + yearoffset, the offset counting twice. A
// field set's startbase is its start year and the offset each truncated toward zero; a deposit's
// is startyear + yearoffset.
double fieldsetrunstart(double startyear, double yearoffset);
double depositrunstart(double startyear, double yearoffset);

// The first year of the integrated run and the earliest first year of any of its series (the
// demand series starts in the first year; a deposit's series in its runstart truncated).
struct runyears {
    double firstyear = 0.0;
    double earlieststart = 0.0;
};
runyears runyearsof(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                    double yearoffset);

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

}  // namespace supplysim
