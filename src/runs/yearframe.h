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

// The start years of a record: its startbase, and the first year in which it runs, runstart =
// startbase + yearoffset (the offset counting twice). A field set's startbase is its start year
// and the offset each truncated toward zero, a whole year that indexes its cap profile; a
// deposit's is startyear + yearoffset, fraction kept, the year at which its first mine is sized.
enum class startbaserule { truncated, untruncated };
struct startyears {
    double startbase = 0.0;
    double runstart = 0.0;
};
startyears startyearsof(double startyear, double yearoffset, startbaserule rule);

// Where a field set's series starts: at its runstart, fraction kept (the integrated run), or at its
// runstart truncated toward zero (the wells-only run, whose series hold whole years).
enum class fieldsetseriesstart { runstart, truncated };

// The first year of a run (the smallest startyear, field sets first, then deposits) and the
// earliest first year of any of its series (the demand series starts in the first year; a field
// set's series as `fieldseries` says; a deposit's series in its runstart truncated).
struct runyears {
    double firstyear = 0.0;
    double earlieststart = 0.0;
};
runyears runyearsof(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                    double yearoffset, fieldsetseriesstart fieldseries = fieldsetseriesstart::runstart);

}  // namespace supplysim
