#include "driver/resultgrid.h"

#include <cmath>
#include <ostream>

#include "driver/numberfits.h"

namespace supplysim {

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

void splittitles(outputstate& state)
{
    state.titles.clear();
    state.titles.reserve(state.results->size());
    for (const returningdata& r : *state.results) {
        state.titles.push_back(splittitle(r.title));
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
    state.names = groupnames(state.titles);
    // A record whose raw file cannot be written still has its statistics and takes part in the
    // grid and every report.
    state.stats = statisticsofrecords(results);
    recordstatistics& stats = state.stats;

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
    if (count < 1 || count > static_cast<long long>(state.maxcolumns)) {
        err << "supplysim: error: no year grid for the summary and the reports: the series span " << count
            << " year columns, more than " << state.maxcolumns << "\n";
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

}  // namespace supplysim
