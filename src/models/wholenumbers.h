// Whole numbers held in doubles: conversions of doubles that may be out of range (or not numbers)
// to integers, counts and list indices; access to list entries at such indices, where an index the
// list does not reach reads as 0 and takes no write; loops over whole values; and equality of
// doubles to the bit. An index or a count is the double truncated toward zero.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace supplysim {

// Truncation toward zero as a 32-bit integer; NaN gives 0 and values beyond the range are held
// at its limits.
inline std::int32_t truncatedint(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(v);
}

// trunc(v) as a count of list entries, when it is from 0 up to below 9e15, a count no list
// reaches; false for NaN and values outside.
inline bool wholecount(double v, std::size_t& count)
{
    const double t = std::trunc(v);
    if (!(t >= 0) || !(t < 9.0e15)) {
        return false;
    }
    count = static_cast<std::size_t>(t);
    return true;
}

// The index trunc(v) when it lies within a list of `size` entries.
inline bool wholeindex(double v, std::size_t size, std::size_t& index)
{
    const double t = std::trunc(v);
    if (!(t >= 0) || !(t < static_cast<double>(size))) {
        return false;
    }
    index = static_cast<std::size_t>(t);
    return true;
}

// The entry at index trunc(v); an index outside the list reads as 0.
inline double entryor0(const std::vector<double>& list, double v)
{
    std::size_t i = 0;
    return wholeindex(v, list.size(), i) ? list[i] : 0.0;
}

// The entry at index trunc(v), or nullptr outside the list.
inline double* entryat(std::vector<double>& list, double v)
{
    std::size_t i = 0;
    return wholeindex(v, list.size(), i) ? &list[i] : nullptr;
}

// 2^53: below it in magnitude every whole number is a double, and k + 1 of a whole k is exact.
inline constexpr double exactwholelimit = 9007199254740992.0;

// Calls f(k) for k = from, from + 1, ... while k <= to; nothing unless both bounds are finite
// and small enough for k + 1 to be exact.
template <typename F>
void forwhole(double from, double to, F f)
{
    if (!(std::fabs(from) < exactwholelimit) || !(std::fabs(to) < exactwholelimit)) {
        return;
    }
    for (double k = from; k <= to; k += 1) {
        f(k);
    }
}

// True when a and b are the same double to the bit: a pure function of them gives the same value.
inline bool samebits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace supplysim
