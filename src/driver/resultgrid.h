// The year grid that the raw summary and the reports share, the place of every result record in
// it, and everything else both build on, all taken from the result list; the header row and a
// record's cells, which both write.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "driver/finiteresults.h"
#include "driver/outputlog.h"
#include "driver/recordstatistics.h"
#include "driver/reportnames.h"
#include "driver/seriestitle.h"
#include "runs/horizon.h"
#include "runs/records.h"

namespace supplysim {

// The year columns of the summary and the reports: the whole years from minyear truncated up to
// maxyear truncated.
struct yeargrid {
    float minyear = -1.0f;      // the smallest first year of a series; -1 when there is none
    float maxyear = -1.0f;      // the largest last year of a series; -1 when there is none
    long long firstyear = -1;   // minyear truncated: the year of column 0
    std::size_t yearcount = 1;  // the columns, trunc(maxyear) - trunc(minyear) + 1
};

// Everything the raw summary and the reports build on, and what the files leave behind: the
// failed files and the rows that are not finite.
struct outputstate {
    std::string outputsdir;  // BASEDIR + "/" + "Outputs/"
    const std::vector<returningdata>* results = nullptr;  // the run's result list, in record order
    std::vector<titlesplit> titles;  // each record's title split, in record order
    recordstatistics stats;          // each record's total, peak and first year
    yeargrid grid;
    std::vector<std::size_t> gridoffset;   // columns before a record's first value (difference rounded up)
    std::vector<std::size_t> truncoffset;  // trunc(seriesstart) - trunc(minyear), for the reports by mineral
    reportnames names;  // the names of the well-formed titles and the records of each
    outputlog log;  // the files that could not be written, and the temporary files
    std::vector<nonfiniterow> nonfinite;  // the rows of the summary and the reports holding them
    std::size_t maxcolumns = runhorizon;  // the most year columns the grid may have: the run's horizon
};

// Fills the statistics, the year grid, the grid offsets and the split titles of every record,
// and the names of the titles.
// Returns false (the grid cannot be built) when a first or last year is not finite, does not
// fit a 32-bit integer when truncated, or the grid would not have 1 to `maxcolumns` columns.
bool preparestate(outputstate& state, std::ostream& err);

// The header row of the raw summary and of every report.
void writeheader(checkedfile& file, const yeargrid& grid);
// Record i's statistics cells, its empty leading columns, its values and the line end.
void writerecordcells(checkedfile& file, const outputstate& state, std::size_t i);

}  // namespace supplysim
