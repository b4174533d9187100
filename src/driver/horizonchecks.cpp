// The run's horizon: a run covers at most `horizon` year columns, the most the raw summary and
// the reports hold. Input whose run is sure to need more, or whose years would leave those that
// the result series' 32-bit floats hold whole, is refused here; the run stops what still
// reaches the horizon.
#include <algorithm>
#include <cmath>
#include <string>

#include "driver/horizonchecks.h"

#include "driver/columns.h"
#include "runs/horizon.h"
#include "runs/yearframe.h"

namespace supplysim {

namespace {

// One record of either table, as the horizon checks see it.
struct recordview {
    const std::string* file = nullptr;
    const inputrow* row = nullptr;
    double startyear = 0.0;
    double runstart = 0.0;
    double totalurr = 0.0;
    double capfactor = 0.0;
    double caplimit = 0.0;
    bool changed = false;  // a change record is taken
    double changeyear = 0.0;
    double changecapfactor = 0.0;
    double changecaplimit = 0.0;
};

template <typename Record>
void addviews(const std::string& file, const std::vector<Record>& records, const std::vector<inputrow>& rows,
              startbaserule rule, double yearoffset, std::vector<recordview>& views)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        recordview v;
        v.file = &file;
        v.row = &rows.at(i);
        v.startyear = r.startyear;
        v.runstart = startyearsof(r.startyear, yearoffset, rule).runstart;
        v.totalurr = r.totalurr;
        v.capfactor = r.capfactor;
        v.caplimit = r.caplimit;
        if (!r.prefchanges.empty()) {
            v.changed = true;
            v.changeyear = r.prefchanges.front().year;
            v.changecapfactor = r.prefchanges.front().capfactor;
            v.changecaplimit = r.prefchanges.front().caplimit;
        }
        views.push_back(v);
    }
}

// The first pass in which a record whose first running year is `runstart` runs.
double firstrunningpass(double firstyear, double runstart)
{
    double pass = std::max(1.0, std::ceil(runstart - firstyear) + 1);
    while (pass > 1 && (pass - 1) + firstyear - 1 >= runstart) {
        pass -= 1;
    }
    while (pass + firstyear - 1 < runstart) {
        pass += 1;
    }
    return pass;
}

// A run cannot end before the pass after the first pass of its latest-starting record; the
// demand point of that pass is the least last year of its series. (The years are compared as
// doubles: beyond the years a float holds whole, the next check refuses the run.)
bool checkspan(const inputtables& tables, const std::vector<recordview>& views, const runyears& years,
               int horizon, problemlist& problems)
{
    const recordview* latest = nullptr;
    double latestpass = 0.0;
    for (const recordview& v : views) {
        const double pass = firstrunningpass(years.firstyear, v.runstart);
        if (latest == nullptr || pass > latestpass) {
            latest = &v;
            latestpass = pass;
        }
    }
    const double first = std::trunc(years.earlieststart);
    const double last = std::trunc(years.firstyear + latestpass + 1);
    const double columns = last - first + 1;
    if (columns <= horizon) {
        return true;
    }
    std::string reason = "the run would span at least " + yeartext(columns) + " years (" + yeartext(first) +
                         " to " + yeartext(last) + "), more than its horizon of " + std::to_string(horizon) +
                         " years";
    const double yearoffset = tables.interactionvalue(interactionline::yearoffset);
    if (yearoffset != 0.0) {
        reason += " (the year offset counts twice in a deposit's first running year)";
        problems.push_back(interactionproblem(tables, interactionline::yearoffset, reason));
    } else {
        problems.push_back(cellproblem(*latest->file, *latest->row, column::startyear, reason));
    }
    return false;
}

// Every year of the horizon is a whole year that a 32-bit float holds.
void checkfloatyears(const std::vector<recordview>& views, const runyears& years, int horizon,
                     problemlist& problems)
{
    const double first = std::trunc(years.earlieststart);
    const double last = first + horizon - 1;
    if (first > -exactfloatyears && last < exactfloatyears) {
        return;
    }
    const recordview* earliest = &views.front();
    for (const recordview& v : views) {
        if (v.startyear < earliest->startyear) {
            earliest = &v;
        }
    }
    const std::string range = "beyond the years a 32-bit float holds whole (magnitude below " +
                              yeartext(exactfloatyears) + ")";
    std::string reason;
    if (first > -exactfloatyears) {
        reason = "a run from year " + yeartext(first) + " may last to year " + yeartext(last) + " (its horizon of " +
                 std::to_string(horizon) + " years), " + range;
    } else {
        reason = "the run's series would start in year " + yeartext(first) + ", " + range;
    }
    problems.push_back(cellproblem(*earliest->file, *earliest->row, column::startyear, reason));
}

