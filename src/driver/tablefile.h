// Reading a table file into lines: where it is, what is refused before its lines are taken (not a
// regular file, unreadable, too large, a carriage return that ends no line), and how its text
// splits into lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace supplysim {

// The largest table this program reads, in bytes and in cells (a cell for every comma and every
// line): its lines and cells take memory in proportion to both.
inline constexpr std::size_t maxtablebytes = 16 * 1024 * 1024;
inline constexpr std::size_t maxtablecells = 2 * 1024 * 1024;

// Why a table file that exists was not read: the reason, and the line and cell it concerns.
struct tablerefusal {
    std::size_t line = 0;    // 0: none
    std::size_t column = 0;  // 0: none; else the cell's text is `value`
    std::string value{};
    std::string reason{};
    bool refused() const { return !reason.empty(); }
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
// opened or read (a link loop, no permission, a read error), one with a carriage return that
// does not end a line (lineendrefusal) and one larger than maxtablebytes or maxtablecells are not split into lines:
// each gives no lines and the reason in `refusal`.
std::vector<std::string> readtextlines(const std::string& path, bool& opened, tablerefusal& refusal);

// The refusal of a text that holds a carriage return with neither a line feed nor the end of the
// text after it, named at the first such one (its line, and the cell it falls in, as
// splittextlines and a split on "," make them), or none. A line feed ends a line and one carriage
// return before it belongs to the line end; a carriage return anywhere else would either join
// what follows it to its line (old Mac line ends, carriage returns alone) or, doubled before a
// line feed (line ends converted twice), stay in the line's last cell. The one exception, a
// carriage return that is the text's last byte, stays in the last line as it always has.
tablerefusal lineendrefusal(const std::string& content);

// Where a text passes maxtablecells (a cell for every comma and every line): the refusal of it, or
// none.
tablerefusal cellcountrefusal(const std::string& content);

}  // namespace supplysim
