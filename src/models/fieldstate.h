// A field's state and its place in the set's state: the members a set keeps per field, listed
// once; moving a field's elements out of the set's lists into a `wellpainful` and back; growing
// the lists for new fields; and the states a field and a set start from.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "models/fieldset.h"
#include "models/fieldstep.h"

namespace supplysim {

// The members a set keeps per field, each once: X(member, first) for a `wellpainful` member and
// the `wellpainfulfields` list of the same name, which holds that member's value of every field,
// with `first` the field's value on its first step (an expression that may read `fieldstart`, the
// calendar year of its birth). Every field's element is taken out for its step, put back after it,
// and given to a new field from this list; a member added here is carried by all of them.
#define SUPPLYSIM_FIELDMEMBERS(X)   \
    X(peakaccepted, 0.0)            \
    X(peaktrial, 0.0)               \
    X(profile, {0.0})               \
    X(lastyear, fieldstart)         \
    X(prevonline, {})               \
    X(online, {})                   \
    X(waiting, {})                  \
    X(wellstarget, 1.0)             \
    X(wellsprev, 0.0)               \
    X(cumprod, 0.0)                 \
    X(indisruption, false)          \
    X(indisruptionprev, false)      \
    X(disruptionindex, 0.0)         \
    X(disruptionflag, true)         \
    X(targetatdisruption, 1.0)      \
    X(shutnet, 0.0)                 \
    X(shutnetprev, 0.0)             \
    X(active, true)                 \
    X(shuttotal, 0.0)               \
    X(cumprodprev, 0.0)             \
    X(wellscontinuous, 1.0)         \
    X(generated, 0)                 \
    X(generatedprev, 0)             \
    X(generatedurr, 0.0)            \
    X(finalpush, false)             \
    X(capwitness, 0)

// Calls each(setlist, fieldmember, first) for every member of SUPPLYSIM_FIELDMEMBERS, in its
// order: the member pointers of the `wellpainfulfields` list and of the `wellpainful` member, and
// first(fieldstart), the field's value on its first step.
template <typename Each>
void forfieldmembers(Each&& each)
{
#define SUPPLYSIM_FIELDMEMBER(member, first)                                                             \
    each(&wellpainfulfields::member, &wellpainful::member,                                               \
         []([[maybe_unused]] int fieldstart) -> decltype(wellpainful::member) { return first; });
    SUPPLYSIM_FIELDMEMBERS(SUPPLYSIM_FIELDMEMBER)
#undef SUPPLYSIM_FIELDMEMBER
}

// The four moves of a field's elements, over any list of members given as `members(each)` (as
// forfieldmembers is): the set's type may be a `wellpainfulfields` or a record built on it, the
// field's a `wellpainful` or one built on it.

// Field k's elements moved out of the set's lists (each list keeps an element of no value).
template <typename Field, typename Set, typename Members>
Field takefieldmembers(Set& state, std::size_t k, Members members)
{
    Field field;
    members([&](auto list, auto member, auto) { field.*member = std::move((state.*list).at(k)); });
    return field;
}

// A field's members moved into field k's elements.
template <typename Set, typename Field, typename Members>
void putfieldmembers(Set& state, std::size_t k, Field&& field, Members members)
{
    members([&](auto list, auto member, auto) { (state.*list).at(k) = std::move(field.*member); });
}

// Every list given `count` elements.
template <typename Set, typename Members>
void growfieldmembers(Set& state, std::size_t count, Members members)
{
    members([&](auto list, auto, auto) { (state.*list).resize(count); });
}

// A field's members as they are on its first step.
template <typename Field, typename Members>
Field firstfieldmembers(int fieldstart, Members members)
{
    Field field;
    members([&](auto, auto member, auto first) { field.*member = first(fieldstart); });
    return field;
}

// Field k's elements, moved out of the set's lists into a field state, with the set's capprofile,
// which the field's step carries on.
wellpainful takefield(wellpainfulfields& state, std::size_t k);
// A field state into field k's elements (the set's capprofile is handed on by the caller).
void putfield(wellpainfulfields& state, std::size_t k, wellpainful&& field);
// Gives every per-field list that a field step returns `count` elements.
void growfieldlists(wellpainfulfields& state, std::size_t count);

// The state of a field on its first step: one well to reach, nothing booked, not in a disruption
// unless the caller marks it so.
wellpainful newfieldstate(int fieldstart);

// The state a resource set starts from before its first step: every list empty, `setalive` set,
// `allfields` clear, `fieldsprev` 0, `fieldstarget` 1, `setcumprod` 0.
wellpainfulfields startfieldsstate();

}  // namespace supplysim
