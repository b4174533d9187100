// The output side of a run: one raw file per result series, the raw summary, and the reports by
// country, continent and mineral, all under BASEDIR/Outputs/.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "driver/csvout.h"
#include "driver/finiteresults.h"
#include "runs/horizon.h"
#include "runs/records.h"

namespace supplysim {

// Writes every output file of the result list. Failed opens of a raw file, the raw summary,
// Countries.csv and a country file are reported on out as "doh" and the path; the run goes on
// writing what it can. Returns true when every file was written; otherwise every file that was
// not is named on err. Each file is replaced whole (see csvfile): one that fails, or an
// interrupted run, leaves it as it was. First removes from the output folders the temporary
// files of runs that were killed (see removestaletemporaries). Every row of the raw summary and of
// the reports that holds a number that is not finite is named on err after them, and makes the
// result false too; the files are written all the same.
bool writeoutputs(const std::string& basedir, const std::vector<returningdata>& results, std::ostream& out,
                  std::ostream& err);

// The statistics of every result record, one entry per record in record order.
struct recordstatistics {
    std::vector<float> urr;
    std::vector<float> peakyear;
    std::vector<float> peakrate;
    std::vector<float> seriesstart;
};

// The year columns of the summary and the reports: the whole years from minyear truncated up to
// maxyear truncated.
struct yeargrid {
    float minyear = -1.0f;
    float maxyear = -1.0f;
    long long firstyear = -1;  // minyear truncated
    std::size_t yearcount = 1;
};

// A title split at "+"; well formed when it has exactly six parts.
struct titlesplit {
    std::vector<std::string> parts;
    bool wellformed = false;
};

// Everything the reports build on, left behind by the raw files and the raw summary.
struct outputstate {
    std::string outputsdir;  // BASEDIR + "/" + "Outputs/"
    const std::vector<returningdata>* results = nullptr;
    std::vector<titlesplit> titles;
    recordstatistics stats;
    yeargrid grid;
    std::vector<std::size_t> gridoffset;   // columns before a record's first value (difference rounded up)
    std::vector<std::size_t> truncoffset;  // trunc(seriesstart) - trunc(minyear), for the reports by mineral
    std::set<std::string> countries;
    std::set<std::string> continents;
    std::set<std::string> minerals;
    std::set<std::string> mineraltypekeys;
    outputlog log;
    std::vector<nonfiniterow> nonfinite;  // the rows of the summary and the reports holding them
};

// The statistics of one series: its total rounded to float after every addition, and its first
// highest value above 0 with its year (0 and 0 when no value is above 0).
struct seriesstatistics {
    float urr = 0.0f;
    float peakyear = 0.0f;
    float peakrate = 0.0f;
};
seriesstatistics computestatistics(const std::vector<mypair>& series);

// Fills the statistics, the year grid, the grid offsets and the split titles of every record.
// Returns false (the grid cannot be built) when a first or last year is not finite, does not
// fit a 32-bit integer when truncated, or the grid would not have 1 to maxgridcolumns columns.
inline constexpr std::size_t maxgridcolumns = runhorizon;
bool preparestate(outputstate& state, std::ostream& err);

// The header row of the raw summary and of every report.
void writeheader(checkedfile& file, const yeargrid& grid);
// Record i's statistics cells, its empty leading columns, its values and the line end.
void writerecordcells(checkedfile& file, const outputstate& state, std::size_t i);

bool isspecialname(const std::string& name);
inline constexpr const char* demandname = "demandall";
inline constexpr const char* recyclename = "recycle";

}  // namespace supplysim
