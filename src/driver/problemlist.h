// The problems the input checks find: one problem names a file, and where it can, the line, the
// cell and the value; the list of them keeps each value to its first reason.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "driver/inputtables.h"

namespace supplysim {

struct inputproblem {
    std::string file;
    std::size_t line = 0;    // 0: the problem concerns no single line
    std::size_t column = 0;  // 0: the problem concerns no single cell
    bool hasvalue = false;
    std::string value;
    std::string reason;
};

// A number in a reason, in the default stream format (six significant digits).
std::string numbertext(double v);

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

// Sorts by file (Interaction, Mine, Field, as they are read; any other file after them), line and
// column. A problem without a line (a whole table, the run) comes first in its file, one without
// a column first on its line; problems at the same place keep the order they were found in.
void sortproblems(std::vector<inputproblem>& problems, const inputtables& tables);

}  // namespace supplysim
