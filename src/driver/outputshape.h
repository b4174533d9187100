// What the output side will write of a run's results, as the run charges it (runs/outputcharge.h):
// counted from the titles of the series the run will return, before the run.
#pragma once

#include "runs/modelparams.h"
#include "runs/outputcharge.h"

namespace supplysim {

// The shape of the outputs of a run of `arguments`: the raw file and the summary and country rows
// of every result series (the records' in input order, field sets first, then the demand and
// recycling series), the rows of every country, continent, mineral and mineral type that span the
// year grid, the rows that mark a title that does not split into six parts in every country's
// report, the files and the memory the reports hold while they write. Every cell is counted as
// wide as it can be.
outputshape outputshapeof(const runarguments& arguments);

}  // namespace supplysim
