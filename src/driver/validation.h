// Input the model has no defined outcome for is refused before the run starts. Every check runs
// on the tables as read; each problem found is one line on standard error, in the order of the
// files as they are read (Interaction, Mine, Field), then of line and column.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "driver/inputs.h"
#include "runs/horizon.h"
#include "runs/runlimits.h"

namespace supplysim {

struct inputproblem {
    std::string file;
    std::size_t line = 0;    // 0: the problem concerns no single line
    std::size_t column = 0;  // 0: the problem concerns no single cell
    bool hasvalue = false;
    std::string value;
    std::string reason;
};

// FILE:LINE:COLUMN: value 'V': reason (the parts a problem does not concern are left out).
std::string formatproblem(const inputproblem& problem);

// A problem with cell `column` (1-based) of an accepted Mine or Field line.
inputproblem cellproblem(const std::string& file, const inputrow& row, std::size_t column, std::string reason);
// A problem with the value of Interaction line `line`.
inputproblem interactionproblem(const inputtables& tables, std::size_t line, std::string reason);

// The problems the checks have found, and the values they refuse: each problem is reported once,
// at the value that causes it, and no check runs on a value an earlier check has refused.
//
// A problem that names a line refuses a value: with a column, the value of that cell; without one
// (column 0), every value of the line. A problem that names no line (line 0: a whole table, the
// whole run) refuses nothing. (interactionproblem names the line and the column the value was
// read from, as refused(tables, ...) looks it up.)
//
// How a check keeps to the rule:
// - A check of one value needs nothing more: push_back drops a problem whose value is already
//   refused, so the first reason given for a value stands.
// - A check that reads other values than the one it blames (a value derived from several cells,
//   a curve, a bound over a record) first asks refused() for every cell and Interaction line it
//   reads, and does not run when one of them is refused:
//       if (!problems.refused(file, row, {fieldcolumn::totalurr, fieldcolumn::numberfields})) { ... }
//       if (!problems.refused(tables, {interactionline::finalfrac})) { ... }
// - So checks run in an order where a value is checked on its own before it is used with others:
//   the groups run in the order of validateinputs, and a check that needs a bound of a later group
//   (such as the per-set counts of checkmemoryinputs) tests that bound itself.
class problemlist {
public:
    // Adds the problem unless the value it names is already refused.
    void push_back(inputproblem problem);

    // Some cell of the line `row` of `file` among `columns` is refused.
    bool refused(const std::string& file, const inputrow& row, std::initializer_list<std::size_t> columns) const;
    // The value of some Interaction line among `lines` (1-based) is refused.
    bool refused(const inputtables& tables, std::initializer_list<std::size_t> lines) const;

    bool empty() const { return problems_.empty(); }
    std::size_t size() const { return problems_.size(); }
    std::vector<inputproblem>::const_iterator begin() const { return problems_.begin(); }
    std::vector<inputproblem>::const_iterator end() const { return problems_.end(); }
    // The problems in the order they were found.
    std::vector<inputproblem> take() && { return std::move(problems_); }

private:
    static constexpr std::size_t unnamed = static_cast<std::size_t>(-1);
    bool refusedcell(const std::string& file, std::size_t line, std::size_t column) const;
    // The index of the file in files_, or unnamed.
    std::size_t fileindex(const std::string& file) const;

    std::vector<inputproblem> problems_;
    std::vector<std::string> files_;  // the files named, in the order first seen
    std::set<std::tuple<std::size_t, std::size_t, std::size_t>> refused_;  // file index, line, column
};

// Every check, in a fixed order, for a run of at most `horizon` years; the problems as
// sortproblems leaves them.
std::vector<inputproblem> validateinputs(const inputtables& tables, int horizon = runhorizon);

// Sorts by file (Interaction, Mine, Field, as they are read; any other file after them), line and
// column. A problem without a line (a whole table, the run) comes first in its file, one without
// a column first on its line; problems at the same place keep the order they were found in.
void sortproblems(std::vector<inputproblem>& problems, const inputtables& tables);

// The groups of checks: the tables themselves, the well side, the mine side, the whole run,
// the memory a record can need.
void checktableinputs(const inputtables& tables, problemlist& problems);
void checkfieldinputs(const inputtables& tables, problemlist& problems);
void checkmineinputs(const inputtables& tables, problemlist& problems);
void checkruninputs(const inputtables& tables, problemlist& problems);
// How many wells, fields and mines one record may ask for, and how much memory they may take
// together in the whole run.
void checkmemoryinputs(const inputtables& tables, problemlist& problems);
// What is sure to take the run past its horizon of `horizon` year columns or out of the years
// that 32-bit floats hold whole.
void checkhorizoninputs(const inputtables& tables, int horizon, problemlist& problems);
inline constexpr double maxwellsperset = 10000000.0;
inline constexpr double maxfieldsperset = 100000.0;
inline constexpr double maxminesperdeposit = 1000000.0;

// What the run's wells, fields and mines may take at most (bytesperwell, bytesperfield,
// bytesperfieldyear, fieldspanwellcurves, bytespermine), the limit of their total
// (runmemorylimit) and the longest well curve (longestwellcurve) are the run's own:
// runs/runlimits.h.

// Truncation toward zero of v fits a 32-bit signed integer (false for NaN and infinities).
bool truncationfitsint(double v);

// v rounds to a finite 32-bit float (false for NaN, infinities and values past the largest float).
bool roundstofinitefloat(double v);
// Why a Mine or Field totalurr that does not round to a finite float is refused.
inline constexpr const char* totalurrfloatreason =
    "totalurr must fit a 32-bit float, at most 3.40282e+38 (the results and their totals are kept in such floats)";

}  // namespace supplysim
