#include "driver/reports.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <set>
#include <utility>
#include <string>

#include "driver/csvout.h"
#include "driver/split.h"

namespace supplysim {

bool isspecialname(const std::string& name)
{
    return name == demandname || name == recyclename;
}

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

long long reportsumrows(long long continents, long long minerals)
{
    // Beside them: the world's sums, a country's (or a mineral type's) and the two special rows.
    const long long besides = 4;
    return continents + minerals + besides;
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

// The URR of a continent or a mineral, as a float, and its yearly sums.
struct secondleveltotal {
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

// The six label cells, where a row's title parts stand: `first`, then `rest` five times.
void labelcells(checkedfile& file, const std::string& first, const std::string& rest)
{
    file.cell(first);
    for (std::size_t i = 1; i < titleparts; ++i) {
        file.cell(rest);
    }
}

// The URR, peak and yearly cells of a total row, and the line end.
void totalcells(checkedfile& file, double urr, double peakyear, double peakrate, const std::vector<float>& yearsums)
{
    file.numbercell(urr);
    file.numbercell(peakyear);
    file.numbercell(peakrate);
    for (const float v : yearsums) {
        file.numbercell(v);
    }
    file.endline();
}

void writespecialrow(checkedfile& file, const std::string& label, const specialrow& row)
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
void writeworldrows(checkedfile& file, double worldurr, const aggregatepeak<double>& worldpeak,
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

// The position of `name` in the sorted `names`, or names.size() when it is not there.
std::size_t nameindex(const std::vector<std::string>& names, const std::string& name)
{
    const auto it = std::lower_bound(names.begin(), names.end(), name);
    if (it == names.end() || *it != name) {
        return names.size();
    }
    return static_cast<std::size_t>(it - names.begin());
}

// The report files of the continents, or of the minerals, one per name. Each is opened, written
// and closed in its turn, so that one at a time is open however many names there are; their
// failures are entered in the log as if every file had been opened before the files that follow
// it and closed after them: a failed open where the log stood when this was made, a failed close
// at its end, each in name order.
class levelfiles {
public:
    levelfiles(outputstate& state, const char* folder)
        : state_(state), folder_(folder), mark_(state.log.failed.size())
    {
    }

    // The file of the name at `index`, with its header row.
    checkedfile open(std::size_t index, const std::string& name)
    {
        const std::size_t since = state_.log.failed.size();
        checkedfile file(csvfile(state_.outputsdir + folder_ + "/" + name + ".csv", checkfilename(name), unreported,
                                 state_.log),
                         state_.nonfinite);
        take(openfailed_, index, since);
        writeheader(file, state_.grid);
        return file;
    }

    void close(checkedfile& file, std::size_t index)
    {
        const std::size_t since = state_.log.failed.size();
        file.close();
        take(closefailed_, index, since);
    }

    // Once the files that follow them are closed.
    void enterfailures()
    {
        std::vector<std::string>& failed = state_.log.failed;
        const std::vector<std::string> opens = innameorder(openfailed_);
        failed.insert(failed.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, failed.size())), opens.begin(),
                      opens.end());
        const std::vector<std::string> closes = innameorder(closefailed_);
        failed.insert(failed.end(), closes.begin(), closes.end());
        openfailed_.clear();
        closefailed_.clear();
    }

private:
    using failures = std::vector<std::pair<std::size_t, std::string>>;  // name index, path

    // Moves what the log got since `since` into `into`.
    void take(failures& into, std::size_t index, std::size_t since)
    {
        std::vector<std::string>& failed = state_.log.failed;
        for (std::size_t k = since; k < failed.size(); ++k) {
            into.emplace_back(index, std::move(failed[k]));
        }
        failed.resize(std::min(since, failed.size()));
    }

    static std::vector<std::string> innameorder(failures& list)
    {
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> paths;
        for (auto& entry : list) {
            paths.push_back(std::move(entry.second));
        }
        return paths;
    }

    outputstate& state_;
    const char* folder_;
    std::size_t mark_;
    failures openfailed_;
    failures closefailed_;
};

void notemoved(std::ostream& err, std::size_t moved, const std::string& title, const outputstate& state,
               const char* reports)
{
    if (moved > 0) {
        err << "supplysim: warning: " << moved << (moved == 1 ? " value" : " values") << " of the series '" << title
            << "' fall past the last year column of the " << reports << "; added into the column of "
            << state.grid.firstyear + static_cast<long long>(state.grid.yearcount) - 1 << "\n";
    }
}

// The total row of a continent or a mineral, with its peak, in its own file or in the summary table.
void writeleveltotal(checkedfile& file, const std::string& name, const secondleveltotal& total,
                     const aggregatepeak<float>& peak)
{
    labelcells(file, name, name);
    totalcells(file, total.urr, peak.year, peak.rate, total.yearsums);
}

void writeleveltotal(checkedfile& file, const std::string& name, const secondleveltotal& total, float minyear)
{
    writeleveltotal(file, name, total, peakofaggregate<float>(total.yearsums, minyear));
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
    std::vector<std::size_t> records;  // the country's records, in record order
};

// Adds record i's URR and values into a country's totals; returns how many values fell past the
// last column.
std::size_t addrecord(countrytotals& totals, const outputstate& state, std::size_t i)
{
    totals.urr += state.stats.urr.at(i);
    return addseries(totals.yearsums, state.gridoffset.at(i), state.results->at(i).series);
}

// A country whose total row goes into its continent's report, once the country reports are
// written: its name and its records, which give its totals again.
struct continentcountry {
    const std::string* name = nullptr;
    std::vector<std::size_t> records;
};

// What the world rows of the Countries and Continents tables sum over the countries, and the
// countries of each continent, in country order.
struct worldtotals {
    double urr = 0.0;
    std::vector<float> yearsums;
    specialrow recyclerow;
    specialrow demandrow;
    std::vector<std::string> continents;  // the continents, in continent order
    std::vector<std::vector<continentcountry>> bycontinent;
};

// The rows of the records of `country`, in input order, in its report; a record whose title is
// not well formed gets its row "odd the title is wrong" in every country's report. A record whose
// continent differs from the first one of the country has its row marked.
countrytotals writecountryrecords(checkedfile& countryfile, outputstate& state, const std::string& country,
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
        if (t.country() != country) {
            continue;
        }
        if (totals.check == continentcheck::none) {
            totals.check = continentcheck::one;
            totals.continent = t.continent();
        } else if (totals.check == continentcheck::mixed || t.continent() != totals.continent) {
            countryfile.text("ISSUES EXISTS THIS IS THE WRONG CONTINENT: ");
            totals.check = continentcheck::mixed;
        }
        for (const std::string& part : t.parts) {
            countryfile.cell(part);
        }
        writerecordcells(countryfile, state, i);
        totals.records.push_back(i);
        notemoved(err, addrecord(totals, state, i), record.title, state, "reports by country and continent");
    }
    return totals;
}

// A country's report, then its total in its own report and in the Countries table (the recycling
// and demand names in the world's special rows instead); a country whose records name one
// continent is kept for that continent's report.
void writecountryreport(outputstate& state, const std::string& country, checkedfile& countriesfile,
                        worldtotals& world, std::ostream& out, std::ostream& err)
{
    checkedfile countryfile(
        csvfile(state.outputsdir + "Countries/" + country + ".csv", checkfilename(country), &out, state.log),
        state.nonfinite);
    if (!countryfile.isopen()) {
        return;
    }
    writeheader(countryfile, state.grid);
    countrytotals totals = writecountryrecords(countryfile, state, country, out, err);

    const aggregatepeak<double> peak = peakofaggregate<double>(totals.yearsums, state.grid.minyear);
    labelcells(countryfile, country, country);
    totalcells(countryfile, totals.urr, peak.year, peak.rate, totals.yearsums);
    if (totals.check == continentcheck::one) {
        const std::size_t continent = nameindex(world.continents, totals.continent);
        if (continent < world.bycontinent.size()) {
            world.bycontinent[continent].push_back({&country, std::move(totals.records)});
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

// Every continent's report in its turn: the total rows of its countries, their totals summed
// again from their records, then its own total row, also in the Continents table. Without the
// Countries table (`withrows` false) each holds its header alone.
void writecontinentreports(outputstate& state, levelfiles& files, const worldtotals& world,
                           checkedfile& continentsfile, bool withrows)
{
    for (std::size_t c = 0; c < world.continents.size(); ++c) {
        const std::string& continent = world.continents[c];
        checkedfile file = files.open(c, continent);
        if (withrows) {
            secondleveltotal total{0.0f, std::vector<float>(state.grid.yearcount, 0.0f)};
            for (const continentcountry& country : world.bycontinent.at(c)) {
                countrytotals totals;
                totals.yearsums.assign(state.grid.yearcount, 0.0f);
                for (const std::size_t i : country.records) {
                    addrecord(totals, state, i);
                }
                const aggregatepeak<double> peak = peakofaggregate<double>(totals.yearsums, state.grid.minyear);
                labelcells(file, continent, *country.name);
                totalcells(file, totals.urr, peak.year, peak.rate, totals.yearsums);
                total.urr = addrounded(total.urr, totals.urr);
                addsums(total.yearsums, totals.yearsums);
            }
            const aggregatepeak<float> peak = peakofaggregate<float>(total.yearsums, state.grid.minyear);
            writeleveltotal(file, continent, total, peak);
            if (!isspecialname(continent)) {
                writeleveltotal(continentsfile, continent, total, peak);
            }
        }
        files.close(file, c);
    }
}

// What the reports by mineral sum over the mineral+type keys: each mineral's total, and the
// world's with the recycling and demand rows of Minerals.csv.
struct mineraltotals {
    mineraltotals(const std::set<std::string>& names, std::size_t yearcount)
        : minerals(names.begin(), names.end()),
          bymineral(minerals.size(), {0.0f, std::vector<float>(yearcount, 0.0f)}),
          worldsums(yearcount, 0.0f)
    {
    }

    std::vector<std::string> minerals;  // in mineral order
    std::vector<secondleveltotal> bymineral;
    double worldurr = 0.0;
    std::vector<float> worldsums;
    specialrow recyclerow;
    specialrow demandrow;
};

// A mineral+type key's URR, the double sum of its records' values, and its yearly sums.
struct keytotal {
    double urr = 0.0;
    std::vector<float> yearsums;
};

// The sums of the records of one mineral and mineral type, their values placed by truncated
// years; a record whose title is not well formed is passed over.
keytotal sumkey(const outputstate& state, const std::string& mineral, const std::string& mineraltype,
                std::ostream& err)
{
    keytotal key{0.0, std::vector<float>(state.grid.yearcount, 0.0f)};
    for (std::size_t i = 0; i < state.titles.size(); ++i) {
        const titlesplit& t = state.titles[i];
        if (!t.wellformed || t.mineral() != mineral || t.mineraltype() != mineraltype) {
            continue;
        }
        const returningdata& record = state.results->at(i);
        notemoved(err, addseries(key.yearsums, state.truncoffset.at(i), record.series), record.title, state,
                  "reports by mineral");
        for (const mypair& p : record.series) {
            key.urr += p.value;
        }
    }
    return key;
}

// Adds a key into its mineral (at `m`) and into the world, or gives the recycling or demand row
// its peak and sums.
void addkey(mineraltotals& totals, std::size_t m, const keytotal& key, const aggregatepeak<double>& peak)
{
    secondleveltotal& total = totals.bymineral.at(m);
    total.urr = addrounded(total.urr, key.urr);
    addsums(total.yearsums, key.yearsums);
    const std::string& mineral = totals.minerals.at(m);
    if (!isspecialname(mineral)) {
        totals.worldurr += key.urr;
        addsums(totals.worldsums, key.yearsums);
    } else {
        takespecial(mineral == recyclename ? totals.recyclerow : totals.demandrow, peak, key.yearsums);
    }
}

// A mineral+type key split into its mineral and its mineral type.
struct mineralkey {
    std::string mineral;
    std::string mineraltype;
};

mineralkey splitkey(const std::string& key)
{
    const std::vector<std::string> keyparts = splitstring(key, titleseparator);
    return {keyparts.at(0), keyparts.at(1)};
}

// Every mineral's report in its turn: the row of each of its keys, then its own total row. The
// keys of a mineral follow each other in key order (each begins with the mineral and "+", which
// no name holds): its file is open while they are walked, then takes its total row and is closed.
void writemineralfiles(outputstate& state, levelfiles& files, mineraltotals& totals, std::ostream& err)
{
    const auto end = state.mineraltypekeys.end();
    auto key = state.mineraltypekeys.begin();
    while (key != end) {
        mineralkey parts = splitkey(*key);
        keytotal sums = sumkey(state, parts.mineral, parts.mineraltype, err);
        const std::string mineral = parts.mineral;
        const std::size_t m = nameindex(totals.minerals, mineral);
        if (m == totals.minerals.size()) {
            ++key;
            continue;
        }
        checkedfile file = files.open(m, mineral);
        for (;;) {
            const aggregatepeak<double> peak = peakofaggregate<double>(sums.yearsums, state.grid.minyear);
            labelcells(file, parts.mineraltype, parts.mineraltype);
            totalcells(file, sums.urr, peak.year, peak.rate, sums.yearsums);
            addkey(totals, m, sums, peak);
            ++key;
            if (key == end) {
                break;
            }
            parts = splitkey(*key);
            if (parts.mineral != mineral) {
                break;
            }
            sums = sumkey(state, parts.mineral, parts.mineraltype, err);
        }
        writeleveltotal(file, mineral, totals.bymineral.at(m), state.grid.minyear);
        files.close(file, m);
    }
}

}  // namespace

void writeplacereports(outputstate& state, std::ostream& out, std::ostream& err)
{
    levelfiles continentfiles(state, "Continents");
    checkedfile countriesfile(csvfile(state.outputsdir + "Countries.csv", filename::allowed, &out, state.log),
                              state.nonfinite);
    checkedfile continentsfile(csvfile(state.outputsdir + "Continents.csv", filename::allowed, unreported, state.log),
                               state.nonfinite);

    worldtotals world;
    world.continents.assign(state.continents.begin(), state.continents.end());
    world.bycontinent.resize(world.continents.size());
    if (countriesfile.isopen()) {
        world.yearsums.assign(state.grid.yearcount, 0.0f);
        writeheader(countriesfile, state.grid);
        writeheader(continentsfile, state.grid);
        for (const std::string& country : state.countries) {
            writecountryreport(state, country, countriesfile, world, out, err);
        }
    }

    writecontinentreports(state, continentfiles, world, continentsfile, countriesfile.isopen());

    if (countriesfile.isopen()) {
        const aggregatepeak<double> worldpeak = peakofaggregate<double>(world.yearsums, state.grid.minyear);
        writeworldrows(countriesfile, world.urr, worldpeak, world.yearsums, world.recyclerow, world.demandrow);
        writeworldrows(continentsfile, world.urr, worldpeak, world.yearsums, world.recyclerow, world.demandrow);
    }

    countriesfile.close();
    continentsfile.close();
    continentfiles.enterfailures();
}

void writemineralreports(outputstate& state, std::ostream& err)
{
    mineraltotals totals(state.minerals, state.grid.yearcount);
    levelfiles mineralfiles(state, "Minerals");
    checkedfile mineralsfile(csvfile(state.outputsdir + "Minerals.csv", filename::allowed, unreported, state.log),
                             state.nonfinite);
    writeheader(mineralsfile, state.grid);
    writemineralfiles(state, mineralfiles, totals, err);

    // The mineral total rows of the table, in mineral order.
    for (std::size_t m = 0; m < totals.minerals.size(); ++m) {
        if (!isspecialname(totals.minerals[m])) {
            writeleveltotal(mineralsfile, totals.minerals[m], totals.bymineral[m], state.grid.minyear);
        }
    }

    const aggregatepeak<double> worldpeak = peakofaggregate<double>(totals.worldsums, state.grid.minyear);
    writeworldrows(mineralsfile, totals.worldurr, worldpeak, totals.worldsums, totals.recyclerow, totals.demandrow);

    mineralsfile.close();
    mineralfiles.enterfailures();
}

}  // namespace supplysim
