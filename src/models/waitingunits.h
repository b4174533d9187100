// What the yearly steps of a field (its wells) and of a deposit (its mines) do alike with their
// waiting units once some of them were tried for reopening.
#pragma once

#include <cstddef>
#include <vector>

namespace supplysim {

// After the last `tries` units of `waiting` were tried, the last first: the units not tried stay
// at the front, in order, and those the cap test rejected follow them, unchanged, in their old
// order (`rejectedat` holds their positions in the order tried). The list keeps its storage; only
// the rejected units are copied.
template <typename Unit>
void requeuerejected(std::vector<Unit>& waiting, std::size_t tries, const std::vector<std::size_t>& rejectedat)
{
    std::vector<Unit> rejected;
    rejected.reserve(rejectedat.size());
    for (auto it = rejectedat.rbegin(); it != rejectedat.rend(); ++it) {
        rejected.push_back(waiting.at(*it));
    }
    waiting.resize(tries < waiting.size() ? waiting.size() - tries : 0);
    waiting.insert(waiting.end(), rejected.begin(), rejected.end());
}

}  // namespace supplysim
