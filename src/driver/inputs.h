// The three input tables under a base directory: Interaction (24 scalar parameters, one per
// line), Mine (one deposit per data line) and Field (one well-based resource set per data line).
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "driver/columns.h"
#include "runs/modelparams.h"
#include "runs/records.h"

namespace supplysim {

// 1-based line numbers of the Interaction parameters.
namespace interactionline {
inline constexpr std::size_t finalfrac = 1;
inline constexpr std::size_t yearoffset = 2;
inline constexpr std::size_t initialunitdemand = 3;
inline constexpr std::size_t growthrate = 4;
inline constexpr std::size_t maxunitdemand = 5;
inline constexpr std::size_t demandresponse = 6;
inline constexpr std::size_t wellgrowthfactor = 7;
inline constexpr std::size_t reservegrowthfactor = 8;
inline constexpr std::size_t fieldgrowthfactor = 9;
inline constexpr std::size_t deadbandwidth = 10;
inline constexpr std::size_t upgradefactor = 11;
inline constexpr std::size_t excessthreshold = 12;
inline constexpr std::size_t spinupyears = 13;
inline constexpr std::size_t demandscalelate = 14;
inline constexpr std::size_t demandscaleearly = 15;
inline constexpr std::size_t demandscalerate = 16;
inline constexpr std::size_t demandscalemidyear = 17;
inline constexpr std::size_t demandscaleq = 18;
inline constexpr std::size_t demandscalenu = 19;
inline constexpr std::size_t recyclelag = 20;
inline constexpr std::size_t recycleearly = 21;
inline constexpr std::size_t recyclelate = 22;
inline constexpr std::size_t recyclerate = 23;
inline constexpr std::size_t recyclemidyear = 24;
inline constexpr std::size_t count = 24;
}  // namespace interactionline

// Where an Interaction value came from: its physical line, the column of its value text
// (2, or 1 when the line has no comma, 0 for an empty line) and the text itself.
struct interactionsource {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string text;
};

// One accepted data line of the Mine or Field table: its physical line number (the header is
// line 1) and its cells.
struct inputrow {
    std::size_t line = 0;
    std::vector<std::string> cells;
};

// The largest table this program reads, in bytes and in cells (a cell for every comma and every
// line): its lines and cells take memory in proportion to both.
inline constexpr std::size_t maxtablebytes = 16 * 1024 * 1024;
inline constexpr std::size_t maxtablecells = 2 * 1024 * 1024;

// Why a table file that exists was not read: the reason, and the line it concerns (0: none).
struct tablerefusal {
    std::size_t line = 0;
    std::string reason;
    bool refused() const { return !reason.empty(); }
};

struct inputtables {
    std::string interactionpath;
    std::string minepath;
    std::string fieldpath;
    bool interactionfound = false;
    bool minefound = false;
    bool fieldfound = false;
    // Why a table that is there was not read (it cannot be opened or read, is not a regular file,
    // has old Mac line ends, is too large); empty otherwise.
    tablerefusal interactionrefusal;
    tablerefusal minerefusal;
    tablerefusal fieldrefusal;
    std::size_t interactionlines = 0;  // lines read, the final empty read included
    std::array<double, interactionline::count> interaction{};
    std::array<interactionsource, interactionline::count> interactionsources{};
    std::vector<reservdata> deposits;
    std::vector<inputrow> depositrows;  // parallel to deposits
    std::vector<reservwelldata> fieldsets;
    std::vector<inputrow> fieldsetrows;  // parallel to fieldsets

    double interactionvalue(std::size_t line) const { return interaction.at(line - 1); }
};

// basedir + "/" + "Inputs/" + stem + ".csv"; nothing inserted or removed.
std::string inputpath(const std::string& basedir, const std::string& stem);

// The lines of a text as a getline loop sees them: k line feeds give k + 1 lines; a carriage
// return before a line feed belongs to the line end.
std::vector<std::string> splittextlines(const std::string& content);

// The lines of a text file as a getline loop sees them: a file that ends with a line end gives a
// final empty line, an empty file one empty line, a file that is not there (or a directory)
// none. A carriage return before a line feed belongs to the line end. A file that is not a
// regular file (a FIFO, a device, a socket) is not opened, and one that is there but cannot be
// opened or read (a link loop, no permission, a read error), one with old Mac line ends
// (lineendrefusal) and one larger than maxtablebytes or maxtablecells are not split into lines:
// each gives no lines and the reason in `refusal`.
std::vector<std::string> readtextlines(const std::string& path, bool& opened, tablerefusal& refusal);

// A text whose first line (up to the first line feed, the carriage return before it not counted)
// holds a carriage return followed by more text: the refusal of it (a whole-table one), or none.
// Such a table has old Mac line ends, and a getline loop would read it as one line.
tablerefusal lineendrefusal(const std::string& content);

// Where a text passes maxtablecells (a cell for every comma and every line): the refusal of it, or
// none.
tablerefusal cellcountrefusal(const std::string& content);

// A number as strtod reads it in the C locale; text that does not begin with a number reads 0.
double readnumber(const std::string& text);

// The series title of an accepted Mine or Field line: cells 1 to 6 joined by "+".
std::string titleofcells(const std::vector<std::string>& cells);

// Cell n (1-based) exists, is not empty and is not "NA".
bool cellgiven(const std::vector<std::string>& cells, std::size_t n);
// The number in cell n (1-based); 0 when the line has no such cell.
double cellnumber(const std::vector<std::string>& cells, std::size_t n);
// A change record is taken from cells 19 to 21.
bool changerecordtaken(const std::vector<std::string>& cells);
// The first columns (22, 25, ...) of the disruption triples that are taken.
std::vector<std::size_t> takendisruptions(const std::vector<std::string>& cells);

// The readers on lines already read; the tables' paths and found flags are left alone.
// Messages of the readers ("There are issues", "issues exist") go to out; warnings of this
// program's own (a Mine or Field line skipped, with its line number and why) go to err.
void parseinteraction(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out);
void parsemine(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err);
void parsefield(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err);

// As the readers above, and a Mine or Field table not found is a warning on err.
void readinteraction(inputtables& tables, std::ostream& out);
void readmine(inputtables& tables, std::ostream& out, std::ostream& err);
void readfield(inputtables& tables, std::ostream& out, std::ostream& err);

// Reads the Interaction, Mine and Field tables under basedir, in that order.
inputtables readinputtables(const std::string& basedir, std::ostream& out, std::ostream& err);

// The arguments of the integrated run from the tables: the records, the Interaction values,
// the fixed type factors and fuel-share constants, "all", no growth changes, the
// recycling parameters behind a leading 0.0, and the report rows (reportrowsof, reports.h).
runarguments buildrunarguments(const inputtables& tables);

}  // namespace supplysim
