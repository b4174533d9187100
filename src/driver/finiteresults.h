// Result series, and rows of the summary and the reports, that hold values which are not finite
// (inf or nan): the run's numbers, or their totals, left the range of their floats, or stopped
// being numbers. The outputs are written from them as they are; the run names each such series
// and row and fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/csvout.h"
#include "driver/numberformat.h"
#include "runs/records.h"

namespace supplysim {

struct nonfiniteseries {
    std::string title;
    std::size_t count = 0;  // values that are not finite
    float firstyear = 0.0f;  // the year of the first of them
};

// Every series of the result list with a value that is not finite, in result order.
std::vector<nonfiniteseries> nonfiniteresults(const std::vector<returningdata>& results);

// "supplysim: TITLE: 3 values are not finite, the first in year 2031" (one value: "1 value is not
// finite, in year 2031"), without a line end.
std::string nonfinitemessage(const nonfiniteseries& series);

// A row of an output file with numbers that are not finite.
struct nonfiniterow {
    std::string path;
    std::size_t row = 0;          // the file's line, from 1 (the header)
    std::string firstcell;        // the text of the row's first cell
    std::size_t count = 0;        // cells that are not finite
    std::size_t firstcolumn = 0;  // the column of the first of them, from 1
};

// "supplysim: PATH: row 3 (Asia): 2 cells are not finite, the first in column 7" (one cell: "1
// cell is not finite, in column 7"), without a line end.
std::string nonfiniterowmessage(const nonfiniterow& row);

// A result file written through a csvfile, with the same calls, that also notes every row in
// which it writes a number that is not finite. The columns are counted by the commas written.
class checkedfile {
public:
    // `found` receives the rows, in the order their lines end, and outlives the file.
    checkedfile(csvfile file, std::vector<nonfiniterow>& found) : file_(std::move(file)), found_(&found) {}

    bool isopen() const { return file_.isopen(); }
    const std::string& path() const { return file_.path(); }

    void text(std::string_view s)
    {
        file_.text(s);
        note(s);
    }
    void cell(std::string_view s)
    {
        file_.cell(s);
        note(s);
        note(",");
    }
    void numbercell(double v)
    {
        file_.numbercell(v);
        notenumber(v);
        note(",");
    }
    void integer(long long v)
    {
        file_.integer(v);
        if (isopen() && commas_ == 0) {
            appendinteger(firstcell_, v);
        }
    }
    void endline();
    void close() { file_.close(); }

private:
    // Follows the text written into the row: its first cell and the commas so far.
    void note(std::string_view s);
    // Counts v when it is not finite.
    void notenumber(double v);

    csvfile file_;
    std::vector<nonfiniterow>* found_;
    std::size_t line_ = 1;
    std::size_t commas_ = 0;
    std::string firstcell_;
    std::size_t count_ = 0;
    std::size_t firstcolumn_ = 0;
};

}  // namespace supplysim
