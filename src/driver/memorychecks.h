// The checks of memory: how many wells, fields and mines one record may ask for, and how much memory
// they may take together in the whole run.
#pragma once

#include "driver/inputtables.h"
#include "driver/problemlist.h"

namespace supplysim {

// The most one record may ask for.
inline constexpr double maxwellsperset = 10000000.0;
inline constexpr double maxfieldsperset = 100000.0;
inline constexpr double maxminesperdeposit = 1000000.0;

// What the run's wells, fields and mines may take at most (bytesperwell, bytesperfield,
// bytesperfieldyear, fieldspanwellcurves, bytespermine) and the longest well curve
// (longestwellcurve) are the run's own: runs/runlimits.h. Their total is held to the run's
// `memorylimit` in bytes (runlimits::memorylimit).
void checkmemoryinputs(const inputtables& tables, long long memorylimit, problemlist& problems);

}  // namespace supplysim
