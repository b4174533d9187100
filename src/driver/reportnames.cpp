/*
 * Builds the sorted, distinct names of the well-formed titles and groups record indices by country
 * and by key, and keys by mineral. grouping counts each group's size, turns the counts into start
 * offsets, then places the indices so each group stays ascending. nameindex finds a position by
 * binary search, so groupnames sorts every name list before any lookup.
 */
#include "driver/reportnames.h"

#include <algorithm>

namespace supplysim {

grouping::grouping(const std::vector<std::size_t>& groupof, std::size_t groups)
    : first_(groups + 1, 0)
{
    for (const std::size_t g : groupof) {
        if (g < groups) {
            ++first_[g + 1];
        }
    }
    // Prefix sums turn sizes into starts: groupof {1,0,1,nogroup} with 2 groups gives sizes
    // {0,1,2}, then first_ {0,1,3} and members_ {1,0,2}, with the nogroup index left out.
    for (std::size_t g = 0; g < groups; ++g) {
        first_[g + 1] += first_[g];
    }
    members_.resize(first_[groups]);
    // next[g] is where group g's next member goes; filling in index order keeps each group
    // ascending.
    std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
    for (std::size_t i = 0; i < groupof.size(); ++i) {
        const std::size_t g = groupof[i];
        if (g < groups) {
            members_.at(next[g]++) = i;
        }
    }
}

std::span<const std::size_t> grouping::at(std::size_t g) const
{
    const std::size_t begin = first_.at(g);
    const std::size_t end = first_.at(g + 1);
    return std::span<const std::size_t>(members_).subspan(begin, end - begin);
}

std::size_t nameindex(const std::vector<std::string>& names, const std::string& name)
{
    const auto it = std::lower_bound(names.begin(), names.end(), name);
    if (it == names.end() || *it != name) {
        return names.size();
    }
    return static_cast<std::size_t>(it - names.begin());
}

namespace {

void keepdistinct(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end());
    // unique drops only adjacent duplicates, hence the sort first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace

reportnames groupnames(const std::vector<titlesplit>& titles)
{
    reportnames names;
    // recordkeys keeps each record's key so the second pass need not build it again; an ill-formed
    // record keeps an empty slot and joins no group.
    std::vector<std::string> recordkeys(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const titlesplit& t = titles[i];
        if (!t.wellformed) {
            names.illformed.push_back(i);
            continue;
        }
        names.countries.push_back(t.country());
        names.continents.push_back(t.continent());
        names.minerals.push_back(t.mineral());
        recordkeys[i] = t.mineraltypekey();
        names.keys.push_back(recordkeys[i]);
    }
    keepdistinct(names.countries);
    keepdistinct(names.continents);
    keepdistinct(names.minerals);
    keepdistinct(names.keys);

    std::vector<std::size_t> countryof(titles.size(), grouping::nogroup);
    std::vector<std::size_t> keyof(titles.size(), grouping::nogroup);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].wellformed) {
            countryof[i] = nameindex(names.countries, titles[i].country());
            keyof[i] = nameindex(names.keys, recordkeys[i]);
        }
    }
    names.countryrecords = grouping(countryof, names.countries.size());
    names.keyrecords = grouping(keyof, names.keys.size());

    // Every key has a record, whose mineral is the key's.
    std::vector<std::size_t> mineralof(names.keys.size(), grouping::nogroup);
    for (std::size_t k = 0; k < names.keys.size(); ++k) {
        const std::span<const std::size_t> records = names.keyrecords.at(k);
        if (!records.empty()) {
            mineralof[k] = nameindex(names.minerals, titles.at(records[0]).mineral());
        }
    }
    names.mineralkeys = grouping(mineralof, names.minerals.size());
    return names;
}

}  // namespace supplysim
