#include "driver/validation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "driver/csvout.h"

namespace supplysim {

namespace {

// Bytes that would garble a message line are shown as \xNN.
std::string printable(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
            shown += buffer;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

std::string formatproblem(const inputproblem& problem)
{
    std::string text = problem.file;
    if (problem.line > 0) {
        text += ":" + std::to_string(problem.line);
        if (problem.column > 0) {
            text += ":" + std::to_string(problem.column);
        }
    }
    text += ": ";
    if (problem.hasvalue) {
        text += "value '" + printable(problem.value) + "': ";
    }
    text += problem.reason;
    return text;
}

inputproblem cellproblem(const std::string& file, const inputrow& row, std::size_t column, std::string reason)
{
    inputproblem p;
    p.file = file;
    p.line = row.line;
    p.column = column;
    if (column >= 1 && column <= row.cells.size()) {
        p.hasvalue = true;
        p.value = row.cells[column - 1];
    }
    p.reason = std::move(reason);
    return p;
}

inputproblem interactionproblem(const inputtables& tables, std::size_t line, std::string reason)
{
    const interactionsource& source = tables.interactionsources.at(line - 1);
    inputproblem p;
    p.file = tables.interactionpath;
    p.line = line;
    p.column = source.column;
    p.hasvalue = true;
    p.value = source.text;
    p.reason = std::move(reason);
    return p;
}

void problemlist::push_back(inputproblem problem)
{
    if (problem.line > 0) {
        if (refusedcell(problem.file, problem.line, problem.column)) {
            return;
        }
        std::size_t f = fileindex(problem.file);
        if (f == unnamed) {
            files_.push_back(problem.file);
            f = files_.size() - 1;
        }
        refused_.emplace(f, problem.line, problem.column);
    }
    problems_.push_back(std::move(problem));
}

bool problemlist::refused(const std::string& file, const inputrow& row,
                          std::initializer_list<std::size_t> columns) const
{
    return std::any_of(columns.begin(), columns.end(),
                       [&](std::size_t c) { return refusedcell(file, row.line, c); });
}

bool problemlist::refused(const inputtables& tables, std::initializer_list<std::size_t> lines) const
{
    return std::any_of(lines.begin(), lines.end(), [&](std::size_t line) {
        return refusedcell(tables.interactionpath, line, tables.interactionsources.at(line - 1).column);
    });
}

bool problemlist::refusedcell(const std::string& file, std::size_t line, std::size_t column) const
{
    const std::size_t f = fileindex(file);
    return f != unnamed && (refused_.count({f, line, column}) > 0 || refused_.count({f, line, 0}) > 0);
}

std::size_t problemlist::fileindex(const std::string& file) const
{
    const auto found = std::find(files_.begin(), files_.end(), file);
    return found == files_.end() ? unnamed : static_cast<std::size_t>(found - files_.begin());
}

bool truncationfitsint(double v)
{
    return v > -2147483649.0 && v < 2147483648.0;
}

bool roundstofinitefloat(double v)
{
    // Halfway between the largest float and the next power of two rounds (to even) to infinity.
    return std::fabs(v) < 0x1.ffffffp+127;
}

std::vector<inputproblem> validateinputs(const inputtables& tables, int horizon)
{
    problemlist found;
    checktableinputs(tables, found);
    // Without all 24 parameters no further check has its values.
    if (tables.interactionlines >= interactionline::count) {
        checkfieldinputs(tables, found);
        checkmineinputs(tables, found);
        checkruninputs(tables, found);
        checkmemoryinputs(tables, found);
        checkhorizoninputs(tables, horizon, found);
    }
    std::vector<inputproblem> problems = std::move(found).take();
    sortproblems(problems, tables);
    return problems;
}

void sortproblems(std::vector<inputproblem>& problems, const inputtables& tables)
{
    const auto filerank = [&](const std::string& file) {
        return file == tables.interactionpath ? 0 : file == tables.minepath ? 1 : file == tables.fieldpath ? 2 : 3;
    };
    std::stable_sort(problems.begin(), problems.end(), [&](const inputproblem& a, const inputproblem& b) {
        return std::make_tuple(filerank(a.file), a.line, a.column) < std::make_tuple(filerank(b.file), b.line, b.column);
    });
}

namespace {

// The cells of an accepted line that the reader turns into numbers: 7 to 17, a given cap
// limit, the given cells of a change record that is taken, and the disruption triples taken.
std::vector<std::size_t> numbercolumns(const inputrow& row)
{
    std::vector<std::size_t> columns;
    for (std::size_t c = column::startyear; c <= column::lastrequired; ++c) {
        columns.push_back(c);
    }
    if (cellgiven(row.cells, column::caplimit)) {
        columns.push_back(column::caplimit);
    }
    if (changerecordtaken(row.cells)) {
        for (std::size_t c = column::changeyear; c <= column::changecaplimit; ++c) {
            if (cellgiven(row.cells, c)) {
                columns.push_back(c);
            }
        }
    }
    for (const std::size_t first : takendisruptions(row.cells)) {
        columns.push_back(first);
        columns.push_back(first + 1);
        columns.push_back(first + 2);
    }
    return columns;
}

// The title cells name result files: the raw file is the title and ".csv"; for a title of six
// parts the continent, country and mineral reports are the name and ".csv". A name already
// refused is not measured again in a longer one.
void checktitle(const std::string& file, const inputrow& row, problemlist& problems)
{
    bool refused = false;
    bool sixparts = true;
    for (std::size_t c = 1; c <= titleparts; ++c) {
        const std::string& cell = row.cells.at(c - 1);
        if (cell.find('/') != std::string::npos) {
            problems.push_back(cellproblem(file, row, c, "a title cell may not hold '/'"));
            refused = true;
        } else if (cell.find('\0') != std::string::npos) {
            problems.push_back(cellproblem(file, row, c, "a title cell may not hold a NUL character"));
            refused = true;
        }
        sixparts = sixparts && cell.find(titleseparator) == std::string::npos;
    }
    if (refused) {
        return;
    }
    constexpr std::size_t extension = 4;  // ".csv"
    const auto toolong = [](std::size_t bytes) {
        return "would be " + std::to_string(bytes) + " bytes long; a file name may have at most " +
               std::to_string(maxfilenamebytes);
    };
    if (sixparts) {
        const std::pair<std::size_t, const char*> reports[] = {
            {1, "continent"}, {2, "country"}, {4, "mineral"}};
        for (const auto& [c, report] : reports) {
            const std::size_t bytes = row.cells.at(c - 1).size() + extension;
            if (bytes > maxfilenamebytes) {
                problems.push_back(cellproblem(file, row, c,
                                               std::string("the file name of the ") + report +
                                                   " report, the name and \".csv\", " + toolong(bytes)));
                refused = true;
            }
        }
    }
    if (refused) {
        return;
    }
    const std::string title = titleofcells(row.cells);
    if (title.size() + extension > maxfilenamebytes) {
        inputproblem p = cellproblem(file, row, 1,
                                     "the raw file name, the title (cells 1 to 6 joined by '+') and \".csv\", " +
                                         toolong(title.size() + extension));
        p.value = title;
        problems.push_back(std::move(p));
    }
}

void checkrows(const std::string& file, const std::vector<inputrow>& rows, problemlist& problems)
{
    for (const inputrow& row : rows) {
        checktitle(file, row, problems);
        for (const std::size_t c : numbercolumns(row)) {
            if (!std::isfinite(cellnumber(row.cells, c))) {
                problems.push_back(cellproblem(file, row, c, "the number is infinite or not a number"));
            }
        }
        if (!truncationfitsint(cellnumber(row.cells, column::startyear))) {
            problems.push_back(cellproblem(file, row, column::startyear,
                                           "the start year does not fit a 32-bit integer"));
        }
    }
}

// "N lines", with a word on the empty last line that a final line end (or an empty file) gives.
std::string linecount(const inputtables& tables)
{
    const std::size_t n = tables.interactionlines;
    std::string text = std::to_string(n) + (n == 1 ? " line" : " lines");
    const bool lastempty = n >= 1 && n <= interactionline::count && tables.interactionsources.at(n - 1).column == 0;
    if (lastempty) {
        text += n == 1 ? " (an empty file reads as one empty line)"
                       : " (a final line end counts as an empty last line)";
    }
    return text;
}

inputproblem refusalproblem(const std::string& file, const tablerefusal& refusal)
{
    inputproblem p;
    p.file = file;
    p.line = refusal.line;
    p.reason = refusal.reason;
    return p;
}

struct yearextreme {
    const std::string* file = nullptr;
    const inputrow* row = nullptr;
    double year = 0.0;
};

// The earliest and the latest start year among those not refused.
void findextremes(const std::string& file, const std::vector<inputrow>& rows, const problemlist& problems,
                  yearextreme& lowest, yearextreme& highest)
{
    for (const inputrow& row : rows) {
        if (problems.refused(file, row, {column::startyear})) {
            continue;
        }
        const double y = cellnumber(row.cells, column::startyear);
        if (lowest.row == nullptr || y < lowest.year) {
            lowest = {&file, &row, y};
        }
        if (highest.row == nullptr || y > highest.year) {
            highest = {&file, &row, y};
        }
    }
}

}  // namespace

void checktableinputs(const inputtables& tables, problemlist& problems)
{
    namespace il = interactionline;
    if (tables.interactionrefusal.refused()) {
        problems.push_back(refusalproblem(tables.interactionpath, tables.interactionrefusal));
    } else if (!tables.interactionfound || tables.interactionlines < il::count) {
        inputproblem p;
        p.file = tables.interactionpath;
        if (!tables.interactionfound) {
            p.reason = "the Interaction table could not be read; it needs 24 lines";
        } else {
            p.reason = "the Interaction table has " + linecount(tables) + "; it needs 24";
        }
        problems.push_back(std::move(p));
    } else {
        for (std::size_t line = 1; line <= il::count; ++line) {
            if (!std::isfinite(tables.interactionvalue(line))) {
                problems.push_back(interactionproblem(tables, line, "the number is infinite or not a number"));
            }
        }
        if (!truncationfitsint(tables.interactionvalue(il::yearoffset))) {
            problems.push_back(interactionproblem(tables, il::yearoffset,
                                                  "the year offset does not fit a 32-bit integer"));
        }
        if (tables.interactionvalue(il::demandscalenu) == 0.0) {
            problems.push_back(interactionproblem(tables, il::demandscalenu,
                                                  "demandscalenu may not be 0 (the demand-scale curve takes its reciprocal)"));
        }
    }
    for (const auto& [path, refusal] : {std::pair{&tables.minepath, &tables.minerefusal},
                                        std::pair{&tables.fieldpath, &tables.fieldrefusal}}) {
        if (refusal->refused()) {
            problems.push_back(refusalproblem(*path, *refusal));
        }
    }
    checkrows(tables.minepath, tables.depositrows, problems);
    checkrows(tables.fieldpath, tables.fieldsetrows, problems);

    yearextreme lowest;
    yearextreme highest;
    findextremes(tables.fieldpath, tables.fieldsetrows, problems, lowest, highest);
    findextremes(tables.minepath, tables.depositrows, problems, lowest, highest);
    if (lowest.row != nullptr && highest.year - lowest.year > 10000.0) {
        problems.push_back(cellproblem(*highest.file, *highest.row, column::startyear,
                                       "the start years span more than 10000 years (the earliest is at " +
                                           *lowest.file + ":" + std::to_string(lowest.row->line) + ")"));
    }
}

}  // namespace supplysim
