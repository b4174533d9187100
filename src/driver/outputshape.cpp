#include "driver/outputshape.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/numberformat.h"
#include "driver/reports.h"
#include "driver/seriestitle.h"
#include "runs/completemodel.h"

namespace supplysim {

namespace {

// The widest cells: a number and its comma; a header's year (a whole year a 32-bit float holds
// exactly, sign included) and the comma before it; a raw file's line: year, comma, value, line end.
constexpr long long valuecell = widestnumberbytes + 1;
constexpr long long yearcell = 9 + 1;
constexpr long long rawline = widestnumberbytes + 1 + widestnumberbytes + 1;
// A row's URR and peak cells and its line end.
constexpr long long statcells = 3 * valuecell + 1;
// The header's cells before its years.
constexpr long long headerlabels = sizeof("Continent,Country,Region,Mineral,Type,Number,URR,Peak Year,Peak Rate") - 1 + 1;
// What marks a record row whose country names another continent, and a title that does not
// split into six parts.
constexpr long long wrongcontinent = sizeof("ISSUES EXISTS THIS IS THE WRONG CONTINENT: ") - 1;
constexpr long long oddtitle = sizeof("odd,the,title,is,wrong,") - 1;
// The label cells of a world, recycling or demand row ("Recycle," seven times).
constexpr long long specialrow = 7 * (sizeof("Production,") - 1) + statcells;
// The memory the output side keeps per result series (its title split, its statistics and
// offsets) and per name of a report, besides their bytes.
constexpr long long memorypertitle = 512;
constexpr long long memorypername = 128;

// A name's label cells when it stands in all six: the name and its comma, six times.
long long sixtimes(const std::string& name)
{
    return 6 * (static_cast<long long>(name.size()) + 1);
}

// The names of the reports' levels, as the well-formed titles give them.
struct names {
    std::map<std::string, std::string> countries;  // each country and the continent of its first record
    std::set<std::string> continents;
    std::set<std::string> minerals;
    std::set<std::string> keys;  // mineral "+" mineral type
    long long keylabels = 0;     // the bytes of the keys' rows besides their year columns
};

}  // namespace

outputshape outputshapeof(const runarguments& arguments)
{
    std::vector<std::string> titles;
    for (const reservwelldata& r : arguments.fieldsets) {
        titles.push_back(r.title);
    }
    for (const reservdata& r : arguments.deposits) {
        titles.push_back(r.title);
    }
    for (std::string& title : runseriestitles(arguments)) {
        titles.push_back(std::move(title));
    }

    outputshape shape;
    shape.valuecellbytes = valuecell;
    shape.yearcellbytes = yearcell;
    shape.rawlinebytes = rawline;

    names seen;
    long long oddtitles = 0;
    long long oddbytes = 0;  // one marker row of every title that does not split
    for (const std::string& title : titles) {
        const titlesplit t = splittitle(title);
        recordoutput rows;
        if (t.wellformed) {
            // Its raw summary row and its country report's row, which may carry the mark of a
            // country with two continents.
            rows.valuerows = 2;
            long long labels = 0;
            for (const std::string& part : t.parts) {
                labels += static_cast<long long>(part.size()) + 1;
            }
            rows.labelbytes = labels + wrongcontinent + statcells;
            seen.countries.emplace(t.country(), t.continent());
            seen.continents.insert(t.continent());
            seen.minerals.insert(t.mineral());
            if (seen.keys.insert(t.mineraltypekey()).second) {
                seen.keylabels += sixtimes(t.mineraltype()) + statcells;
            }
        } else {
            rows.valuerows = 1;
            rows.labelbytes = oddtitle + static_cast<long long>(title.size()) + 1 + statcells;
            ++oddtitles;
            oddbytes += oddtitle + static_cast<long long>(title.size()) + 1 + 1;
        }
        shape.records.push_back(rows);
        shape.fixedmemory += memorypertitle + 2 * static_cast<long long>(title.size());
        ++shape.files;
    }

    const auto countries = static_cast<long long>(seen.countries.size());
    const auto continents = static_cast<long long>(seen.continents.size());
    const auto minerals = static_cast<long long>(seen.minerals.size());
    const auto keycount = static_cast<long long>(seen.keys.size());

    // A country: its report's header and total row, its row in its continent's report, and its
    // row in the Countries table (a special name: its rows in both tables).
    for (const auto& [country, continent] : seen.countries) {
        const bool special = isspecialname(country);
        shape.gridrows += special ? 5 : 4;
        shape.gridlabelbytes += headerlabels + 2 * (sixtimes(country) + statcells) +
                                static_cast<long long>(continent.size()) + 1 + 5 * (static_cast<long long>(country.size()) + 1) +
                                statcells + (special ? 2 * specialrow : 0);
        shape.fixedmemory += memorypername + static_cast<long long>(country.size());
    }
    // A continent: its report's header and total row, its row in the Continents table.
    for (const std::string& continent : seen.continents) {
        shape.gridrows += 3;
        shape.gridlabelbytes += headerlabels + 2 * (sixtimes(continent) + statcells);
        shape.fixedmemory += memorypername + static_cast<long long>(continent.size());
    }
    // A mineral: its report's header and total row, its row in the Minerals table; a mineral
    // type: its row in its mineral's report.
    for (const std::string& mineral : seen.minerals) {
        shape.gridrows += 3;
        shape.gridlabelbytes += headerlabels + 2 * (sixtimes(mineral) + statcells);
        shape.fixedmemory += memorypername + static_cast<long long>(mineral.size());
    }
    shape.gridrows += keycount;
    shape.gridlabelbytes += seen.keylabels;
    shape.fixedmemory += keycount * memorypername;
    // The raw summary's header; the three tables' headers, world rows and the Minerals table's
    // recycling and demand rows.
    shape.gridrows += 1 + 3 * 2 + 2;
    shape.gridlabelbytes += 4 * headerlabels + 5 * specialrow;

    shape.files += 1 + countries + continents + minerals + 3;
    // Every country's report holds a row for each title that does not split.
    shape.fixedcells = oddtitles * countries;
    shape.fixedbytes = oddbytes * countries;
    // The yearly sums the reports hold at once: every continent's and every mineral's, the
    // world's, a country's or a mineral type's, and the two special rows.
    shape.sumrows = reportsumrows(continents, minerals);
    return shape;
}

}  // namespace supplysim
