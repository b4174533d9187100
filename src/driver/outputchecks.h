// The check of what a run's outputs take before the run has added a year to them: every country's
// report holds a row for each title that does not split into six parts, however short the run,
// and no stop of the run can make those rows fewer.
#pragma once

#include "driver/inputtables.h"
#include "driver/problemlist.h"
#include "runs/modelparams.h"
#include "runs/outputcharge.h"
#include "runs/runlimits.h"

namespace supplysim {

// What the output side will write of a run of the arguments (driver/outputshape.h makes it): the
// driver hands it to the checks, which count with it but know nothing of the outputs themselves.
using outputshaper = outputshape (*)(const runarguments& arguments);

// The outputs of a run of the tables stopped in its first year, as `shapeof` shapes them, fit
// `limits`: their bytes the output limit, their cells' work the work budget.
void checkoutputinputs(const inputtables& tables, outputshaper shapeof, const runlimits& limits,
                       problemlist& problems);

}  // namespace supplysim
