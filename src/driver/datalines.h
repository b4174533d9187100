// The data lines of the Mine and Field tables: which lines are accepted, and the one parser that
// makes a record of an accepted line. Both tables have the same layout (six title cells, eleven
// required numbers, then an optional cap limit, change record and disruption triples); they differ
// only in the members that columns 8 to 16 fill and in the member a change record changes.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/cells.h"
#include "driver/columns.h"
#include "driver/inputtables.h"
#include "runs/records.h"

namespace supplysim {

// Walks the data lines of a Mine or Field table: the header skipped, empty lines skipped, a line
// accepted when its first 17 cells are all non-empty (checkstringvec). An accepted line goes to
// `accept` with its physical line number; for a line that is not, `rejected` (what the table
// prints for it, perhaps nothing) goes to out and the line with why it was skipped to err.
void walkdatalines(const std::string& path, const std::vector<std::string>& lines, std::ostream& out,
                   std::ostream& err, const std::function<void(inputrow)>& accept, std::string_view rejected);

// Why a data line is not accepted: too few cells, or empty ones among cells 1 to 17.
std::string rejection(const std::vector<std::string>& cells);

// Where a table puts its own values: the member each of the columns between the start year and
// totalurr fills, the member of the change record that its second cell sets, and the record's
// member that stands in for that cell when it is not given.
template <typename Record, typename Change>
struct recordlayout {
    std::array<std::pair<std::size_t, double Record::*>, column::totalurr - column::startyear - 1> members;
    double Change::*changevalue;
    double Record::*ownchangevalue;
};

// The record of an accepted line: type "unused", the title of cells 1 to 6, the start year, the
// table's own members, totalurr; the cap limit (capfactor 1 and the limit when cell 18 is given,
// else capfactor 0 and limit 1); a change record when one is taken (its value, or the record's
// own, and its cap as the record's); the disruption triples taken, each with startfactor 1.
// Every other member keeps its default (0, empty).
template <typename Record, typename Change>
Record parserecord(const std::vector<std::string>& cells, const recordlayout<Record, Change>& layout)
{
    Record record;
    record.type = "unused";
    record.title = titleofcells(cells);
    record.startyear = cellnumber(cells, column::startyear);
    for (const auto& [c, member] : layout.members) {
        record.*member = cellnumber(cells, c);
    }
    record.totalurr = cellnumber(cells, column::totalurr);
    const bool capped = cellgiven(cells, column::caplimit);
    record.capfactor = capped ? 1.0 : 0.0;
    record.caplimit = capped ? cellnumber(cells, column::caplimit) : 1.0;
    if (changerecordtaken(cells)) {
        Change change;
        change.year = cellnumber(cells, column::changeyear);
        change.*layout.changevalue = cellgiven(cells, column::changevalue) ? cellnumber(cells, column::changevalue)
                                                                           : record.*layout.ownchangevalue;
        const bool changecapped = cellgiven(cells, column::changecaplimit);
        change.caplimit = changecapped ? cellnumber(cells, column::changecaplimit) : 1.0;
        change.capfactor = changecapped ? 1.0 : 0.0;
        record.prefchanges.push_back(change);
    }
    for (const std::size_t first : takendisruptions(cells)) {
        disr d;
        d.startyear = cellnumber(cells, first);
        d.endyear = cellnumber(cells, first + 1);
        d.startfactor = 1.0;
        d.endfactor = cellnumber(cells, first + 2);
        record.disruptions.push_back(d);
    }
    return record;
}

// The layouts of the two tables (columns.h): the Mine table's peak and life curves, steepness,
// reserve growth, ramp and upgrades, its change record changing growthcoef; the Field table's well
// curve, wells and fields, its change record changing drilledfrac.
extern const recordlayout<reservdata, chpref> minelayout;
extern const recordlayout<reservwelldata, chprefwell> fieldlayout;

}  // namespace supplysim
