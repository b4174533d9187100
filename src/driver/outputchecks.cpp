#include "driver/outputchecks.h"

#include <string>

#include "driver/arguments.h"
#include "driver/cells.h"
#include "driver/columns.h"

namespace supplysim {

namespace {

// What the outputs of a run stopped in its first year take: every row as wide as the two year
// columns of that year and its demand year, every record's series of two values.
outputcost firstyearoutputs(const outputshape& shape)
{
    const seriesextent twoyears{0, 1, 2};
    outputcost cost = gridcost(shape, 2);
    for (const recordoutput& rows : shape.records) {
        cost += recordcost(rows, twoyears, 0, shape);
    }
    return cost;
}

// The first record whose title does not split into six parts, as its table's file, its row and
// its first title cell that holds a "+"; none when every title splits.
struct oddrecord {
    const std::string* file = nullptr;
    const inputrow* row = nullptr;
    std::size_t column = 0;
};

void findodd(oddrecord& odd, const std::string& file, const std::vector<inputrow>& rows)
{
    for (std::size_t i = 0; i < rows.size() && odd.file == nullptr; ++i) {
        if (const std::size_t c = splittingtitlecell(rows[i].cells); c != 0) {
            odd = {&file, &rows[i], c};
        }
    }
}

}  // namespace

void checkoutputinputs(const inputtables& tables, outputshaper shapeof, const runlimits& limits,
                       problemlist& problems)
{
    const outputshape shape = shapeof(buildrunarguments(tables));
    const outputcost cost = firstyearoutputs(shape);
    if (cost.bytes <= limits.outputlimit && outputunits(cost) <= limits.workbudget) {
        return;
    }
    std::string reason = "the outputs of the run's first year alone would take " + std::to_string(cost.bytes) +
                         " bytes and " + std::to_string(outputunits(cost)) + " units of work";
    oddrecord odd;
    findodd(odd, tables.minepath, tables.depositrows);
    findodd(odd, tables.fieldpath, tables.fieldsetrows);
    if (odd.file != nullptr) {
        reason += ", most of it the " + std::to_string(shape.markrows) +
                  " rows that mark, in every country's report, each title a \"+\" in a cell like this one splits " +
                  "into more than six parts";
    }
    reason += "; the outputs may take at most " + std::to_string(limits.outputlimit) + " bytes and the run " +
              std::to_string(limits.workbudget) + " units of work";
    if (odd.file != nullptr) {
        problems.push_back(cellproblem(*odd.file, *odd.row, odd.column, reason));
    } else {
        problems.push_back(inputproblem{tables.deposits.empty() ? tables.fieldpath : tables.minepath, 0, 0, false, "",
                                        reason});
    }
}

}  // namespace supplysim
