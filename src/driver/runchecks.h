// The checks of the whole run: a run needs a record, and recycling a lag that is not negative.
#pragma once

#include "driver/inputtables.h"
#include "driver/problemlist.h"

namespace supplysim {

void checkruninputs(const inputtables& tables, problemlist& problems);

}  // namespace supplysim
