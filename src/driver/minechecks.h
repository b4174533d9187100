// The checks of the mine side: values for which the deposit step or its set-up have no defined
// outcome.
#pragma once

#include "driver/inputtables.h"
#include "driver/problemlist.h"

namespace supplysim {

// The longest life of a mine, in years (lifeearly and lifelate).
inline constexpr double longestminelife = 10000.0;

void checkmineinputs(const inputtables& tables, problemlist& problems);

}  // namespace supplysim
