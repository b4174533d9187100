#include "driver/tablechecks.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "driver/cells.h"
#include "driver/columns.h"
#include "driver/filenamelimit.h"
#include "driver/numberfits.h"

namespace supplysim {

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

// A title cell names a file or a part of one: it may hold no '/' and no NUL character.
bool checktitlecells(const std::string& file, const inputrow& row, problemlist& problems)
{
    bool sound = true;
    for (std::size_t c = 1; c <= titleparts; ++c) {
        const std::string& cell = row.cells.at(c - 1);
        if (cell.find(filenameslash) != std::string::npos) {
            problems.push_back(cellproblem(file, row, c, "a title cell may not hold '/'"));
            sound = false;
        } else if (cell.find(filenamenul) != std::string::npos) {
            problems.push_back(cellproblem(file, row, c, "a title cell may not hold a NUL character"));
            sound = false;
        }
    }
    return sound;
}

std::string toolong(std::size_t bytes)
{
    return "would be " + std::to_string(bytes) + " bytes long; a file name may have at most " +
           std::to_string(maxfilenamebytes);
}

// For a title of six parts, the continent, country and mineral reports are the name and ".csv".
bool checkreportnames(const std::string& file, const inputrow& row, problemlist& problems)
{
    if (splittingtitlecell(row.cells) != 0) {
        return true;  // not six parts: no reports by name
    }
    bool sound = true;
    const std::pair<std::size_t, const char*> reports[] = {
        {column::continent, "continent"}, {column::country, "country"}, {column::mineral, "mineral"}};
    for (const auto& [c, report] : reports) {
        const std::size_t bytes = row.cells.at(c - 1).size() + resultfileextensionbytes;
        if (bytes > maxfilenamebytes) {
            problems.push_back(cellproblem(file, row, c,
                                           std::string("the file name of the ") + report +
                                               " report, the name and \".csv\", " + toolong(bytes)));
            sound = false;
        }
    }
    return sound;
}

// The title cells name result files: the raw file is the title and ".csv"; for a title of six
// parts the continent, country and mineral reports are the name and ".csv". A name already
// refused is not measured again in a longer one.
void checktitle(const std::string& file, const inputrow& row, problemlist& problems)
{
    if (!checktitlecells(file, row, problems) || !checkreportnames(file, row, problems)) {
        return;
    }
    const std::string title = titleofcells(row.cells);
    if (title.size() + resultfileextensionbytes > maxfilenamebytes) {
        inputproblem p = cellproblem(file, row, 1,
                                     "the raw file name, the title (cells 1 to " + std::to_string(titleparts) +
                                         " joined by '" + titleseparator + "') and \".csv\", " +
                                         toolong(title.size() + resultfileextensionbytes));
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
    p.column = refusal.column;
    p.hasvalue = refusal.column > 0;
    p.value = refusal.value;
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

// The Interaction table: there, whole, and its values sound.
void checkinteractiontable(const inputtables& tables, problemlist& problems)
{
    namespace il = interactionline;
    if (tables.interactionrefusal.refused()) {
        problems.push_back(refusalproblem(tables.interactionpath, tables.interactionrefusal));
        return;
    }
    if (!tables.interactionfound || tables.interactionlines < il::count) {
        inputproblem p;
        p.file = tables.interactionpath;
        const std::string needed = std::to_string(il::count);
        if (!tables.interactionfound) {
            p.reason = "the Interaction table could not be read; it needs " + needed + " lines";
        } else {
            p.reason = "the Interaction table has " + linecount(tables) + "; it needs " + needed;
        }
        problems.push_back(std::move(p));
        return;
    }
    for (std::size_t line = 1; line <= il::count; ++line) {
        if (!std::isfinite(tables.interactionvalue(line))) {
            problems.push_back(interactionproblem(tables, line, "the number is infinite or not a number"));
        }
    }
    if (!truncationfitsint(tables.interactionvalue(il::yearoffset))) {
        problems.push_back(interactionproblem(tables, il::yearoffset, "the year offset does not fit a 32-bit integer"));
    }
    if (tables.interactionvalue(il::demandscalenu) == 0.0) {
        problems.push_back(interactionproblem(tables, il::demandscalenu,
                                              "demandscalenu may not be 0 (the demand-scale curve takes its reciprocal)"));
    }
}

// The earliest and the latest start year of all records may lie at most longeststartyearspan
// apart; the latest is blamed.
void checkstartyearspan(const inputtables& tables, problemlist& problems)
{
    yearextreme lowest;
    yearextreme highest;
    findextremes(tables.fieldpath, tables.fieldsetrows, problems, lowest, highest);
    findextremes(tables.minepath, tables.depositrows, problems, lowest, highest);
    if (lowest.row != nullptr && highest.year - lowest.year > longeststartyearspan) {
        problems.push_back(cellproblem(*highest.file, *highest.row, column::startyear,
                                       "the start years span more than " + numbertext(longeststartyearspan) +
                                           " years (the earliest is at " + *lowest.file + ":" +
                                           std::to_string(lowest.row->line) + ")"));
    }
}

}  // namespace

void checktableinputs(const inputtables& tables, problemlist& problems)
{
    checkinteractiontable(tables, problems);
    for (const auto& [path, refusal] : {std::pair{&tables.minepath, &tables.minerefusal},
                                        std::pair{&tables.fieldpath, &tables.fieldrefusal}}) {
        if (refusal->refused()) {
            problems.push_back(refusalproblem(*path, *refusal));
        }
    }
    checkrows(tables.minepath, tables.depositrows, problems);
    checkrows(tables.fieldpath, tables.fieldsetrows, problems);
    checkstartyearspan(tables, problems);
}

}  // namespace supplysim
