// The three input tables as read: the Interaction values with where each came from, and the
// accepted lines of the Mine and Field tables beside the records made of them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "driver/tablefile.h"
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

// The tables of one base directory: their paths, whether each was found and why one that is there
// was refused, the Interaction values and the Mine and Field records with their lines.
struct inputtables {
    std::string interactionpath;
    std::string minepath;
    std::string fieldpath;
    bool interactionfound = false;
    bool minefound = false;
    bool fieldfound = false;
    // Why a table that is there was not read (it cannot be opened or read, is not a regular file,
    // has a carriage return that ends no line, is too large); empty otherwise.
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

}  // namespace supplysim
