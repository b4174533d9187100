// The checks of the horizon: what is sure to take the run past its horizon of `horizon` year
// columns or out of the years that 32-bit floats hold whole.
#pragma once

#include "driver/inputtables.h"
#include "driver/problemlist.h"

namespace supplysim {

void checkhorizoninputs(const inputtables& tables, int horizon, problemlist& problems);

}  // namespace supplysim
