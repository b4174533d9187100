// The output side of a run: one raw file per result series, the raw summary, and the reports by
// country, continent and mineral, all under BASEDIR/Outputs/.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "driver/outputhooks.h"
#include "runs/horizon.h"
#include "runs/records.h"

namespace supplysim {

// Writes every output file of the result list. Failed opens of a raw file, the raw summary,
// Countries.csv and a country file are reported on out as "doh" and the path; the run goes on,
// and every other file is written as it would be had nothing failed: the names and every total
// come from the result list alone. Returns true when every file was written; otherwise every
// file that was not is named on err. Each file is replaced whole (see csvfile, csvout.h): one that fails, or
// an interrupted run, leaves it as it was. First removes from the output folders the temporary
// files of runs that were killed (see temporaryfiles::removestale). Every row of the raw
// summary and of the reports that holds a number that is not finite is named on err after them,
// and makes the result false too; the files are written all the same. `hooks`: a test's.
// The summary and the reports hold at most `horizon` year columns, the run's horizon.
bool writeoutputs(const std::string& basedir, const std::vector<returningdata>& results, std::ostream& out,
                  std::ostream& err, const outputhooks& hooks = {}, int horizon = runhorizon);

}  // namespace supplysim
