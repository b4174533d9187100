// Stable orders by one key on (key, rank) entries, and the check of a permutation.
#include "models/sortorder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace supplysim {

namespace {

// The bits of a key that is a number, as an unsigned integer that orders as the key does: 0 and -0
// alike, a number below 0 with its bits flipped, one at or above 0 with its sign bit set.
std::uint64_t orderbits(double key)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(key == 0.0 ? 0.0 : key);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// A stable sort by the keys' order bits, eleven bits at a time from the lowest: each pass keeps
// the order of the entries whose digit is the same, so that entries of equal keys keep their order
// throughout. A digit that all keys share needs no pass.
void radixsort(std::vector<sortkey>& keys, std::vector<sortkey>& moved)
{
    constexpr int bits = 11;
    constexpr int digits = (64 + bits - 1) / bits;
    constexpr std::size_t buckets = std::size_t{1} << bits;
    const auto digit = [](std::uint64_t order, int d) { return (order >> (bits * d)) & (buckets - 1); };
    std::vector<std::array<std::size_t, buckets>> counts(digits);
    for (const sortkey& e : keys) {
        const std::uint64_t order = orderbits(e.key);
        for (int d = 0; d < digits; ++d) {
            ++counts[d][digit(order, d)];
        }
    }
    moved.resize(keys.size());
    for (int d = 0; d < digits; ++d) {
        std::array<std::size_t, buckets>& count = counts[d];
        if (std::find(count.begin(), count.end(), keys.size()) != count.end()) {
            continue;
        }
        std::size_t start = 0;
        for (std::size_t& c : count) {
            const std::size_t n = c;
            c = start;
            start += n;
        }
        for (const sortkey& e : keys) {
            moved[count[digit(orderbits(e.key), d)]++] = e;
        }
        keys.swap(moved);
    }
}

}  // namespace

void stablesortkeys(std::vector<sortkey>& keys, std::vector<sortkey>& spare)
{
    const auto before = [](const sortkey& first, const sortkey& second) { return first.key < second.key; };
    const bool numbers = std::none_of(keys.begin(), keys.end(), [](const sortkey& e) { return std::isnan(e.key); });
    // With keys that are not numbers: the same comparisons on the same sequence of keys as a stable
    // sort of the units; with a few keys, a stable sort is as quick.
    if (!numbers || keys.size() < 256) {
        std::stable_sort(keys.begin(), keys.end(), before);
        return;
    }
    // With numbers only, `<` orders the keys strictly and weakly: every stable sort gives the one
    // order by key and then as given, which a list that only rises is in already and one that
    // only falls reaches by its runs of equal keys in reverse.
    if (std::is_sorted(keys.begin(), keys.end(), before)) {
        return;
    }
    if (std::is_sorted(keys.rbegin(), keys.rend(), before)) {
        // Keys that only fall: the runs of equal keys, from the last run to the first, each in
        // its order.
        spare.clear();
        spare.reserve(keys.size());
        for (std::size_t end = keys.size(); end > 0;) {
            std::size_t start = end - 1;
            while (start > 0 && !before(keys[start], keys[start - 1])) {
                --start;
            }
            spare.insert(spare.end(), keys.begin() + static_cast<std::ptrdiff_t>(start),
                         keys.begin() + static_cast<std::ptrdiff_t>(end));
            end = start;
        }
        keys.swap(spare);
        return;
    }
    radixsort(keys, spare);
}

void stablesortkeys(std::vector<sortkey>& keys)
{
    std::vector<sortkey> spare;
    stablesortkeys(keys, spare);
}

void checkpermutation(const std::vector<std::size_t>& order, std::size_t size)
{
    if (order.size() != size) {
        throw std::invalid_argument("an order of " + std::to_string(order.size()) + " positions for a list of " +
                                    std::to_string(size));
    }
    std::vector<bool> seen(size, false);
    for (const std::size_t position : order) {
        if (position >= size || seen[position]) {
            throw std::invalid_argument("an order that does not hold every position once");
        }
        seen[position] = true;
    }
}

}  // namespace supplysim
