#include "models/fieldstate.h"

#include <cstddef>
#include <utility>

namespace supplysim {

namespace {

// The number of members of an aggregate T: the most initializers a braced initialization of T
// takes.
struct anymember {
    template <typename T>
    operator T() const;
};

template <typename T, typename... Members>
constexpr std::size_t membercount()
{
    if constexpr (requires { T{Members{}..., anymember{}}; }) {
        return membercount<T, Members..., anymember>();
    } else {
        return sizeof...(Members);
    }
}

constexpr std::size_t listedmembers()
{
    std::size_t n = 0;
#define SUPPLYSIM_COUNTMEMBER(member, first) ++n;
    SUPPLYSIM_FIELDMEMBERS(SUPPLYSIM_COUNTMEMBER)
#undef SUPPLYSIM_COUNTMEMBER
    return n;
}

// A member added to either state must be listed in SUPPLYSIM_FIELDMEMBERS when the set keeps it
// per field, or counted here when it is not: `wellpainful`'s capprofile, thisyear, caprejections
// and workunits; the set's own per-field lists fieldstart, fieldurr, maximwells, wellratefactor
// and wellratefactorold; and its set values prodhistory, capprofile, setalive, thisyear,
// fieldsprev, fieldstarget, setcumprod, fieldscontinuous, allfields, caprejections and workunits.
static_assert(membercount<wellpainful>() == listedmembers() + 4,
              "a wellpainful member the set keeps per field is missing from SUPPLYSIM_FIELDMEMBERS");
static_assert(membercount<wellpainfulfields>() == listedmembers() + 5 + 11,
              "a wellpainfulfields per-field list is missing from SUPPLYSIM_FIELDMEMBERS");

}  // namespace

wellpainful takefield(wellpainfulfields& state, std::size_t k)
{
    wellpainful field = takefieldmembers<wellpainful>(state, k, [](auto each) { forfieldmembers(each); });
    field.capprofile = std::move(state.capprofile);
    return field;
}

void putfield(wellpainfulfields& state, std::size_t k, wellpainful&& field)
{
    putfieldmembers(state, k, std::move(field), [](auto each) { forfieldmembers(each); });
}

void growfieldlists(wellpainfulfields& state, std::size_t count)
{
    growfieldmembers(state, count, [](auto each) { forfieldmembers(each); });
}

wellpainful newfieldstate(int fieldstart)
{
    wellpainful field = firstfieldmembers<wellpainful>(fieldstart, [](auto each) { forfieldmembers(each); });
    field.thisyear = 0.0;
    return field;
}

wellpainfulfields startfieldsstate()
{
    wellpainfulfields state;
    state.setalive = true;
    state.thisyear = 0.0;
    state.fieldsprev = 0.0;
    state.fieldstarget = 1.0;
    state.setcumprod = 0.0;
    state.fieldscontinuous = 0.0;  // assigned by the first step before it is read
    state.allfields = false;
    return state;
}

}  // namespace supplysim
