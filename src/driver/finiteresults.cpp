/*
 * Finds result series holding values that are not finite and words the messages that name them and
 * the rows holding them. checkedfile passes every write on to its csvfile and, while the file is
 * open, follows the row being written: the text of its first cell, the commas so far and the
 * non-finite numbers with the column of the first. endline records the row in `found` when it held
 * any, then starts the next row.
 */
#include "driver/finiteresults.h"

#include <cmath>
#include <sstream>

namespace supplysim {

std::vector<nonfiniteseries> nonfiniteresults(const std::vector<returningdata>& results)
{
    std::vector<nonfiniteseries> found;
    for (const returningdata& r : results) {
        nonfiniteseries s;
        for (const mypair& point : r.series) {
            if (!std::isfinite(point.value)) {
                // Only the first non-finite point sets firstyear; later ones are just counted.
                if (s.count == 0) {
                    s.firstyear = point.year;
                }
                ++s.count;
            }
        }
        // A series whose values are all finite adds nothing.
        if (s.count > 0) {
            s.title = r.title;
            found.push_back(std::move(s));
        }
    }
    return found;
}

namespace {

// How many of `thing` are not finite and where the first is: "1 value is not finite, in year "
// or "3 values are not finite, the first in year ".
void notfinitecount(std::ostream& text, std::size_t count, const char* thing, const char* where)
{
    text << count << " " << thing;
    if (count == 1) {
        text << " is not finite, in " << where << " ";
    } else {
        text << "s are not finite, the first in " << where << " ";
    }
}

}  // namespace

std::string nonfinitemessage(const nonfiniteseries& series)
{
    std::ostringstream text;
    // Nine digits show every year a float holds exactly (2031, 1950.5).
    text.precision(9);
    text << "supplysim: " << series.title << ": ";
    notfinitecount(text, series.count, "value", "year");
    text << series.firstyear;
    return text.str();
}

std::string nonfiniterowmessage(const nonfiniterow& row)
{
    std::ostringstream text;
    text << "supplysim: " << row.path << ": row " << row.row << " (" << row.firstcell << "): ";
    notfinitecount(text, row.count, "cell", "column");
    text << row.firstcolumn;
    return text.str();
}

void checkedfile::note(std::string_view s)
{
    if (!isopen()) {
        return;
    }
    for (const char c : s) {
        if (c == ',') {
            ++commas_;
        } else if (commas_ == 0) {
            firstcell_.push_back(c);
        }
    }
}

void checkedfile::notenumber(double v)
{
    if (!isopen()) {
        return;
    }
    if (commas_ == 0) {
        appendnumber(firstcell_, v);
    }
    if (!std::isfinite(v)) {
        // The column is the commas written before the number plus 1: a number after two commas is
        // in column 3.
        if (count_ == 0) {
            firstcolumn_ = commas_ + 1;
        }
        ++count_;
    }
}

void checkedfile::endline()
{
    file_.endline();
    // A file that is not open records nothing and keeps its line count.
    if (!isopen()) {
        return;
    }
    if (count_ > 0) {
        found_->push_back({path(), line_, firstcell_, count_, firstcolumn_});
    }
    // Every row starts with no commas, an empty first cell and no count.
    ++line_;
    commas_ = 0;
    firstcell_.clear();
    count_ = 0;
}

}  // namespace supplysim
