/*
 * Reads the Interaction, Mine and Field tables of a base directory into one inputtables, in that
 * order. Each reader hands readtextlines the table's path, found flag and refusal, then passes the
 * lines it returns to a parser. Interaction values go by line number into fixed slots, each with
 * the line, column and text it came from. Mine and Field data lines go through walkdatalines, and
 * each accepted row is stored beside the record parsed from its cells, so the two vectors stay
 * parallel.
 */
#include "driver/inputs.h"

#include <ostream>

#include "driver/datalines.h"
#include "driver/split.h"

namespace supplysim {

void parseinteraction(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out)
{
    // Every line is counted, including any past the 24 parameters.
    tables.interactionlines = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        interactionsource source;
        // Numbering is 1-based so that index i holds the value of interactionline i+1, which is
        // what interactionvalue reads back.
        source.line = i + 1;
        // An empty line keeps column 0 and empty text, and readnumber still gets that empty text.
        if (!line.empty()) {
            std::vector<std::string> cells = splitstring(line, ',');
            // The value is the second cell: for a line "growth,0.02" the text is "0.02", at column
            // 2.
            if (cells.size() >= 2) {
                source.column = 2;
                source.text = std::move(cells[1]);
            } else {
                // A line with no comma gives its whole text as the value, at column 1, after
                // printing a message with no newline.
                out << "There are issues";
                source.column = 1;
                source.text = line;
            }
        }
        // Lines beyond the 24 parameters are counted but not stored.
        if (i < interactionline::count) {
            tables.interaction[i] = readnumber(source.text);
            tables.interactionsources[i] = std::move(source);
        }
    }
}

namespace {

void warnmissing(std::ostream& err, const std::string& path, const char* what)
{
    err << "supplysim: warning: " << path << " could not be read; the run has no " << what << "\n";
}

}  // namespace

// A rejected Mine line is skipped silently; a rejected Field line prints "issues exist".
void parsemine(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err)
{
    // The empty message makes a rejected Mine line print nothing to out.
    walkdatalines(
        tables.minepath, lines, out, err,
        [&](inputrow row) {
            tables.deposits.push_back(parserecord(row.cells, minelayout));
            tables.depositrows.push_back(std::move(row));
        },
        "");
}

void parsefield(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err)
{
    walkdatalines(
        tables.fieldpath, lines, out, err,
        [&](inputrow row) {
            tables.fieldsets.push_back(parserecord(row.cells, fieldlayout));
            tables.fieldsetrows.push_back(std::move(row));
        },
        "issues exist\n");
}

void readinteraction(inputtables& tables, std::ostream& out)
{
    parseinteraction(tables, readtextlines(tables.interactionpath, tables.interactionfound, tables.interactionrefusal),
                     out);
}

void readmine(inputtables& tables, std::ostream& out, std::ostream& err)
{
    parsemine(tables, readtextlines(tables.minepath, tables.minefound, tables.minerefusal), out, err);
    // The warning is given only when the table was not found and no refusal was recorded.
    if (!tables.minefound && !tables.minerefusal.refused()) {
        warnmissing(err, tables.minepath, "deposits");
    }
}

void readfield(inputtables& tables, std::ostream& out, std::ostream& err)
{
    parsefield(tables, readtextlines(tables.fieldpath, tables.fieldfound, tables.fieldrefusal), out, err);
    if (!tables.fieldfound && !tables.fieldrefusal.refused()) {
        warnmissing(err, tables.fieldpath, "field sets");
    }
}

inputtables readinputtables(const std::string& basedir, std::ostream& out, std::ostream& err)
{
    inputtables tables;
    tables.interactionpath = inputpath(basedir, "Interaction");
    tables.minepath = inputpath(basedir, "Mine");
    tables.fieldpath = inputpath(basedir, "Field");
    readinteraction(tables, out);
    readmine(tables, out, err);
    readfield(tables, out, err);
    return tables;
}

}  // namespace supplysim
