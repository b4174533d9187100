// What the outputs of a run will take, charged as the run goes: the cells the output side will
// write (to the work budget), the bytes it will write (to the output limit) and the yearly sums it
// will hold while it writes (to the memory limit). They grow with the year columns and with each
// record's series, both known after every pass, so a run whose outputs would pass a limit stops in
// that year as at the horizon, and its outputs are written for the years it kept.
//
// The run knows the series and the years; what the output side makes of them (its rows, their
// labels, the widest cell) it is told in an `outputshape`, which the driver's output side makes
// from the records' titles before the run (driver/outputshape.h).
#pragma once

#include <cstddef>
#include <vector>

#include "runs/records.h"

namespace supplysim {

// The rows that hold one record's values, besides its raw file.
struct recordoutput {
    long long valuerows = 1;   // rows that hold its values: the raw summary's, and its country report's
    long long labelbytes = 0;  // the bytes of one such row besides its year columns: labels, URR, peak, line end
};

// What the output side writes, as the run's charges need it.
struct outputshape {
    // Rows with one cell for every year column (headers, the totals of every country, continent,
    // mineral and mineral type, the world rows), and their bytes besides their year columns
    // (labels, URR and peak cells, line ends), all rows together.
    long long gridrows = 0;
    long long gridlabelbytes = 0;
    // The rows of yearly sums the output side holds at once while it writes.
    long long sumrows = 0;
    // What does not grow with the years: cells and bytes (the rows that mark a title that does not
    // split into six parts in every country's report), files opened and the memory of its own
    // records (titles split, statistics).
    long long markrows = 0;  // the rows that mark a title that does not split, all country reports together
    long long fixedcells = 0;
    long long fixedbytes = 0;
    long long files = 0;
    long long fixedmemory = 0;
    // The widest cells: a value cell with its comma, a header's year cell with its comma, a raw
    // file's line.
    long long valuecellbytes = 0;
    long long yearcellbytes = 0;
    long long rawlinebytes = 0;
    // One element per result series, in the order of the result list (records first, then the
    // demand and recycling series).
    std::vector<recordoutput> records;

    // The rows of result series `index`; a series the shape does not know has no rows of its own.
    recordoutput recordat(std::size_t index) const
    {
        return index < records.size() ? records[index] : recordoutput{0, 0};
    }
};

// The year columns a series covers: from its first to its last (both included), with `points`
// values; no points for a series that has none yet.
struct seriesextent {
    long long firstcolumn = 0;
    long long lastcolumn = -1;
    long long points = 0;
};

// The work of writing, in the units of the run's work budget (models/workunits.h), as measured: a
// cell written (formatted and copied out) and a file made, renamed into place and closed.
inline constexpr long long outputcellunits = 3;
inline constexpr long long outputfileunits = 53000;

// The columns a result series covers as it stands: from the column of its first point's year to
// that of its last.
seriesextent seriesextentof(const std::vector<mypair>& series);

// The cells of a row besides its year columns: six labels, the URR and peak cells, the line end.
inline constexpr long long rowcells = 10;

// What writing some part of the outputs costs: its cells (each cell followed by a comma or a line
// end), its files, its bytes and the memory its sums take while they are written.
struct outputcost {
    long long cells = 0;
    long long files = 0;
    long long bytes = 0;
    long long memory = 0;
};

// A series' rows: its values in each value row, after the empty cells of the columns before its
// first (from `gridfirst`, the grid's first column), and one raw file line a value.
outputcost recordcost(const recordoutput& rows, const seriesextent& extent, long long gridfirst,
                      const outputshape& shape);

// The rows that span the grid, the sums held and what does not grow with the years, over a grid
// of `columns` year columns.
outputcost gridcost(const outputshape& shape, long long columns);

// The units of work of writing `cost.cells` cells into `cost.files` files.
long long outputunits(const outputcost& cost);

// The outputs' part of the run's meter: every record's rows as last charged, and how far the
// series reach.
struct outputmeter {
    const outputshape* shape = nullptr;  // what the output side writes; none: nothing is charged
    double firstyear = 0.0;              // the run's first year
    long long firstcolumn = 0;           // the grid's first column (the run's span's)
    long long lastcolumn = 0;            // the last column any series may reach (the span's, or the stop's)
    long long reached = 0;               // the last column a record's series reaches so far
    outputcost records;                  // every record's rows, as last charged

    // Charges a record's rows as they now stand, with `extent`, in place of what they were last
    // charged (`charged`, which becomes the new charge).
    void chargerecord(const recordoutput& rows, const seriesextent& extent, outputcost& charged);
    // The grid's columns once the series reach `column` too.
    long long columnsreaching(long long column) const;
};

// Every count here stays far inside a 64-bit integer: at most 100,000 year columns, a few million
// rows and records, a few hundred bytes a cell.
outputcost& operator+=(outputcost& a, const outputcost& b);
outputcost& operator-=(outputcost& a, const outputcost& b);

}  // namespace supplysim
