// Input the model has no defined outcome for is refused before the run starts. Every check runs
// on the tables as read; each problem found is one line on standard error, in the order of the
// files as they are read (Interaction, Mine, Field), then of line and column.
//
// The groups of checks, each in its own file, run in this order: the tables themselves
// (tablechecks.h), the well side (fieldchecks.h), the mine side (minechecks.h), the whole run
// (runchecks.h), the memory the records can need (memorychecks.h), the run's horizon
// (horizonchecks.h) and the outputs of its first year (outputchecks.h). How they keep to one
// problem a value: problemlist.h.
#pragma once

#include <vector>

#include "driver/inputtables.h"
#include "driver/outputchecks.h"
#include "driver/problemlist.h"
#include "runs/runlimits.h"

namespace supplysim {

// Every check, in a fixed order, for a run held within `limits` (its horizon, its work budget and
// its output limit) whose outputs `shapeof` shapes (the driver hands in outputshapeof,
// driver/outputshape.h); the problems as sortproblems leaves them.
std::vector<inputproblem> validateinputs(const inputtables& tables, outputshaper shapeof, const runlimits& limits);

}  // namespace supplysim
