// A waiting unit (a well or a mine) about to be reopened whose remaining volume has gone below 0:
// both yearly steps warn with the value and reopen it with nothing left.
#pragma once

#include <iosfwd>

namespace supplysim {

// When `remaining` is below 0: "warning remaining reserves are negative, panic if the following
// is smaller than -1", then `tail`, the value and a line end go to out, and remaining becomes 0.
// The field step's text has nothing before the value, the deposit step's a blank.
void clearnegativeremaining(double& remaining, const char* tail, std::ostream& out);

}  // namespace supplysim
