// The integrated yearly run: every field set and deposit stepped once per year against demand,
// with shortage feedback on demand and on the growth of production, and with recycling.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "runs/horizon.h"
#include "runs/modelparams.h"
#include "runs/productionmodels.h"
#include "runs/recordphase.h"
#include "runs/records.h"
#include "runs/runlimits.h"

namespace supplysim {

// Runs the model and returns, in this order, one series per field set, one per deposit (both in
// input order), the demand series and the recycling series. The progress line of every pass and
// every message go to `out`.
//
// With no records at all the run makes its one pass with 0 as its first year.
//
// A record that runs for `idlelimit` (1000) passes in a row without producing anything, with no
// change record of its own still ahead, is stopped so that the run ends. The run also stays
// within the `limits`: within `horizon` year columns (from the earliest first year of any
// series), a record still pending or running when only one pass is left is stopped, and that pass
// ends the run; a deposit's series is cut at the last column. A pass after which the run's memory
// charge passes `memorylimit`, its work `workbudget` (runs/runlimits.h), or the bytes its outputs
// would take `outputlimit` (charged from `arguments.outputs`, runs/outputcharge.h), stops every
// record still pending or running in the same way, the next pass ends the run, and no series goes
// past that pass's demand year. Such records, and a deposit whose booked production is cut, are
// appended to `stopped` with the reason, field sets first, in input order. The run's meter as it
// ended goes to `metered` when given.
std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out,
                                         std::vector<stoppedrecord>& stopped,
                                         const productionmodels& models = productionmodels{},
                                         const runlimits& limits = runlimits{}, runmeter* metered = nullptr);
std::vector<returningdata> completemodel(runarguments arguments, std::ostream& out);

// The titles of the series the run returns after the records' own, in their order: the demand
// series of the kinds its demand type uses, then the recycling series when recycling is on.
std::vector<std::string> runseriestitles(const runarguments& arguments);

}  // namespace supplysim
