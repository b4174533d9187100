#include "driver/outputs.h"

#include <cmath>
#include <ostream>

#include "driver/reports.h"
#include "driver/split.h"
#include "driver/validation.h"

namespace supplysim {

bool isspecialname(const std::string& name)
{
    return name == demandname || name == recyclename;
}

seriesstatistics computestatistics(const std::vector<mypair>& series)
{
    seriesstatistics s;
    for (const mypair& p : series) {
        s.urr += p.value;
        if (p.value > s.peakrate) {
            s.peakrate = p.value;
            s.peakyear = p.year;
        }
    }
    return s;
}

namespace {

// The reason the year grid cannot be built, or "" when it can.
std::string gridproblem(const std::vector<returningdata>& results)
{
    for (const returningdata& r : results) {
        if (r.series.empty()) {
            continue;
        }
        const float first = r.series.front().year;
        const float last = r.series.back().year;
        if (!truncationfitsint(first) || !truncationfitsint(last)) {
            return "the series '" + r.title + "' has a first or last year that is not a finite whole-number year";
        }
        if (first > last) {
            return "the series '" + r.title + "' ends before it starts";
        }
    }
    return "";
}

// Each title split at the separator; well formed with exactly `titleparts` parts.
void splittitles(outputstate& state)
{
    state.titles.clear();
    state.titles.reserve(state.results->size());
    for (const returningdata& r : *state.results) {
        titlesplit t;
        t.parts = splitstring(r.title, titleseparator);
        t.wellformed = t.parts.size() == titleparts;
        state.titles.push_back(std::move(t));
    }
}

// The statistics depend on the series alone, so a record whose raw file cannot be written
// still has them and takes part in the grid and every report.
void computeallstatistics(const std::vector<returningdata>& results, recordstatistics& stats)
{
    stats = {};
    for (const returningdata& r : results) {
        const seriesstatistics s = computestatistics(r.series);
        stats.urr.push_back(s.urr);
        stats.peakyear.push_back(s.peakyear);
        stats.peakrate.push_back(s.peakrate);
    }
}

// The smallest first year and the largest last year of the series that have points. "Not set
// yet" is a flag of its own, so that a series starting or ending in year -1 counts.
void setgridbounds(const std::vector<returningdata>& results, yeargrid& grid)
{
    bool boundsset = false;
    for (const returningdata& r : results) {
        if (r.series.empty()) {
            continue;
        }
        const float first = r.series.front().year;
        const float last = r.series.back().year;
        if (!boundsset || first < grid.minyear) {
            grid.minyear = first;
        }
        if (!boundsset || last > grid.maxyear) {
            grid.maxyear = last;
        }
        boundsset = true;
    }
}

// Every series' first year and its columns in the grid.
void placeseries(outputstate& state)
{
    const std::vector<returningdata>& results = *state.results;
    const yeargrid& grid = state.grid;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::vector<mypair>& series = results[i].series;
        // A record without points has no first year; it is placed at the first column and adds
        // nothing to any sum.
        const float start = series.empty() ? grid.minyear : series.front().year;
        state.stats.seriesstart.push_back(start);
        const double difference = static_cast<double>(start) - static_cast<double>(grid.minyear);
        state.gridoffset[i] = static_cast<std::size_t>(std::ceil(difference));
        state.truncoffset[i] = static_cast<std::size_t>(static_cast<long long>(std::trunc(start)) - grid.firstyear);
    }
}

}  // namespace

bool preparestate(outputstate& state, std::ostream& err)
{
    const std::vector<returningdata>& results = *state.results;
    const std::size_t n = results.size();
    splittitles(state);
    recordstatistics& stats = state.stats;
    computeallstatistics(results, stats);

    state.gridoffset.assign(n, 0);
    state.truncoffset.assign(n, 0);
    state.grid = {};
    const std::string problem = gridproblem(results);
    if (!problem.empty()) {
        err << "supplysim: error: no year grid for the summary and the reports: " << problem << "\n";
        stats.seriesstart.assign(n, 0.0f);
        return false;
    }

    yeargrid& grid = state.grid;
    setgridbounds(results, grid);
    grid.firstyear = static_cast<long long>(std::trunc(grid.minyear));
    const long long lastyear = static_cast<long long>(std::trunc(grid.maxyear));
    const long long count = lastyear - grid.firstyear + 1;
    if (count < 1 || count > static_cast<long long>(maxgridcolumns)) {
        err << "supplysim: error: no year grid for the summary and the reports: the series span " << count
            << " year columns, more than " << maxgridcolumns << "\n";
        stats.seriesstart.assign(n, grid.minyear);
        return false;
    }
    grid.yearcount = static_cast<std::size_t>(count);
    placeseries(state);
    return true;
}

