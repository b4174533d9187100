#include "runs/outputcharge.h"

#include <algorithm>

#include "runs/horizon.h"

namespace supplysim {

seriesextent seriesextentof(const std::vector<mypair>& series)
{
    seriesextent extent;
    if (!series.empty()) {
        extent.firstcolumn = yearcolumn(series.front().year);
        extent.lastcolumn = yearcolumn(series.back().year);
        extent.points = static_cast<long long>(series.size());
    }
    return extent;
}

outputcost recordcost(const recordoutput& rows, const seriesextent& extent, long long gridfirst,
                      const outputshape& shape)
{
    const long long points = std::max(extent.points, 0LL);
    const long long before = points > 0 ? std::max(extent.firstcolumn - gridfirst, 0LL) : 0;
    outputcost cost;
    // A value row: its label, URR and peak cells and its line end, an empty cell a column before
    // its first, a cell a value; the raw file: a line a value, of two cells.
    cost.cells = rows.valuerows * (rowcells + before + points) + 2 * points;
    cost.bytes = rows.valuerows * (rows.labelbytes + before + points * shape.valuecellbytes) + points * shape.rawlinebytes;
    return cost;
}

outputcost gridcost(const outputshape& shape, long long columns)
{
    const long long n = std::max(columns, 1LL);
    outputcost cost;
    cost.cells = shape.gridrows * (rowcells + n) + shape.fixedcells;
    cost.files = shape.files;
    // A header's year cells are narrower than a value's; every grid row is charged the wider.
    const long long cellbytes = std::max(shape.valuecellbytes, shape.yearcellbytes);
    cost.bytes = shape.gridrows * n * cellbytes + shape.gridlabelbytes + shape.fixedbytes;
    cost.memory = shape.sumrows * n * static_cast<long long>(sizeof(float)) + shape.fixedmemory;
    return cost;
}

void outputmeter::chargerecord(const recordoutput& rows, const seriesextent& extent, outputcost& charged)
{
    if (shape == nullptr) {
        return;
    }
    const outputcost now = recordcost(rows, extent, firstcolumn, *shape);
    records -= charged;
    records += now;
    charged = now;
    if (extent.points > 0) {
        reached = std::max(reached, std::min(extent.lastcolumn, lastcolumn));
    }
}

long long outputmeter::columnsreaching(long long column) const
{
    return std::min(std::max(reached, column), lastcolumn) - firstcolumn + 1;
}

long long outputunits(const outputcost& cost)
{
    return cost.cells * outputcellunits + cost.files * outputfileunits;
}

outputcost& operator+=(outputcost& a, const outputcost& b)
{
    a.cells += b.cells;
    a.files += b.files;
    a.bytes += b.bytes;
    a.memory += b.memory;
    return a;
}

outputcost& operator-=(outputcost& a, const outputcost& b)
{
    a.cells -= b.cells;
    a.files -= b.files;
    a.bytes -= b.bytes;
    a.memory -= b.memory;
    return a;
}

}  // namespace supplysim
