// The three readers and the input checks on arbitrary bytes. The input is cut at its first two
// 0x1e bytes into the Interaction, Mine and Field texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "driver/inputs.h"
#include "driver/outputshape.h"
#include "driver/validation.h"

namespace {

// Returns the text from `start` up to the next 0x1e byte, or to the end, and moves `start` past
// it. For "a\x1eb" the calls give "a" (start 2), then "b" (start 4), then "" because 4 > 3.
std::string nextpiece(const std::string& data, std::size_t& start)
{
    if (start > data.size()) {
        return {};
    }
    const std::size_t end = data.find('\x1e', start);
    const std::size_t stop = end == std::string::npos ? data.size() : end;
    std::string piece = data.substr(start, stop - start);
    // With no separator left, `start` goes one past the end, so every later call returns an empty
    // piece.
    start = end == std::string::npos ? data.size() + 1 : end + 1;
    return piece;
}

// Aborts instead of throwing, so a broken rule stops the process and the fuzzer reports this
// input.
void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace supplysim;
    const std::string data(reinterpret_cast<const char*>(bytes), size);
    std::size_t start = 0;
    const std::string interaction = nextpiece(data, start);
    const std::string mine = nextpiece(data, start);
    const std::string field = nextpiece(data, start);

    inputtables tables;
    tables.interactionpath = "Interaction.csv";
    tables.minepath = "Mine.csv";
    tables.fieldpath = "Field.csv";
    // All three tables are marked as found, so the parsers treat each piece as the text of a file
    // that was read.
    tables.interactionfound = tables.minefound = tables.fieldfound = true;
    std::ostringstream out;
    std::ostringstream err;
    parseinteraction(tables, splittextlines(interaction), out);
    parsemine(tables, splittextlines(mine), out, err);
    parsefield(tables, splittextlines(field), out, err);

    // Each deposit and each field set the parsers keep must come with exactly one source row.
    require(tables.deposits.size() == tables.depositrows.size());
    require(tables.fieldsets.size() == tables.fieldsetrows.size());
    for (const inputrow& row : tables.fieldsetrows) {
        // Each kept field-set row has at least 17 cells and a line number of 2 or more.
        require(row.cells.size() >= 17 && row.line >= 2);
    }
    const std::vector<inputproblem> problems = validateinputs(tables, outputshapeof, runlimits{});
    // One line each, sorted by file (as read), line and column, no value named twice.
    std::set<std::tuple<std::string, std::size_t, std::size_t>> named;
    // Orders problems by table (Interaction 0, Mine 1, anything else 2), then line, then column,
    // compared as a tuple.
    const auto rank = [&](const inputproblem& p) {
        return std::make_tuple(p.file == "Interaction.csv" ? 0 : p.file == "Mine.csv" ? 1 : 2, p.line, p.column);
    };
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const inputproblem& p = problems[i];
        const std::string line = formatproblem(p);
        require(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
        // Each problem must rank no lower than the one before it.
        require(i == 0 || !(rank(p) < rank(problems[i - 1])));
        require(p.line == 0 || named.emplace(p.file, p.line, p.column).second);
    }
    // Only input without problems is built into run arguments, which must then have 6 recycling
    // parameters and one entry per field set.
    if (problems.empty()) {
        const runarguments args = buildrunarguments(tables);
        require(args.recycleparams.size() == 6 && args.fieldsets.size() == tables.fieldsets.size());
    }
    return 0;
}
