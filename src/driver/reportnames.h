// The names the reports walk (countries, continents, minerals and mineral+type keys), taken from
// the result titles alone, and the records of each name, found in one pass over the records.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "driver/seriestitle.h"

namespace supplysim {

// Indices 0 .. n - 1 gathered into groups, each in ascending order.
class grouping {
public:
    // An index in no group.
    static constexpr std::size_t nogroup = static_cast<std::size_t>(-1);

    grouping() = default;
    // Index i goes to group groupof[i] (below `groups`, or nogroup for none).
    grouping(const std::vector<std::size_t>& groupof, std::size_t groups);

    std::size_t size() const { return first_.empty() ? 0 : first_.size() - 1; }
    // The indices of group g, in ascending order.
    std::span<const std::size_t> at(std::size_t g) const;

private:
    std::vector<std::size_t> first_;    // group g holds members_[first_[g]] .. members_[first_[g + 1] - 1]
    std::vector<std::size_t> members_;  // the indices in a group, group after group
};

// The names of the well-formed titles, each in ascending byte order and once, and which records
// (by their position in the result list) and keys belong to each.
struct reportnames {
    std::vector<std::string> countries;   // part 1 (country)
    std::vector<std::string> continents;  // part 0 (continent)
    std::vector<std::string> minerals;    // part 3 (mineral)
    std::vector<std::string> keys;        // part 3 "+" part 4 (the mineral+type key)
    std::vector<std::size_t> illformed;   // the records whose titles are not well formed, in record order
    grouping countryrecords;              // the records of each country, in record order
    grouping keyrecords;                  // the records of each key, in record order
    grouping mineralkeys;                 // the keys of each mineral, in key order
};

reportnames groupnames(const std::vector<titlesplit>& titles);

// The position of `name` in the sorted `names`, or names.size() when it is not there.
std::size_t nameindex(const std::vector<std::string>& names, const std::string& name);

}  // namespace supplysim
