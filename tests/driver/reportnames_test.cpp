/*
 * Checks grouping, which turns one group number per index into a list of indices per group, and
 * groupnames, which gathers the country, continent, mineral and mineral+type names of split titles
 * in sorted order and gives each name its record indices, listing titles that do not split apart.
 * Also checks that nameindex finds only exact names.
 */
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/reportnames.h"

namespace supplysim {
namespace {

std::vector<std::size_t> indices(std::span<const std::size_t> group)
{
    // Copies the span into a vector so gtest can compare it with an expected vector.
    return {group.begin(), group.end()};
}

TEST(Reportnames, GroupingKeepsTheOrderWithinAGroupAndLeavesOutIndicesInNone)
{
    const std::size_t none = grouping::nogroup;
    // The first argument gives each index its group and the second the group count; groups 1 and 3
    // get no index and stay empty.
    const grouping groups({2, 0, none, 2, 0, 2, none}, 4);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(indices(groups.at(0)), (std::vector<std::size_t>{1, 4}));
    EXPECT_TRUE(groups.at(1).empty());
    EXPECT_EQ(indices(groups.at(2)), (std::vector<std::size_t>{0, 3, 5}));
    EXPECT_TRUE(groups.at(3).empty());
    // Asking past the last group throws instead of giving an empty group.
    EXPECT_THROW(groups.at(4), std::out_of_range);
    EXPECT_EQ(grouping().size(), 0u);
    EXPECT_EQ(grouping({}, 0).size(), 0u);
}

// Many names, records of each scattered among the others, titles that are not of six parts and
// the special names between them: each name takes exactly its own records, in record order, as a
// walk over every record for every name finds them.
TEST(Reportnames, EveryNameTakesItsOwnRecordsInRecordOrder)
{
    const std::vector<std::string> continents = {"Asia", "Europe", "Africa", "America", "Oceania"};
    // "Coal Bed" and "Coal!" sort after "Coal" but their keys before "Coal+...".
    const std::vector<std::string> minerals = {"Coal", "Oil", "Coal Bed", "Gas", "Coal!", "Iron",
                                               "Zinc", "copper", "\xc3\x85r", "Uranium", "Lead"};
    // "Hard" and "hard" are kept apart, so names are compared case by case.
    const std::vector<std::string> types = {"Hard", "Soft", "hard"};
    const std::string demand = "demandall+demandall+demandall+demandall+demandall+demandall";
    const std::string recycle = "recycle+recycle+recycle+recycle+recycle+recycle";
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        // Indices with i % 17 == 5 give seven-part titles and i % 41 == 9 five-part ones; 583
        // meets both and takes the first branch, so 35 + 15 - 1 = 49 titles are ill-formed.
        if (i % 17 == 5) {
            titles.push_back("Asia+Chi+na+R+Coal+Hard+" + n);
        } else if (i % 41 == 9) {
            titles.push_back("Asia+China+R+Coal+Hard");
        } else if (i % 23 == 7) {
            // The special titles split into six parts, so their parts enter the name lists as any
            // other; the country list gets "recycle" and "demandall" this way.
            titles.push_back(recycle);
        } else if (i % 29 == 3) {
            titles.push_back(demand);
        } else {
            // (i * 13) % 37 gives at most 37 country numbers; the count of 39 below shows every
            // one appears beside the two special names.
            titles.push_back(continents[(i * 7) % 5] + "+Country" + std::to_string((i * 13) % 37) + "+R+" +
                             minerals[(i * 5) % 11] + "+" + types[(i / 3) % 3] + "+" + n);
        }
    }
    std::vector<titlesplit> splits;
    for (const std::string& title : titles) {
        splits.push_back(splittitle(title));
    }
    const reportnames names = groupnames(splits);

    std::set<std::string> countryset;
    std::set<std::string> continentset;
    std::set<std::string> mineralset;
    std::set<std::string> keyset;
    std::vector<std::size_t> illformed;
    for (std::size_t i = 0; i < splits.size(); ++i) {
        const titlesplit& t = splits[i];
        if (!t.wellformed) {
            illformed.push_back(i);
            continue;
        }
        countryset.insert(t.country());
        continentset.insert(t.continent());
        mineralset.insert(t.mineral());
        keyset.insert(t.mineral() + "+" + t.mineraltype());
    }
    // The expected lists come from std::set, so each name list must be in byte order with each
    // name once.
    EXPECT_EQ(names.countries, std::vector<std::string>(countryset.begin(), countryset.end()));
    EXPECT_EQ(names.continents, std::vector<std::string>(continentset.begin(), continentset.end()));
    EXPECT_EQ(names.minerals, std::vector<std::string>(mineralset.begin(), mineralset.end()));
    EXPECT_EQ(names.keys, std::vector<std::string>(keyset.begin(), keyset.end()));
    EXPECT_EQ(names.illformed, illformed);
    EXPECT_EQ(names.countries.size(), 39u);  // 37 countries and the two special names
    EXPECT_EQ(names.illformed.size(), 49u);  // of seven parts and of five

    // The well-formed records whose title gives `name`, by a walk over all of them.
    const auto recordsof = [&](const std::string& name, std::string (*part)(const titlesplit&)) {
        std::vector<std::size_t> records;
        for (std::size_t i = 0; i < splits.size(); ++i) {
            // part is a plain function pointer; the captureless lambdas passed below convert to
            // it.
            if (splits[i].wellformed && part(splits[i]) == name) {
                records.push_back(i);
            }
        }
        return records;
    };
    ASSERT_EQ(names.countryrecords.size(), names.countries.size());
    for (std::size_t c = 0; c < names.countries.size(); ++c) {
        EXPECT_EQ(indices(names.countryrecords.at(c)),
                  recordsof(names.countries[c], [](const titlesplit& t) { return t.country(); }))
            << names.countries[c];
    }
    ASSERT_EQ(names.keyrecords.size(), names.keys.size());
    for (std::size_t k = 0; k < names.keys.size(); ++k) {
        EXPECT_EQ(indices(names.keyrecords.at(k)),
                  recordsof(names.keys[k], [](const titlesplit& t) { return t.mineraltypekey(); }))
            << names.keys[k];
    }
    ASSERT_EQ(names.mineralkeys.size(), names.minerals.size());
    for (std::size_t m = 0; m < names.minerals.size(); ++m) {
        std::vector<std::size_t> keys;
        for (std::size_t k = 0; k < names.keys.size(); ++k) {
            // rfind at position 0 is a starts-with test; the "+" keeps "Coal" from taking the keys
            // of "Coal Bed" or "Coal!".
            if (names.keys[k].rfind(names.minerals[m] + "+", 0) == 0) {
                keys.push_back(k);
            }
        }
        // mineralkeys holds, for each mineral, indices into keys rather than records, in key
        // order.
        EXPECT_EQ(indices(names.mineralkeys.at(m)), keys) << names.minerals[m];
    }
}

TEST(Reportnames, NameIndexFindsOnlyNamesThatAreThere)
{
    const std::vector<std::string> names = {"Asia", "Europe", "demandall"};
    EXPECT_EQ(nameindex(names, "Europe"), 1u);
    EXPECT_EQ(nameindex(names, "demandall"), 2u);
    // Only an exact match is found, so "Eur" is no prefix hit; a miss returns the list's size, 0
    // for an empty list.
    EXPECT_EQ(nameindex(names, "Eur"), 3u);
    EXPECT_EQ(nameindex(names, "zzz"), 3u);
    EXPECT_EQ(nameindex({}, "Asia"), 0u);
}

}  // namespace
}  // namespace supplysim
