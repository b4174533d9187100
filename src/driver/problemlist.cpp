/*
 * Builds input problems from a table cell or an interaction line and formats each as
 * file:line:column: value '…': reason. problemlist records where each problem it keeps lies and
 * drops a later one on a cell already refused, or on any cell of a line refused whole (column 0),
 * so each cell is reported once. sortproblems then orders them for printing.
 */
#include "driver/problemlist.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

namespace supplysim {

namespace {

// Bytes that would garble a message line are shown as \xNN.
std::string printable(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes and DEL are escaped (a tab shows as \x09); bytes from 0x80 up pass
        // unchanged.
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

std::string numbertext(double v)
{
    // The stream's default format: six significant digits.
    std::ostringstream text;
    text << v;
    return text.str();
}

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
    // Column 0, or one past the row's cells, leaves the problem without a value.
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
    // A problem without a line is always kept and refuses nothing.
    if (problem.line > 0) {
        if (refusedcell(problem.file, problem.line, problem.column)) {
            return;
        }
        // Files are kept as indexes into files_, so each refusal key is an index, line and column.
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
    // A refusal at column 0 covers every column of its line.
    return f != unnamed && (refused_.count({f, line, column}) > 0 || refused_.count({f, line, 0}) > 0);
}

std::size_t problemlist::fileindex(const std::string& file) const
{
    const auto found = std::find(files_.begin(), files_.end(), file);
    return found == files_.end() ? unnamed : static_cast<std::size_t>(found - files_.begin());
}

void sortproblems(std::vector<inputproblem>& problems, const inputtables& tables)
{
    const auto filerank = [&](const std::string& file) {
        // Interaction file first, then mines, fields, and any other; the stable sort keeps
        // insertion order among equal positions.
        return file == tables.interactionpath ? 0 : file == tables.minepath ? 1 : file == tables.fieldpath ? 2 : 3;
    };
    std::stable_sort(problems.begin(), problems.end(), [&](const inputproblem& a, const inputproblem& b) {
        return std::make_tuple(filerank(a.file), a.line, a.column) < std::make_tuple(filerank(b.file), b.line, b.column);
    });
}

}  // namespace supplysim
