// The mine side: values for which the deposit step or its set-up have no defined outcome
// (fractional year indices, a reserve-growth level that divides by 0, new mines of no URR whose
// final push never ends, mines too long to book, upgrades whose added unit has a negative URR).
#include <cmath>
#include <sstream>
#include <string>

#include "driver/minechecks.h"

#include "driver/cells.h"
#include "driver/columns.h"
#include "driver/numberfits.h"
#include "models/deposit.h"
#include "runs/setup.h"

namespace supplysim {

namespace {

const char* const fractionalyear = "a deposit's year index would carry a fraction";

bool fractional(double v)
{
    return std::isfinite(v) && std::trunc(v) != v;
}

// The start years of every record must be whole once a deposit runs: the run's first year is
// the earliest of them all.
void checkwholestartyears(const std::string& file, const std::vector<inputrow>& rows, problemlist& problems)
{
    for (const inputrow& row : rows) {
        if (fractional(cellnumber(row.cells, column::startyear))) {
            problems.push_back(cellproblem(file, row, column::startyear,
                                           std::string("the start year must be a whole number in a run with "
                                                       "deposits (") +
                                               fractionalyear + ")"));
        }
    }
}

// The deposit's own values, each on its own: the peak and life curves, the ramp, growthcoef, a
// change record's growthcoef, upgradeyears and totalurr.
void checkdepositvalues(const reservdata& d, const std::string& file, const inputrow& row, problemlist& problems)
{
    const auto positive = [&](double value, std::size_t column, const char* name) {
        if (!(value > 0.0)) {
            problems.push_back(cellproblem(file, row, column,
                                           std::string(name) + " must be above 0 (new mines of no URR never " +
                                               "fill the deposit)"));
        }
    };
    positive(d.peakearly, minecolumn::peakearly, "peakearly");
    positive(d.peaklate, minecolumn::peaklate, "peaklate");
    positive(d.lifeearly, minecolumn::lifeearly, "lifeearly");
    positive(d.lifelate, minecolumn::lifelate, "lifelate");
    positive(d.rampyears, minecolumn::rampyears, "rampyears");
    const auto notlonger = [&](double value, std::size_t column, const char* name) {
        if (value > longestminelife) {
            problems.push_back(cellproblem(file, row, column,
                                           std::string(name) + " may not exceed " + numbertext(longestminelife) +
                                               " years (a mine's production is booked over its whole life)"));
        }
    };
    notlonger(d.lifeearly, minecolumn::lifeearly, "lifeearly");
    notlonger(d.lifelate, minecolumn::lifelate, "lifelate");
    if (std::exp(-d.growthcoef) - 1 == 0.0) {
        problems.push_back(cellproblem(file, row, minecolumn::growthcoef,
                                       "growthcoef may not be 0 or so near 0 that exp(-growthcoef) is 1 (the "
                                       "reserve-growth level divides by exp(-growthcoef) - 1)"));
    }
    if (!d.prefchanges.empty() && cellgiven(row.cells, column::changevalue) && d.prefchanges.front().growthcoef == 0.0) {
        problems.push_back(cellproblem(file, row, column::changevalue,
                                       "a change record's growthcoef may not be 0 (the change rescales the "
                                       "cumulative production by old / new growthcoef)"));
    }
    if (std::isfinite(d.upgradeyears) && d.upgradeyears < 0.0) {
        // A mine qualifies when its reserves pass five ramp volumes plus upgradeyears of
        // doubled output: below five its added unit gets a negative plateau and, below one,
        // a negative URR.
        problems.push_back(cellproblem(file, row, minecolumn::upgradeyears,
                                       "upgradeyears may not be negative (an upgraded mine's added unit could "
                                       "get a negative URR)"));
    }
    if (!(d.totalurr > 0.0)) {
        problems.push_back(cellproblem(file, row, minecolumn::totalurr, "totalurr must be above 0"));
    }
    if (!roundstofinitefloat(d.totalurr)) {
        problems.push_back(cellproblem(file, row, minecolumn::totalurr, totalurrfloatreason()));
    }
}

// The first mine's size reads the start, the peak and life curves, the ramp and totalurr: checked
// only when none of them is refused.
void checkfirstmine(const inputtables& tables, const reservdata& d, const inputrow& row, double yearoffset,
                    problemlist& problems)
{
    const std::string& file = tables.minepath;
    if (problems.refused(tables, {interactionline::yearoffset}) ||
        problems.refused(file, row,
                         {column::startyear, minecolumn::peakearly, minecolumn::peaklate, minecolumn::lifeearly,
                          minecolumn::lifelate, minecolumn::peakmidyear, minecolumn::peaksteep, minecolumn::rampyears,
                          minecolumn::totalurr})) {
        return;
    }
    const double firsturr = startdeposit(d, yearoffset).state.newmineurr;
    if (!(firsturr > 0.0)) {
        std::ostringstream reason;
        reason << "the first new mine's URR (" << firsturr << ") must be above 0";
        problems.push_back(cellproblem(file, row, minecolumn::peakearly, reason.str()));
    }
}

}  // namespace

void checkmineinputs(const inputtables& tables, problemlist& problems)
{
    if (tables.deposits.empty()) {
        return;
    }
    const double yearoffset = tables.interactionvalue(interactionline::yearoffset);
    if (fractional(yearoffset)) {
        problems.push_back(interactionproblem(
            tables, interactionline::yearoffset,
            std::string("the year offset must be a whole number in a run with deposits (") + fractionalyear + ")"));
    }
    checkwholestartyears(tables.fieldpath, tables.fieldsetrows, problems);
    checkwholestartyears(tables.minepath, tables.depositrows, problems);

    for (std::size_t i = 0; i < tables.deposits.size(); ++i) {
        const reservdata& d = tables.deposits[i];
        const inputrow& row = tables.depositrows.at(i);
        checkdepositvalues(d, tables.minepath, row, problems);
        checkfirstmine(tables, d, row, yearoffset, problems);
    }
}

}  // namespace supplysim