void writeheader(checkedfile& file, const yeargrid& grid)
{
    file.text("Continent,Country,Region,Mineral,Type,Number,URR,Peak Year,Peak Rate");
    for (std::size_t j = 0; j < grid.yearcount; ++j) {
        file.text(",");
        file.integer(grid.firstyear + static_cast<long long>(j));
    }
    file.endline();
}

void writerecordcells(checkedfile& file, const outputstate& state, std::size_t i)
{
    file.numbercell(state.stats.urr.at(i));
    file.numbercell(state.stats.peakyear.at(i));
    file.numbercell(state.stats.peakrate.at(i));
    for (std::size_t k = 0; k < state.gridoffset.at(i); ++k) {
        file.text(",");
    }
    for (const mypair& p : state.results->at(i).series) {
        file.numbercell(p.value);
    }
    file.endline();
}

namespace {

void writerawfiles(outputstate& state, std::ostream& out, std::ostream& err)
{
    std::set<std::string> seen;
    std::set<std::string> warned;
    for (const returningdata& r : *state.results) {
        if (!seen.insert(r.title).second && warned.insert(r.title).second) {
            err << "supplysim: warning: more than one result series has the title '" << r.title
                << "'; its raw file holds the last of them\n";
        }
        csvfile file(state.outputsdir + "Raw_Outputs/" + r.title + ".csv", filenameallowed(r.title), &out,
                     state.log);
        for (const mypair& p : r.series) {
            file.number(p.year);
            file.text(",");
            file.number(p.value);
            file.endline();
        }
        file.close();
    }
}

void writesummaryrows(outputstate& state, checkedfile& summary, std::ostream& out)
{
    writeheader(summary, state.grid);
    for (std::size_t i = 0; i < state.titles.size(); ++i) {
        const titlesplit& t = state.titles[i];
        if (!t.wellformed) {
            const std::string& title = state.results->at(i).title;
            out << "odd the title is wrong: " << title << "\n";
            summary.text("odd,the,title,is,wrong,");
            summary.cell(title);
        } else {
            state.continents.insert(t.parts[0]);
            state.countries.insert(t.parts[1]);
            state.minerals.insert(t.parts[3]);
            state.mineraltypekeys.insert(t.parts[3] + "+" + t.parts[4]);
            for (const std::string& part : t.parts) {
                summary.cell(part);
            }
        }
        writerecordcells(summary, state, i);
    }
}

}  // namespace

bool writeoutputs(const std::string& basedir, const std::vector<returningdata>& results, std::ostream& out,
                  std::ostream& err)
{
    outputstate state;
    state.outputsdir = basedir + "/" + "Outputs/";
    state.results = &results;
    const bool gridbuilt = preparestate(state, err);

    // What runs that were killed while they wrote left behind.
    for (const char* folder : {"", "Raw_Outputs/", "Countries/", "Continents/", "Minerals/"}) {
        removestaletemporaries(state.outputsdir + folder);
    }
    writerawfiles(state, out, err);
    if (gridbuilt) {
        // The raw summary stays open while the reports are written.
        checkedfile summary(csvfile(state.outputsdir + "Raw_Summary.csv", true, &out, state.log), state.nonfinite);
        if (summary.isopen()) {
            writesummaryrows(state, summary, out);
        }
        writeplacereports(state, out, err);
        writemineralreports(state, err);
        summary.close();
    }

    if (gridbuilt && state.log.failed.empty() && state.nonfinite.empty()) {
        return true;
    }
    out.flush();
    for (const std::string& path : state.log.failed) {
        err << "supplysim: error: could not write " << path << "\n";
    }
    if (!gridbuilt) {
        err << "supplysim: error: the raw summary and the reports were not written\n";
    }
    for (const nonfiniterow& row : state.nonfinite) {
        err << nonfiniterowmessage(row) << "\n";
    }
    return false;
}

}  // namespace supplysim
