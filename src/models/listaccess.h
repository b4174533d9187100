// Checked access to the yearly lists of the well model: an index the list does not reach reads
// as 0 and takes no write, and doubles become integers only when they fit.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "models/wholenumbers.h"

namespace supplysim {

template <typename T>
bool inlist(const std::vector<T>& list, long long index)
{
    return index >= 0 && static_cast<unsigned long long>(index) < list.size();
}

inline double readat(const std::vector<double>& list, long long index)
{
    return inlist(list, index) ? list[static_cast<std::size_t>(index)] : 0.0;
}

inline void addat(std::vector<double>& list, long long index, double amount)
{
    if (inlist(list, index)) {
        list[static_cast<std::size_t>(index)] += amount;
    }
}

// Truncation toward zero to a list index; NaN and values out of range give -1 (no element).
inline long long truncatedindex(double v)
{
    if (!(v > -1.0 && v < 9.0e15)) {
        return -1;
    }
    return static_cast<long long>(v);
}

}  // namespace supplysim
