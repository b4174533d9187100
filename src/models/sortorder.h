// The order a stable sort by one key leaves a list of units in, found on small (key, rank) entries
// instead of on the units themselves, and the list rearranged into such an order in place. The
// choosing of the units to shut and of the mines to upgrade sorts lists of up to millions of
// units every year: the units are then moved once, into their place, and no copy of the whole
// list is made.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace supplysim {

// One unit of a list to sort: its key and its rank in the list.
struct sortkey {
    double key = 0.0;      // what the list is sorted by
    std::size_t rank = 0;  // the unit's position in the list as it was given
};

// Puts `keys` in the order std::stable_sort with `first.key < second.key` leaves them in:
// ascending keys, equal keys (0 and -0 among them) in their order as given. Keys that are not
// numbers make that comparison no ordering; the entries then go through std::stable_sort itself,
// which gives them the order it gave the units. `spare` is the sort's second list (its contents
// are not read; a caller that keeps it has its room found once).
void stablesortkeys(std::vector<sortkey>& keys, std::vector<sortkey>& spare);
void stablesortkeys(std::vector<sortkey>& keys);

// `keys` becomes the entries {keyof(i), i} of the n units of a list, in their stable order by key.
template <typename Keyof>
void stableorder(std::vector<sortkey>& keys, std::vector<sortkey>& spare, std::size_t n, Keyof keyof)
{
    keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = {keyof(i), i};
    }
    stablesortkeys(keys, spare);
}
template <typename Keyof>
std::vector<sortkey> stableorder(std::size_t n, Keyof keyof)
{
    std::vector<sortkey> keys;
    std::vector<sortkey> spare;
    stableorder(keys, spare, n, keyof);
    return keys;
}

// Rearranges `list` in place so that unit j becomes the unit that stood at position order[j];
// `order` holds every position of the list once (checked: anything else throws
// std::invalid_argument and leaves the list as it was) and is used up.
void checkpermutation(const std::vector<std::size_t>& order, std::size_t size);
template <typename Unit>
void arrangeinorder(std::vector<Unit>& list, std::vector<std::size_t>& order)
{
    checkpermutation(order, list.size());
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;  // in its place, or placed by an earlier cycle
        }
        // One cycle of the permutation: each place takes the unit it wants, the first place's
        // unit held aside until the cycle comes back to it.
        Unit held = std::move(list[start]);
        std::size_t place = start;
        for (;;) {
            const std::size_t from = order[place];
            order[place] = place;
            if (from == start) {
                list[place] = std::move(held);
                break;
            }
            list[place] = std::move(list[from]);
            place = from;
        }
    }
}

// The units of `list` at positions order[0 .. first) and at order[first ..), each part in the order
// given, as two lists; `order` holds every position once and is used up. The larger part keeps the
// list's storage, the smaller one is moved into a list of its own.
template <typename Unit>
std::pair<std::vector<Unit>, std::vector<Unit>> splitinorder(std::vector<Unit> list, std::vector<std::size_t>& order,
                                                             std::size_t first)
{
    const std::size_t n = order.size();
    first = first < n ? first : n;
    const bool headlarger = first >= n - first;
    if (!headlarger) {
        // The tail first, so that the head, the smaller part, ends up at the back.
        std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first), order.end());
    }
    arrangeinorder(list, order);
    const std::size_t keep = headlarger ? first : n - first;
    std::vector<Unit> back(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(keep)),
                           std::make_move_iterator(list.end()));
    list.resize(keep);
    if (headlarger) {
        return {std::move(list), std::move(back)};
    }
    return {std::move(back), std::move(list)};
}

}  // namespace supplysim
