// The checks of the well side: values for which the well curve, the field step or the resource-set
// step have no defined outcome.
#pragma once

#include "driver/inputtables.h"
#include "driver/problemlist.h"

namespace supplysim {

void checkfieldinputs(const inputtables& tables, problemlist& problems);

}  // namespace supplysim