// A change record dated as many years after the run's first year as the horizon holds, or more,
// could never apply; it would only keep an idle record from being stopped.
void checkchangeyear(const recordview& v, double firstyear, int horizon, problemlist& problems)
{
    const double after = v.changeyear - firstyear;
    if (after < horizon) {
        return;
    }
    problems.push_back(cellproblem(*v.file, *v.row, column::changeyear,
                                   "the change record's year lies " + yeartext(after) +
                                       " years after the run's first year (" + yeartext(firstyear) +
                                       "), beyond its horizon of " + std::to_string(horizon) +
                                       " years: the change could never apply"));
}

// At a cap, a record produces at most caplimit / capfactor a year; its totalurr must fit the
// horizon at the largest cap it can have. A change record that removes the cap lifts this.
void checkcappedurr(const recordview& v, int horizon, problemlist& problems)
{
    if (!(v.capfactor > 0.0) || (v.changed && !(v.changecapfactor > 0.0)) || !(v.totalurr > 0.0)) {
        return;
    }
    const bool changeislarger = v.changed && v.changecaplimit / v.changecapfactor > v.caplimit / v.capfactor;
    const double largest = changeislarger ? v.changecaplimit / v.changecapfactor : v.caplimit / v.capfactor;
    const std::size_t cell = changeislarger ? column::changecaplimit : column::caplimit;
    if (!std::isfinite(largest) || problems.refused(*v.file, *v.row, {cell})) {
        return;
    }
    const double years = v.totalurr / largest;
    if (largest > 0.0 && years <= horizon) {
        return;
    }
    std::string reason;
    if (largest > 0.0) {
        reason = "at this cap (at most " + numbertext(largest) + " a year) totalurr " + numbertext(v.totalurr) + " takes " +
                 numbertext(years) + " years, more than the run's horizon of " + std::to_string(horizon) + " years";
    } else {
        reason = "a cap of " + numbertext(largest) + " admits no production: totalurr " + numbertext(v.totalurr) +
                 " is never produced within the run's horizon of " + std::to_string(horizon) + " years";
    }
    problems.push_back(cellproblem(*v.file, *v.row, cell, reason));
}

}  // namespace

void checkhorizoninputs(const inputtables& tables, int horizon, problemlist& problems)
{
    const double yearoffset = tables.interactionvalue(interactionline::yearoffset);
    std::vector<recordview> views;
    // A field set's start base is a whole year; a deposit's keeps its fraction.
    addviews(tables.fieldpath, tables.fieldsets, tables.fieldsetrows, startbaserule::truncated, yearoffset, views);
    addviews(tables.minepath, tables.deposits, tables.depositrows, startbaserule::untruncated, yearoffset, views);
    if (views.empty()) {
        return;
    }
    // Values an earlier check refused are not checked again.
    const bool startyearssound = std::none_of(views.begin(), views.end(), [&](const recordview& v) {
        return problems.refused(*v.file, *v.row, {column::startyear});
    });
    const bool yearoffsetsound = !problems.refused(tables, {interactionline::yearoffset});
    const runyears years = runyearsof(tables.fieldsets, tables.deposits, yearoffset);
    if (startyearssound && yearoffsetsound && checkspan(tables, views, years, horizon, problems)) {
        checkfloatyears(views, years, horizon, problems);
    }
    for (const recordview& v : views) {
        bool changesound = true;
        if (v.changed) {
            changesound = !problems.refused(*v.file, *v.row, {column::changeyear});
            if (changesound && startyearssound) {
                const std::size_t before = problems.size();
                checkchangeyear(v, years.firstyear, horizon, problems);
                changesound = problems.size() == before;
            }
        }
        if (changesound && !problems.refused(*v.file, *v.row, {column::totalurr})) {
            checkcappedurr(v, horizon, problems);
        }
    }
}

}  // namespace supplysim
