// The checks of the tables themselves, made before any other: a table refused or too short, numbers
// that are not finite or do not fit, title cells that cannot name a file, start years too far
// apart.
#pragma once

#include "driver/inputtables.h"
#include "driver/problemlist.h"

namespace supplysim {

// The start years of all records may span at most this many years.
inline constexpr double longeststartyearspan = 10000.0;

void checktableinputs(const inputtables& tables, problemlist& problems);

}  // namespace supplysim
