// A scheduled change (a record's change records, the run's growth-rate changes) takes effect in
// one pass at most: only the first element of its list is ever read, and it applies in the pass
// whose current year equals its year exactly (a double comparison, so a fractional year or one
// outside the run never applies). The list is left as it is.
#pragma once

#include <vector>

namespace supplysim {

// The first element of `changes` when its year is `currentyear`, else none.
template <typename Change>
const Change* changeinyear(const std::vector<Change>& changes, double currentyear)
{
    if (!changes.empty() && changes.front().year == currentyear) {
        return &changes.front();
    }
    return nullptr;
}

// Whether the first element of `changes` is still ahead of `currentyear`.
template <typename Change>
bool changeahead(const std::vector<Change>& changes, double currentyear)
{
    return !changes.empty() && changes.front().year > currentyear;
}

}  // namespace supplysim
