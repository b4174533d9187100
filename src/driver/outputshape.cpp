#include "driver/outputshape.h"

#include <span>
#include <string>
#include <vector>

#include "driver/numberformat.h"
#include "driver/reportnames.h"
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

    std::vector<titlesplit> split;
    split.reserve(titles.size());
    for (const std::string& title : titles) {
        split.push_back(splittitle(title));
        const titlesplit& t = split.back();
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
        } else {
            rows.valuerows = 1;
            rows.labelbytes = oddtitle + static_cast<long long>(title.size()) + 1 + statcells;
        }
        shape.records.push_back(rows);
        shape.fixedmemory += memorypertitle + 2 * static_cast<long long>(title.size());
        ++shape.files;
    }
    const reportnames names = groupnames(split);

    // A country: its report's header and total row, its row in its continent's report (the
    // continent of its first record), and its row in the Countries table (a special name: its
    // rows in both tables).
    for (std::size_t c = 0; c < names.countries.size(); ++c) {
        const std::string& country = names.countries[c];
        const std::span<const std::size_t> records = names.countryrecords.at(c);
        const std::string& continent = records.empty() ? country : split.at(records.front()).continent();
        const bool special = isspecialname(country);
        shape.gridrows += special ? 5 : 4;
        shape.gridlabelbytes += headerlabels + 2 * (sixtimes(country) + statcells) +
                                static_cast<long long>(continent.size()) + 1 +
                                5 * (static_cast<long long>(country.size()) + 1) + statcells +
                                (special ? 2 * specialrow : 0);
        shape.fixedmemory += memorypername + static_cast<long long>(country.size());
    }
    // A continent or a mineral: its report's header and total row, its row in its table.
    for (const std::vector<std::string>* level : {&names.continents, &names.minerals}) {
        for (const std::string& name : *level) {
            shape.gridrows += 3;
            shape.gridlabelbytes += headerlabels + 2 * (sixtimes(name) + statcells);
            shape.fixedmemory += memorypername + static_cast<long long>(name.size());
        }
    }
    // A mineral type: its row in its mineral's report.
    for (std::size_t k = 0; k < names.keys.size(); ++k) {
        const std::span<const std::size_t> records = names.keyrecords.at(k);
        const std::string& mineraltype = records.empty() ? names.keys[k] : split.at(records.front()).mineraltype();
        shape.gridrows += 1;
        shape.gridlabelbytes += sixtimes(mineraltype) + statcells;
        shape.fixedmemory += memorypername + static_cast<long long>(names.keys[k].size());
    }
    // The raw summary's header; the three tables' headers, world rows and the Minerals table's
    // recycling and demand rows.
    shape.gridrows += 1 + 3 * 2 + 2;
    shape.gridlabelbytes += 4 * headerlabels + 5 * specialrow;

    const auto countries = static_cast<long long>(names.countries.size());
    shape.files += 1 + countries + static_cast<long long>(names.continents.size() + names.minerals.size()) + 3;
    // Every country's report holds a row for each title that does not split.
    long long oddbytes = 0;
    for (const std::size_t i : names.illformed) {
        oddbytes += oddtitle + static_cast<long long>(titles.at(i).size()) + 1 + 1;
    }
    // "odd,the,title,is,wrong," and the title: seven cells with the line end.
    shape.markrows = static_cast<long long>(names.illformed.size()) * countries;
    shape.fixedcells = 7 * shape.markrows;
    shape.fixedbytes = oddbytes * countries;
    shape.sumrows = reportsumrows;
    return shape;
}

}  // namespace supplysim
