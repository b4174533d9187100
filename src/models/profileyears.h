// A yearly step's profile, its booked production a year, grows with zeros as far as the life of a
// unit it books reaches: the part of that growth both steps share. Each step decides how far from
// a unit's life (a calendar year held in a double) and what it keeps as its last year.
#pragma once

#include <vector>

#include "models/workunits.h"

namespace supplysim {

// A 0 appended to `profile` for every calendar year after `after` through `through` (none when
// through is not after it), one unit of `work` each.
inline void appendzeroyears(std::vector<double>& profile, long long after, long long through, long long& work)
{
    for (long long y = after + 1; y <= through; ++y) {
        work += workof(workkind::step, 1);
        profile.push_back(0.0);
    }
}

}  // namespace supplysim
