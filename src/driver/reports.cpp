#include "driver/reports.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>

#include "driver/csvout.h"
#include "driver/filenamelimit.h"
#include "driver/reportnames.h"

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

namespace {

// The recycling or demand row of a summary table: the special name's peak narrowed to float and
// its yearly sums.
struct specialrow {
    bool present = false;
    float peakyear = -1.0f;
    float peakrate = -1.0f;
    std::vector<float> yearsums;
};

// The total row of a continent or a mineral, summed from its countries' or keys' totals: its URR,
// rounded to float after each addition, and its yearly sums.
struct continentormineraltotal {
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

// What the world rows of a summary table sum over the names of its first level, and the
// recycling and demand rows that the special names give it.
struct worldtotals {
    explicit worldtotals(std::size_t yearcount) : yearsums(yearcount, 0.0f) {}

    double urr = 0.0;
    std::vector<float> yearsums;
    specialrow recyclerow;
    specialrow demandrow;
};

// The world production row, then the recycling and demand rows of the series that exist.
void writeworldrows(checkedfile& file, const worldtotals& world, float minyear)
{
    const aggregatepeak<double> peak = peakofaggregate<double>(world.yearsums, minyear);
    labelcells(file, "Production", "Production");
    totalcells(file, world.urr, peak.year, peak.rate, world.yearsums);
    if (world.recyclerow.present) {
        writespecialrow(file, "Recycle", world.recyclerow);
    }
    if (world.demandrow.present) {
        writespecialrow(file, "Demand", world.demandrow);
    }
}

// Adds the totals of an ordinary name of the first level into the world; a special name gives
// the recycling or demand row its peak, narrowed to float, and its sums instead.
void addtoworld(worldtotals& world, const std::string& name, double urr, const std::vector<float>& yearsums,
                const aggregatepeak<double>& peak)
{
    if (!isspecialname(name)) {
        world.urr += urr;
        addsums(world.yearsums, yearsums);
        return;
    }
    specialrow& row = name == recyclename ? world.recyclerow : world.demandrow;
    row.present = true;
    row.peakyear = static_cast<float>(peak.year);
    row.peakrate = static_cast<float>(peak.rate);
    row.yearsums = yearsums;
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
        checkedfile file(csvfile(state_.outputsdir + folder_ + "/" + name + resultfileextension, checkfilename(name), unreported,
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

// The total row of a continent or a mineral, with its peak, in its own file or in the summary
// table.
void writeleveltotal(checkedfile& file, const std::string& name, const continentormineraltotal& total,
                     const aggregatepeak<float>& peak)
{
    labelcells(file, name, name);
    totalcells(file, total.urr, peak.year, peak.rate, total.yearsums);
}

// One part of a continent's or a mineral's report (a country, a mineral+type key): its row in the
// level's file, labelled `first` and `rest`, and its sums added into the level's total. Returns
// the part's peak.
aggregatepeak<double> writepartrow(checkedfile& file, const std::string& first, const std::string& rest,
                                   double urr, const std::vector<float>& yearsums, float minyear,
                                   continentormineraltotal& total)
{
    const aggregatepeak<double> peak = peakofaggregate<double>(yearsums, minyear);
    labelcells(file, first, rest);
    totalcells(file, urr, peak.year, peak.rate, yearsums);
    total.urr = addrounded(total.urr, urr);
    addsums(total.yearsums, yearsums);
    return peak;
}

// The end of a continent's or a mineral's report: its total row, with its peak, in its own file
// and, for an ordinary name, in the summary table of its level.
void closelevelreport(checkedfile& file, const std::string& name, const continentormineraltotal& total,
                      float minyear, checkedfile& summaryfile)
{
    const aggregatepeak<float> peak = peakofaggregate<float>(total.yearsums, minyear);
    writeleveltotal(file, name, total, peak);
    if (!isspecialname(name)) {
        writeleveltotal(summaryfile, name, total, peak);
    }
}

// The continent a country's records name: none yet, one, or more than one.
enum class continentcheck { none, one, mixed };

// What a country's report sums over its records.
struct countrytotals {
    explicit countrytotals(std::size_t yearcount) : yearsums(yearcount, 0.0f) {}

    double urr = 0.0;
    std::vector<float> yearsums;
};

// Adds record i's URR and values into a country's totals; returns how many values fell past the
// last column.
std::size_t addrecord(countrytotals& totals, const outputstate& state, std::size_t i)
{
    totals.urr += state.stats.urr.at(i);
    return addseries(totals.yearsums, state.gridoffset.at(i), state.results->at(i).series);
}

// The totals of a country, its records added again in record order.
countrytotals sumcountry(const outputstate& state, std::size_t country)
{
    countrytotals totals(state.grid.yearcount);
    for (const std::size_t i : state.names.countryrecords.at(country)) {
        addrecord(totals, state, i);
    }
    return totals;
}

// The rows of the records of the country at `country`, in record order, in its report, among
// them the row "odd the title is wrong" of every record whose title is not well formed, each
// also named on `out`. A record whose continent differs from the first one of the country has
// its row marked. Returns the country's totals; `continent` receives the position of the one
// continent its records name, or grouping::nogroup when they name more than one.
countrytotals writecountryrecords(checkedfile& countryfile, const outputstate& state, std::size_t country,
                                  std::size_t& continent, std::ostream& out, std::ostream& err)
{
    const reportnames& names = state.names;
    countrytotals totals(state.grid.yearcount);
    continentcheck check = continentcheck::none;
    const std::string* first = nullptr;  // the continent of the country's first record

    std::size_t next = 0;  // the next record whose title is not well formed
    const auto markersbefore = [&](std::size_t record) {
        for (; next < names.illformed.size() && names.illformed[next] < record; ++next) {
            const std::string& title = state.results->at(names.illformed[next]).title;
            out << "odd the title is wrong: " << title << "\n";
            countryfile.text("odd,the,title,is,wrong,");
            countryfile.cell(title);
            countryfile.endline();
        }
    };
    for (const std::size_t i : names.countryrecords.at(country)) {
        markersbefore(i);
        const titlesplit& t = state.titles.at(i);
        if (check == continentcheck::none) {
            check = continentcheck::one;
            first = &t.continent();
        } else if (check == continentcheck::mixed || t.continent() != *first) {
            countryfile.text("ISSUES EXISTS THIS IS THE WRONG CONTINENT: ");
            check = continentcheck::mixed;
        }
        for (const std::string& part : t.parts) {
            countryfile.cell(part);
        }
        writerecordcells(countryfile, state, i);
        const returningdata& record = state.results->at(i);
        notemoved(err, addrecord(totals, state, i), record.title, state, "reports by country and continent");
    }
    markersbefore(state.titles.size());
    continent = check == continentcheck::one ? nameindex(names.continents, *first) : grouping::nogroup;
    return totals;
}

// A country's report, then its total in its own report and in the Countries table (the recycling
// and demand names in the world's special rows instead). A country whose file cannot be written
// counts all the same. Returns the position of the one continent the country's records name, or
// grouping::nogroup.
std::size_t writecountryreport(outputstate& state, std::size_t country, checkedfile& countriesfile,
                               worldtotals& world, std::ostream& out, std::ostream& err)
{
    const std::string& name = state.names.countries.at(country);
    checkedfile countryfile(
        csvfile(state.outputsdir + "Countries/" + name + resultfileextension, checkfilename(name), &out, state.log),
        state.nonfinite);
    writeheader(countryfile, state.grid);
    std::size_t continent = grouping::nogroup;
    const countrytotals totals = writecountryrecords(countryfile, state, country, continent, out, err);

    const aggregatepeak<double> peak = peakofaggregate<double>(totals.yearsums, state.grid.minyear);
    labelcells(countryfile, name, name);
    totalcells(countryfile, totals.urr, peak.year, peak.rate, totals.yearsums);
    if (!isspecialname(name)) {
        labelcells(countriesfile, name, name);
        totalcells(countriesfile, totals.urr, peak.year, peak.rate, totals.yearsums);
    }
    addtoworld(world, name, totals.urr, totals.yearsums, peak);
    countryfile.close();
    return continent;
}

// Every continent's report in its turn: the total rows of its countries (`countries`, in country
// order), their totals summed again from their records, then its own total row, also in the
// Continents table.
void writecontinentreports(const outputstate& state, levelfiles& files, const grouping& countries,
                           checkedfile& continentsfile)
{
    const reportnames& names = state.names;
    for (std::size_t c = 0; c < names.continents.size(); ++c) {
        const std::string& continent = names.continents[c];
        checkedfile file = files.open(c, continent);
        continentormineraltotal total{0.0f, std::vector<float>(state.grid.yearcount, 0.0f)};
        for (const std::size_t country : countries.at(c)) {
            const countrytotals totals = sumcountry(state, country);
            writepartrow(file, continent, names.countries.at(country), totals.urr, totals.yearsums, state.grid.minyear,
                         total);
        }
        closelevelreport(file, continent, total, state.grid.minyear, continentsfile);
        files.close(file, c);
    }
}

// A mineral+type key's URR, the double sum of its records' values, and its yearly sums.
struct keytotal {
    double urr = 0.0;
    std::vector<float> yearsums;
};

// The sums of the records of the key at `key`, in record order, their values placed by truncated
// years.
keytotal sumkey(const outputstate& state, std::size_t key, std::ostream& err)
{
    keytotal sums{0.0, std::vector<float>(state.grid.yearcount, 0.0f)};
    for (const std::size_t i : state.names.keyrecords.at(key)) {
        const returningdata& record = state.results->at(i);
        notemoved(err, addseries(sums.yearsums, state.truncoffset.at(i), record.series), record.title, state,
                  "reports by mineral");
        for (const mypair& p : record.series) {
            sums.urr += p.value;
        }
    }
    return sums;
}

// The report of the mineral at `m`: the row of each of its keys, in key order, labelled with the
// key's mineral type, then its own total row, also in Minerals.csv for an ordinary mineral. Each
// key is added into the world as it is written.
void writemineralreport(const outputstate& state, levelfiles& files, std::size_t m, checkedfile& mineralsfile,
                        worldtotals& world, std::ostream& err)
{
    const reportnames& names = state.names;
    const std::string& mineral = names.minerals.at(m);
    checkedfile file = files.open(m, mineral);
    continentormineraltotal total{0.0f, std::vector<float>(state.grid.yearcount, 0.0f)};
    for (const std::size_t key : names.mineralkeys.at(m)) {
        const keytotal sums = sumkey(state, key, err);
        const std::span<const std::size_t> records = names.keyrecords.at(key);
        const std::string& mineraltype = state.titles.at(records.empty() ? 0 : records[0]).mineraltype();
        const aggregatepeak<double> peak =
            writepartrow(file, mineraltype, mineraltype, sums.urr, sums.yearsums, state.grid.minyear, total);
        addtoworld(world, mineral, sums.urr, sums.yearsums, peak);
    }
    closelevelreport(file, mineral, total, state.grid.minyear, mineralsfile);
    files.close(file, m);
}

// What the file of one mineral left to be named on standard error: its warnings and its rows
// that are not finite (a range of state.nonfinite).
struct mineralnotes {
    std::string warnings;
    std::size_t rowsbegin = 0;
    std::size_t rowsend = 0;
};

// The mineral files are written in mineral order, but their warnings and their rows that are
// not finite are named in the order of the minerals' first keys, the order in which this
// program has always named them. The two differ where a mineral's name begins another's and the
// next byte of the longer one sorts before "+": "Coal" before "Coal Bed", but "Coal Bed+Gas"
// before "Coal+Hard".
void nameinkeyorder(outputstate& state, std::size_t mark, const std::vector<mineralnotes>& notes, std::ostream& err)
{
    const reportnames& names = state.names;
    const auto firstkey = [&](std::size_t m) {
        const std::span<const std::size_t> keys = names.mineralkeys.at(m);
        return keys.empty() ? names.keys.size() : keys[0];
    };
    std::vector<std::size_t> order(notes.size());
    for (std::size_t m = 0; m < order.size(); ++m) {
        order[m] = m;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return firstkey(a) < firstkey(b); });
    std::vector<nonfiniterow> rows;
    for (const std::size_t m : order) {
        const mineralnotes& note = notes.at(m);
        err << note.warnings;
        for (std::size_t r = note.rowsbegin; r < note.rowsend; ++r) {
            rows.push_back(std::move(state.nonfinite.at(r)));
        }
    }
    state.nonfinite.resize(std::min(mark, state.nonfinite.size()));
    std::move(rows.begin(), rows.end(), std::back_inserter(state.nonfinite));
}

}  // namespace

void writeplacereports(outputstate& state, std::ostream& out, std::ostream& err)
{
    const reportnames& names = state.names;
    levelfiles continentfiles(state, "Continents");
    checkedfile countriesfile(csvfile(state.outputsdir + "Countries.csv", filename::allowed, &out, state.log),
                              state.nonfinite);
    checkedfile continentsfile(csvfile(state.outputsdir + "Continents.csv", filename::allowed, unreported, state.log),
                               state.nonfinite);
    writeheader(countriesfile, state.grid);
    writeheader(continentsfile, state.grid);

    worldtotals world(state.grid.yearcount);
    std::vector<std::size_t> continentof(names.countries.size(), grouping::nogroup);
    for (std::size_t country = 0; country < names.countries.size(); ++country) {
        continentof[country] = writecountryreport(state, country, countriesfile, world, out, err);
    }
    writecontinentreports(state, continentfiles, grouping(continentof, names.continents.size()), continentsfile);

    writeworldrows(countriesfile, world, state.grid.minyear);
    writeworldrows(continentsfile, world, state.grid.minyear);
    countriesfile.close();
    continentsfile.close();
    continentfiles.enterfailures();
}

void writemineralreports(outputstate& state, std::ostream& err)
{
    levelfiles mineralfiles(state, "Minerals");
    // The table's rows that are not finite are named after those of the mineral files.
    std::vector<nonfiniterow> tablerows;
    checkedfile mineralsfile(csvfile(state.outputsdir + "Minerals.csv", filename::allowed, unreported, state.log),
                             tablerows);
    writeheader(mineralsfile, state.grid);

    worldtotals world(state.grid.yearcount);
    const std::size_t mark = state.nonfinite.size();
    std::vector<mineralnotes> notes(state.names.minerals.size());
    for (std::size_t m = 0; m < notes.size(); ++m) {
        std::ostringstream warnings;
        notes[m].rowsbegin = state.nonfinite.size();
        writemineralreport(state, mineralfiles, m, mineralsfile, world, warnings);
        notes[m].rowsend = state.nonfinite.size();
        notes[m].warnings = warnings.str();
    }
    nameinkeyorder(state, mark, notes, err);

    writeworldrows(mineralsfile, world, state.grid.minyear);
    std::move(tablerows.begin(), tablerows.end(), std::back_inserter(state.nonfinite));
    mineralsfile.close();
    mineralfiles.enterfailures();
}

}  // namespace supplysim
