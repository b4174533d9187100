#include "driver/reports.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "driver/split.h"

namespace supplysim {

std::size_t addseries(std::vector<float>& yearsums, std::size_t offset, const std::vector<mypair>& series)
{
    if (yearsums.empty()) {
        return series.size();
    }
    const std::size_t last = yearsums.size() - 1;
    std::size_t moved = 0;
    for (std::size_t k = 0; k < series.size(); ++k) {
        std::size_t column = offset + k;
        if (column > last) {
            column = last;
            ++moved;
        }
        yearsums[column] += series[k].value;
    }
    return moved;
}

namespace {

template <typename Record>
void addnames(std::set<std::string>& continents, std::set<std::string>& minerals, const std::vector<Record>& records)
{
    for (const Record& r : records) {
        const std::vector<std::string> parts = splitstring(r.title, titleseparator);
        if (parts.size() == titleparts) {
            continents.insert(parts[0]);
            minerals.insert(parts[3]);
        }
    }
}

}  // namespace

std::size_t reportrowsof(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits)
{
    std::set<std::string> continents{demandname, recyclename};
    std::set<std::string> minerals{demandname, recyclename};
    addnames(continents, minerals, fieldsets);
    addnames(continents, minerals, deposits);
    // Beside them: the world's sums, a country's (or a mineral type's) and the two special rows.
    const std::size_t besides = 4;
    return continents.size() + minerals.size() + besides;
}

namespace {

// The recycling or demand row of a summary table: the special name's peak narrowed to float and
// its yearly sums.
struct specialrow {
    bool present = false;
    float peakyear = -1.0f;
    float peakrate = -1.0f;
    std::vector<float> yearsums;
};

// A continent or a mineral: its own report file, its URR as a float and its yearly sums.
struct secondlevel {
    std::string name;
    csvfile file;
    float urr = 0.0f;
    std::vector<float> yearsums;
};

void addsums(std::vector<float>& into, const std::vector<float>& from)
{
    for (std::size_t k = 0; k < into.size() && k < from.size(); ++k) {
        into[k] += from[k];
    }
}

float addrounded(float sum, double value)
{
    return static_cast<float>(static_cast<double>(sum) + value);
}

// Six label cells: `first`, then `rest` five times.
void labelcells(csvfile& file, const std::string& first, const std::string& rest)
{
    file.cell(first);
    for (int i = 0; i < 5; ++i) {
        file.cell(rest);
    }
}

// The URR, peak and yearly cells of a total row, and the line end.
void totalcells(csvfile& file, double urr, double peakyear, double peakrate, const std::vector<float>& yearsums)
{
    file.numbercell(urr);
    file.numbercell(peakyear);
    file.numbercell(peakrate);
    for (const float v : yearsums) {
        file.numbercell(v);
    }
    file.endline();
}

void writespecialrow(csvfile& file, const std::string& label, const specialrow& row)
{
    labelcells(file, label, label);
    file.cell(label);
    file.numbercell(row.peakyear);
    file.numbercell(row.peakrate);
    for (const float v : row.yearsums) {
        file.numbercell(v);
    }
    file.endline();
}

// The world production row, then the recycling and demand rows of the series that exist.
void writeworldrows(csvfile& file, double worldurr, const aggregatepeak<double>& worldpeak,
                    const std::vector<float>& worldsums, const specialrow& recyclerow, const specialrow& demandrow)
{
    labelcells(file, "Production", "Production");
    totalcells(file, worldurr, worldpeak.year, worldpeak.rate, worldsums);
    if (recyclerow.present) {
        writespecialrow(file, "Recycle", recyclerow);
    }
    if (demandrow.present) {
        writespecialrow(file, "Demand", demandrow);
    }
}

// Opens one file per name of `names` under `folder`, each with its header row.
std::vector<secondlevel> opensecondlevel(outputstate& state, const std::set<std::string>& names,
                                         const std::string& folder)
{
    std::vector<secondlevel> levels;
    levels.reserve(names.size());
    for (const std::string& name : names) {
        levels.push_back({name,
                          csvfile(state.outputsdir + folder + "/" + name + ".csv", filenameallowed(name), nullptr, state.log),
                          0.0f, std::vector<float>(state.grid.yearcount, 0.0f)});
        writeheader(levels.back().file, state.grid);
    }
    return levels;
}

secondlevel* findlevel(std::vector<secondlevel>& levels, const std::string& name)
{
    const auto it = std::lower_bound(levels.begin(), levels.end(), name,
                                     [](const secondlevel& l, const std::string& n) { return l.name < n; });
    if (it == levels.end() || it->name != name) {
        return nullptr;
    }
    return &*it;
}

void notemoved(std::ostream& err, std::size_t moved, const std::string& title, const outputstate& state,
               const char* reports)
{
    if (moved > 0) {
        err << "supplysim: warning: " << moved << (moved == 1 ? " value" : " values") << " of the series '" << title
            << "' fall past the last year column of the " << reports << "; added into the column of "
            << state.grid.firstyear + static_cast<long long>(state.grid.yearcount) - 1 << "\n";
    }
}

// The total row of every continent or mineral, in its own file and, for an ordinary name, in
// the summary table.
void writesecondleveltotals(std::vector<secondlevel>& levels, csvfile& table, float minyear)
{
    for (secondlevel& level : levels) {
        const aggregatepeak<float> peak = peakofaggregate<float>(level.yearsums, minyear);
        labelcells(level.file, level.name, level.name);
        totalcells(level.file, level.urr, peak.year, peak.rate, level.yearsums);
        if (!isspecialname(level.name)) {
            labelcells(table, level.name, level.name);
            totalcells(table, level.urr, peak.year, peak.rate, level.yearsums);
        }
    }
}

// The recycling or demand row takes the special name's peak, narrowed to float, and its sums.
void takespecial(specialrow& row, const aggregatepeak<double>& peak, const std::vector<float>& yearsums)
{
    row.present = true;
    row.peakyear = static_cast<float>(peak.year);
    row.peakrate = static_cast<float>(peak.rate);
    row.yearsums = yearsums;
}

// The continent a country's records name: none yet, one, or more than one.
enum class continentcheck { none, one, mixed };

// What a country's report sums over its records, and the continent they name.
struct countrytotals {
    double urr = 0.0;
    std::vector<float> yearsums;
    continentcheck check = continentcheck::none;
    std::string continent;
};

// What the world rows of the Countries and Continents tables sum over the countries.
struct worldtotals {
    double urr = 0.0;
    std::vector<float> yearsums;
    specialrow recyclerow;
    specialrow demandrow;
};

// The rows of the records of `country`, in input order, in its report; a record whose title is
// not well formed gets its row "odd the title is wrong" in every country's report. A record whose
// continent differs from the first one of the country has its row marked.
countrytotals writecountryrecords(csvfile& countryfile, outputstate& state, const std::string& country,
                                  std::ostream& out, std::ostream& err)
{
    countrytotals totals;
    totals.yearsums.assign(state.grid.yearcount, 0.0f);
    for (std::size_t i = 0; i < state.titles.size(); ++i) {
        const titlesplit& t = state.titles[i];
        const returningdata& record = state.results->at(i);
        if (!t.wellformed) {
            out << "odd the title is wrong: " << record.title << "\n";
            countryfile.text("odd,the,title,is,wrong,");
            countryfile.cell(record.title);
            countryfile.endline();
            continue;
        }
        if (t.parts[1] != country) {
            continue;
        }
        if (totals.check == continentcheck::none) {
            totals.check = continentcheck::one;
            totals.continent = t.parts[0];
        } else if (totals.check == continentcheck::mixed || t.parts[0] != totals.continent) {
            countryfile.text("ISSUES EXISTS THIS IS THE WRONG CONTINENT: ");
            totals.check = continentcheck::mixed;
        }
        for (const std::string& part : t.parts) {
            countryfile.cell(part);
        }
        writerecordcells(countryfile, state, i);
        totals.urr += state.stats.urr.at(i);
        notemoved(err, addseries(totals.yearsums, state.gridoffset.at(i), record.series), record.title, state,
                  "reports by country and continent");
    }
    return totals;
}

// A country's report, then its total in its own report, in its continent's (when its records
// name one) and in the Countries table (the recycling and demand names in the world's special rows
// instead).
void writecountryreport(outputstate& state, const std::string& country, std::vector<secondlevel>& continents,
                        csvfile& countriesfile, worldtotals& world, std::ostream& out, std::ostream& err)
{
    csvfile countryfile(state.outputsdir + "Countries/" + country + ".csv", filenameallowed(country), &out, state.log);
    if (!countryfile.isopen()) {
        return;
    }
    writeheader(countryfile, state.grid);
    const countrytotals totals = writecountryrecords(countryfile, state, country, out, err);

    const aggregatepeak<double> peak = peakofaggregate<double>(totals.yearsums, state.grid.minyear);
    labelcells(countryfile, country, country);
    totalcells(countryfile, totals.urr, peak.year, peak.rate, totals.yearsums);
    if (totals.check == continentcheck::one) {
        if (secondlevel* continent = findlevel(continents, totals.continent)) {
            labelcells(continent->file, totals.continent, country);
            totalcells(continent->file, totals.urr, peak.year, peak.rate, totals.yearsums);
            continent->urr = addrounded(continent->urr, totals.urr);
            addsums(continent->yearsums, totals.yearsums);
        }
    }
    if (!isspecialname(country)) {
        labelcells(countriesfile, country, country);
        totalcells(countriesfile, totals.urr, peak.year, peak.rate, totals.yearsums);
        world.urr += totals.urr;
        addsums(world.yearsums, totals.yearsums);
    } else {
        takespecial(country == recyclename ? world.recyclerow : world.demandrow, peak, totals.yearsums);
    }
    countryfile.close();
}

}  // namespace

void writeplacereports(outputstate& state, std::ostream& out, std::ostream& err)
{
    std::vector<secondlevel> continents = opensecondlevel(state, state.continents, "Continents");
    csvfile countriesfile(state.outputsdir + "Countries.csv", true, &out, state.log);
    csvfile continentsfile(state.outputsdir + "Continents.csv", true, nullptr, state.log);

    if (countriesfile.isopen()) {
        worldtotals world;
        world.yearsums.assign(state.grid.yearcount, 0.0f);
        writeheader(countriesfile, state.grid);
        writeheader(continentsfile, state.grid);

        for (const std::string& country : state.countries) {
            writecountryreport(state, country, continents, countriesfile, world, out, err);
        }

        writesecondleveltotals(continents, continentsfile, state.grid.minyear);

        const aggregatepeak<double> worldpeak = peakofaggregate<double>(world.yearsums, state.grid.minyear);
        writeworldrows(countriesfile, world.urr, worldpeak, world.yearsums, world.recyclerow, world.demandrow);
        writeworldrows(continentsfile, world.urr, worldpeak, world.yearsums, world.recyclerow, world.demandrow);
    }

    countriesfile.close();
    continentsfile.close();
    for (secondlevel& continent : continents) {
        continent.file.close();
    }
}

void writemineralreports(outputstate& state, std::ostream& err)
{
    const std::size_t yearcount = state.grid.yearcount;
    std::vector<secondlevel> minerals = opensecondlevel(state, state.minerals, "Minerals");
    csvfile mineralsfile(state.outputsdir + "Minerals.csv", true, nullptr, state.log);
    double worldurr = 0.0;
    std::vector<float> worldsums(yearcount, 0.0f);
    specialrow recyclerow;
    specialrow demandrow;
    writeheader(mineralsfile, state.grid);

    for (const std::string& key : state.mineraltypekeys) {
        const std::vector<std::string> keyparts = splitstring(key, titleseparator);
        const std::string& mineral = keyparts.at(0);
        const std::string& mineraltype = keyparts.at(1);
        double keyurr = 0.0;
        std::vector<float> keysums(yearcount, 0.0f);
        for (std::size_t i = 0; i < state.titles.size(); ++i) {
            const titlesplit& t = state.titles[i];
            if (!t.wellformed || t.parts[3] != mineral || t.parts[4] != mineraltype) {
                continue;
            }
            const returningdata& record = state.results->at(i);
            notemoved(err, addseries(keysums, state.truncoffset.at(i), record.series), record.title, state,
                      "reports by mineral");
            for (const mypair& p : record.series) {
                keyurr += p.value;
            }
        }
        secondlevel* level = findlevel(minerals, mineral);
        if (level == nullptr) {
            continue;
        }
        const aggregatepeak<double> peak = peakofaggregate<double>(keysums, state.grid.minyear);
        labelcells(level->file, mineraltype, mineraltype);
        totalcells(level->file, keyurr, peak.year, peak.rate, keysums);
        level->urr = addrounded(level->urr, keyurr);
        addsums(level->yearsums, keysums);
        if (!isspecialname(mineral)) {
            worldurr += keyurr;
            addsums(worldsums, keysums);
        } else {
            takespecial(mineral == recyclename ? recyclerow : demandrow, peak, keysums);
        }
    }

    writesecondleveltotals(minerals, mineralsfile, state.grid.minyear);

    const aggregatepeak<double> worldpeak = peakofaggregate<double>(worldsums, state.grid.minyear);
    writeworldrows(mineralsfile, worldurr, worldpeak, worldsums, recyclerow, demandrow);

    mineralsfile.close();
    for (secondlevel& mineral : minerals) {
        mineral.file.close();
    }
}

}  // namespace supplysim
