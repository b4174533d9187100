// The integrated yearly run: every field set and deposit stepped once per year against demand,
// with shortage feedback on demand and on the growth of production, and with recycling.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "runs/modelparams.h"
#include "runs/records.h"
#include "runs/recordsteps.h"

namespace supplysim {

// Runs the model and returns, in this order, one series per field set, one per deposit (both in
// input order), the demand series and the recycling series. The progress line of every pass and
// every message go to `out`.
//
// With no records at all the run makes its one pass with 0 as its first year.
//
// A record that runs for `idlelimit` (1000) passes in a row without producing anything, with no
// change record of its own still ahead, is stopped so that the run ends; the titles of such
// records are appended to `idlestopped`, field sets first, in input order.
std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out,
                                         std::vector<std::string>& idlestopped,
                                         const productionmodels& models = productionmodels{});
std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out);

}  // namespace supplysim
