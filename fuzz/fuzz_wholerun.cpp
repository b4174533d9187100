// The whole run, from input tables to result files, on small generated inputs: a few field sets
// and deposits with parameters in ranges that keep one run to a fraction of a second.
//
// Now and then the input also takes a value just inside or just outside a boundary of the input
// checks (the field-size curve, upgradeyears, the run's horizon and the years a float holds, caps
// of 0 or below, the counts of wells, fields and mines of a record and of the run, the table
// limits), or a value that the checks accept but whose results are not finite. Such a value is
// put into a record after its usual cells are made, so an input without any keeps the meaning it
// had. The horizon is either the program's own (the tables are then run by runmain, as the
// program does) or, now and then, a short one given to the checks and to the run alike, so that
// input on either side of the horizon's boundaries stays cheap to run.
//
// Now and then the run is also held within a memory limit or a work budget at what the run
// itself was charged or did, one below and half of it: at it the results are those of the run
// without it; below it either no record was still going (the results are the same) or every
// record still going is stopped at it and named, and what the run wrote until then is what the run
// without it wrote.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "driver/app.h"
#include "driver/filenamelimit.h"
#include "driver/finiteresults.h"
#include "driver/inputs.h"
#include "driver/memorychecks.h"
#include "driver/outputs.h"
#include "driver/outputshape.h"
#include "driver/split.h"
#include "driver/validation.h"
#include "fuzztemp.h"
#include "models/newmine.h"
#include "models/wholenumbers.h"
#include "runs/completemodel.h"

namespace {

using supplysim::runhorizon;
using supplysim::runlimits;

std::string number(FuzzedDataProvider& data, double lo, double hi)
{
    const double v = lo + (hi - lo) * data.ConsumeIntegral<std::uint8_t>() / 255.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

std::string whole(FuzzedDataProvider& data, int lo, int hi)
{
    return std::to_string(data.ConsumeIntegralInRange<int>(lo, hi));
}

// Every digit a double needs to read back the same.
std::string exact(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string year(double v)
{
    return std::to_string(static_cast<long long>(v));
}

// Now and then the region is long enough that the raw file name (the title and ".csv") has 254,
// 255 or 256 bytes, on both sides of the name limit.
std::string title(FuzzedDataProvider& data, int n)
{
    static constexpr const char* continents[] = {"Asia", "Europe"};
    static constexpr const char* countries[] = {"China", "Norway", "Poland"};
    static constexpr const char* minerals[] = {"Oil", "Gas", "Coal"};
    const std::string continent = continents[data.ConsumeIntegralInRange<int>(0, 1)];
    const std::string country = countries[data.ConsumeIntegralInRange<int>(0, 2)];
    const std::string mineral = minerals[data.ConsumeIntegralInRange<int>(0, 2)];
    std::string region = "R" + std::to_string(n);
    if (data.ConsumeIntegralInRange<int>(0, 7) == 0) {
        const std::size_t others = continent.size() + country.size() + mineral.size() + 1 + std::to_string(n).size() + 5;
        region.resize(250 + data.ConsumeIntegralInRange<std::size_t>(0, 2) - others, 'r');
    }
    return continent + "," + country + "," + region + "," + mineral + ",T," + std::to_string(n);
}

// Cap limit, change record and one disruption, each present or not.
std::string optionalcells(FuzzedDataProvider& data, double caplo, double caphi, double changelo, double changehi)
{
    std::string cells = "," + (data.ConsumeBool() ? number(data, caplo, caphi) : std::string("NA"));
    if (data.ConsumeBool()) {
        cells += "," + whole(data, 1960, 2030) + "," + number(data, changelo, changehi) + "," +
                 (data.ConsumeBool() ? number(data, caplo, caphi) : std::string("NA"));
    } else {
        cells += ",NA,NA,NA";
    }
    if (data.ConsumeBool()) {
        const int start = data.ConsumeIntegralInRange<int>(1960, 2030);
        cells += "," + std::to_string(start) + "," + std::to_string(start + data.ConsumeIntegralInRange<int>(1, 8)) +
                 "," + number(data, 0.0, 1.0);
    }
    return cells;
}

using cells = std::vector<std::string>;

// 1-based cells of the Mine and Field lines, the Interaction lines.
double cell(const cells& c, std::size_t n)
{
    return std::strtod(c.at(n - 1).c_str(), nullptr);
}

void setcell(cells& c, std::size_t n, std::string value)
{
    c.at(n - 1) = std::move(value);
}

// Where a boundary case expects the checks to refuse the input: a cell of a data line, an
// Interaction line, or anywhere in a table.
struct expectation {
    bool known = true;
    bool refused = false;
    int table = 0;           // 0 Interaction, 1 Mine, 2 Field, -1 any
    std::size_t line = 0;    // 0: any line
    std::size_t column = 0;  // 0: any column
};

expectation accepted()
{
    return {};
}

expectation refusedat(int table, std::size_t line, std::size_t column)
{
    return {true, true, table, line, column};
}

expectation unknown()
{
    expectation e;
    e.known = false;
    return e;
}

struct generated {
    cells interaction;           // the 24 values
    std::vector<cells> mines;    // the cells of each data line
    std::vector<cells> fields;
    int horizon = runhorizon;
    // A case whose accepted side costs too much to run in a fuzz iteration sets this: millions of
    // wells or mines, 100,000 fields (6.5 s under the sanitizers), a capped record that may produce
    // or wait for the whole 100,000-year horizon (a deposit re-tests its cap every year over trial
    // totals as long as its profile, so such a run grows with the square of its years: 741 s under
    // the sanitizers for a cap of 0 and a change record 99,999 years on). Such input, when
    // accepted, goes through the checks only; a short horizon runs the same cases whole. (The
    // counts set it on both sides: an outside value that the checks let through is caught by the
    // expectation, not by a run of gigabytes.)
    bool checksonly = false;
    int budgetcase = 0;  // 1: the memory limit, 2: the work budget, 3: the output limit, at the run's own figure and one below
    std::vector<expectation> expected;  // one per boundary case taken
    std::vector<std::string> labels;    // and what it was, for FUZZ_DEBUG
    // A table padded to a limit: 1 Mine, 2 Field; its byte or cell count; padded at the header or
    // at the last data line.
    int paddedtable = 0;
    bool padcells = false;
    bool padheader = true;
    std::size_t padtarget = 0;
};

double firstyearof(const generated& g)
{
    double first = INFINITY;
    for (const std::vector<cells>* table : {&g.mines, &g.fields}) {
        for (const cells& c : *table) {
            first = std::min(first, cell(c, 7));
        }
    }
    return first;
}

// Moves every year of the input (start years, peak mid-years, change records, disruptions, the
// demand and recycling mid-years) so that the earliest start year is `earliest`.
void shiftyears(generated& g, double earliest)
{
    const double shift = earliest - firstyearof(g);
    const auto move = [&](std::string& text) {
        if (text != "NA") {
            text = year(std::strtod(text.c_str(), nullptr) + shift);
        }
    };
    for (std::vector<cells>* table : {&g.mines, &g.fields}) {
        for (cells& c : *table) {
            for (std::size_t n : {std::size_t{7}, std::size_t{19}, std::size_t{22}, std::size_t{23}}) {
                if (n <= c.size()) {
                    move(c.at(n - 1));
                }
            }
        }
    }
    for (cells& c : g.mines) {
        move(c.at(11));
    }
    move(g.interaction.at(16));
    move(g.interaction.at(23));
}

// What the memory check charges a set and a deposit, from the figures it is documented with: a
// set's wells (numberwells or totalurr / maxwellurr), and for each field a well more, the field
// and its profile.
double fieldbytes(const cells& c, double finalfrac)
{
    const double curve = std::min(supplysim::wellcurvelength(cell(c, 10), cell(c, 11), finalfrac, cell(c, 9)),
                                  supplysim::longestwellcurve);
    return cell(c, 15) * (supplysim::bytesperwell + supplysim::bytesperfield +
                          supplysim::bytesperfieldyear * supplysim::fieldspanwellcurves * std::max(curve, 0.0));
}

double setbytes(const cells& c, double finalfrac)
{
    return std::max(cell(c, 14), cell(c, 17) / cell(c, 13)) * supplysim::bytesperwell + fieldbytes(c, finalfrac);
}

// A deposit of one peak and one life: every new mine gets the same URR.
double plainmineurr(const cells& c)
{
    return supplysim::newmineurr(cell(c, 10), cell(c, 8), cell(c, 15));
}

double depositbytes(const cells& c)
{
    const double peak = std::min(cell(c, 8), cell(c, 9));
    const double shortest = std::min(cell(c, 10), cell(c, 11));
    const double longest = std::max(cell(c, 10), cell(c, 11));
    double smallest = supplysim::newmineurr(shortest, peak, cell(c, 15));
    if (shortest <= 2 * cell(c, 15) && 2 * cell(c, 15) < longest) {
        smallest = std::min(smallest, cell(c, 15) * peak);
    }
    return cell(c, 17) / smallest * supplysim::bytespermine;
}

void nochange(cells& c)
{
    setcell(c, 19, "NA");
    setcell(c, 20, "NA");
    setcell(c, 21, "NA");
}

// One boundary case on record `c` (table 1 Mine, 2 Field, at data line `line`), on the side `over`
// (false: just inside, true: just outside); `kind` picks the case.
expectation recordcase(generated& g, int table, cells& c, std::size_t line, int kind, bool over)
{
    const double h = g.horizon;
    const double first = firstyearof(g);
    const double urr = cell(c, 17);
    switch (kind) {
    case 0: {  // a cap of 0 or below, lifted by a change record without a cap
        setcell(c, 18, over ? (urr > 100 ? "0" : "-1") : "0");
        nochange(c);
        if (!over) {
            setcell(c, 19, year(first + 5));
        }
        return over ? refusedat(table, line, 18) : accepted();
    }
    case 1:  // totalurr at its cap takes the horizon, less one year or one more
        setcell(c, 18, exact(urr / (over ? h + 1 : h - 1)));
        nochange(c);
        g.checksonly = g.checksonly || g.horizon == runhorizon;
        return over ? refusedat(table, line, 18) : accepted();
    case 2:  // the same, at the larger cap of a change record
        setcell(c, 18, exact(urr / (2 * h)));
        setcell(c, 19, year(first + 1));
        setcell(c, 20, "NA");
        setcell(c, 21, exact(urr / (over ? h + 1 : h - 1)));
        g.checksonly = g.checksonly || g.horizon == runhorizon;
        return over ? refusedat(table, line, 21) : accepted();
    default:  // a change record at the horizon's last year, or one after it (no cap: the record ends)
        setcell(c, 18, "NA");
        setcell(c, 19, year(first + (over ? h : h - 1)));
        setcell(c, 20, "NA");
        setcell(c, 21, "NA");
        return over ? refusedat(table, line, 19) : accepted();
    }
}

expectation fieldcase(generated& g, cells& c, std::size_t line, int kind, bool over, FuzzedDataProvider& data)
{
    switch (kind) {
    case 0:  // totalurr x (1 - exp(-fieldsizeshape)) overflows
        setcell(c, 16, over ? "-703" : "-702");
        setcell(c, 17, "2000");
        return over ? refusedat(2, line, 16) : accepted();
    case 1:  // a steep curve rounds a field's share to 0 (70 fields of 38.5: field 69)
        setcell(c, 17, "800");  // where the share rounds to 0 depends on totalurr too
        if (over) {
            setcell(c, 15, "70");
            setcell(c, 16, "38.5");
            return refusedat(2, line, 16);
        }
        setcell(c, 15, data.ConsumeBool() ? "69" : "70");
        setcell(c, 16, c.at(14) == "69" ? "38.5" : "38.2");
        return accepted();
    case 2:  // wells in one set
        setcell(c, 14, over ? "10000001" : "10000000");
        g.checksonly = true;
        return over ? refusedat(2, line, 14) : accepted();
    case 3:  // wells in one set from totalurr / maxwellurr
        setcell(c, 13, exact(cell(c, 17) / (over ? 10000001.0 : 9999999.0)));
        g.checksonly = true;
        return over ? refusedat(2, line, 13) : accepted();
    case 4:  // fields in one set
        setcell(c, 15, over ? "100001" : "100000");
        g.checksonly = true;
        return over ? refusedat(2, line, 15) : accepted();
    default: {  // a well peak so high that the results are not finite
        static constexpr const char* peaks[] = {"1e49", "1e50", "1e51", "1e300"};
        setcell(c, 10, peaks[data.ConsumeIntegralInRange<int>(0, 3)]);
        return accepted();
    }
    }
}

expectation minecase(generated& g, cells& c, std::size_t line, int kind, bool over, FuzzedDataProvider& data)
{
    if (kind == 0) {  // upgradeyears
        static constexpr const char* inside[] = {"0", "-0"};
        static constexpr const char* outside[] = {"-1e-300", "-1"};
        setcell(c, 16, (over ? outside : inside)[data.ConsumeIntegralInRange<int>(0, 1)]);
        return over ? refusedat(1, line, 16) : accepted();
    }
    // Mines in one deposit: one peak and one life, totalurr half a mine below or above the bound;
    // no cap (at its cap so large a deposit would outlast the horizon).
    setcell(c, 9, c.at(7));
    setcell(c, 11, c.at(9));
    setcell(c, 17, exact(plainmineurr(c) * (supplysim::maxminesperdeposit + (over ? 0.5 : -0.5))));
    setcell(c, 18, "NA");
    nochange(c);
    g.checksonly = true;
    return over ? refusedat(1, line, 17) : accepted();
}

expectation interactioncase(generated& g, int kind, bool over, FuzzedDataProvider& data)
{
    cells& v = g.interaction;
    switch (kind) {
    case 0: {  // yearoffset: the deposits' first running years span the horizon (it counts twice)
        double spread = 0;
        for (const cells& c : g.mines) {
            spread = std::max(spread, cell(c, 7) - firstyearof(g));
        }
        const bool down = data.ConsumeBool();
        const double inside = std::floor(((down ? 0 : -spread) + g.horizon - 3) / 2);
        v.at(1) = year((down ? -1 : 1) * (inside + (over ? 1 : 0)));
        if (!g.fields.empty()) {
            return refusedat(0, 2, 0);
        }
        return over ? refusedat(0, 2, 0) : accepted();
    }
    case 1: {  // values the checks accept whose results are not finite
        static constexpr std::pair<std::size_t, const char*> values[] = {
            {3, "1e308"}, {3, "3.5e38"}, {18, "-1"}, {19, "-1e9"}, {19, "-1"},
            {21, "1e9"},  {21, "-1e9"},  {22, "1e9"}, {22, "-1e9"}};
        const auto& [n, text] = values[data.ConsumeIntegralInRange<std::size_t>(0, std::size(values) - 1)];
        v.at(n - 1) = text;
        return accepted();
    }
    default:  // the recycling lag, and demandscalenu 0
        if (over) {
            const bool lag = data.ConsumeBool();
            v.at(lag ? 19 : 18) = lag ? "-1" : "0";
            return refusedat(0, lag ? 20 : 19, 0);
        }
        v.at(19) = "0";
        return accepted();
    }
}

// The run's wells, fields and mines just within or past the memory bound: two sets of
// 10,000,000 wells and a third set's wells, or the first deposit's mines, making up the rest.
expectation memorycase(generated& g, bool over)
{
    if (g.fields.size() < 2 || (g.fields.size() < 3 && g.mines.empty())) {
        return unknown();
    }
    setcell(g.fields[0], 14, "10000000");
    setcell(g.fields[1], 14, "10000000");
    const double finalfrac = cell(g.interaction, 1);
    double bytes = 0;
    for (const cells& c : g.fields) {
        bytes += setbytes(c, finalfrac);
    }
    for (const cells& c : g.mines) {
        bytes += depositbytes(c);
    }
    // Either side, if accepted, would take gigabytes.
    g.checksonly = true;
    if (g.fields.size() >= 3) {
        cells& c = g.fields[2];
        const double free = supplysim::runmemorylimit - (bytes - setbytes(c, finalfrac)) - fieldbytes(c, finalfrac);
        setcell(c, 14, year(std::floor(free / supplysim::bytesperwell) + (over ? 1 : 0)));
    } else {
        cells& c = g.mines[0];
        const double free = supplysim::runmemorylimit - (bytes - depositbytes(c));
        setcell(c, 9, c.at(7));
        setcell(c, 11, c.at(9));
        setcell(c, 17, exact(plainmineurr(c) * (free / supplysim::bytespermine + (over ? 0.5 : -0.5))));
        setcell(c, 18, "NA");
        nochange(g.mines[0]);
    }
    // Named in the table whose records are charged more (here the Field table, in either way).
    return over ? refusedat(2, 0, 0) : accepted();
}

// A table just at its byte or cell limit, or one past it.
expectation tablecase(generated& g, FuzzedDataProvider& data, bool over)
{
    g.paddedtable = data.ConsumeBool() ? 1 : 2;
    g.padcells = data.ConsumeBool();
    g.padheader = data.ConsumeBool();
    g.padtarget = (g.padcells ? supplysim::maxtablecells : supplysim::maxtablebytes) + (over ? 1 : 0);
    return over ? refusedat(g.paddedtable, 0, 0) : accepted();
}

void take(generated& g, const std::string& label, bool over, const expectation& e)
{
    g.expected.push_back(e);
    g.labels.push_back(label + (over ? " outside" : " inside"));
}

// The boundary cases, taken after every usual value is made (none when the input runs out).
void boundarycases(generated& g, FuzzedDataProvider& data)
{
    static constexpr int shorthorizons[] = {300, 1500, 4000};
    if (data.ConsumeIntegralInRange<int>(0, 3) == 3) {
        g.horizon = shorthorizons[data.ConsumeIntegralInRange<int>(0, 2)];
    }
    const auto side = [&] { return data.ConsumeBool(); };
    // The earliest start year where a run's years leave those a 32-bit float holds whole, or
    // where its truncation leaves a 32-bit integer.
    if (data.ConsumeIntegralInRange<int>(0, 15) == 15) {
        const double h = g.horizon;
        const bool over = side();
        const int which = data.ConsumeIntegralInRange<int>(0, 2);
        const double earliest = which == 0   ? supplysim::exactfloatyears - h + (over ? 1 : 0)
                                : which == 1 ? -supplysim::exactfloatyears + (over ? 0 : 1)
                                             : (over ? 2147483648.0 : 2147483597.0);
        shiftyears(g, earliest);
        take(g, "start year " + std::to_string(which), over, over || which == 2 ? refusedat(-1, 0, 7) : accepted());
    }
    const int cases = std::max(0, data.ConsumeIntegralInRange<int>(0, 7) - 4);
    for (int k = 0; k < cases; ++k) {
        const bool over = side();
        // A case of `kinds` kinds on one of the records (none when there are none).
        const auto onrecord = [&](std::vector<cells>& records, const std::string& what, int kinds, auto apply) {
            if (records.empty()) {
                return;
            }
            const std::size_t i = data.ConsumeIntegralInRange<std::size_t>(0, records.size() - 1);
            const int kind = data.ConsumeIntegralInRange<int>(0, kinds - 1);
            take(g, what + " " + std::to_string(kind), over, apply(records[i], i + 2, kind));
        };
        switch (data.ConsumeIntegralInRange<int>(0, 6)) {
        case 0:
        case 1: {
            const int table = data.ConsumeBool() ? 1 : 2;
            onrecord(table == 1 ? g.mines : g.fields, "record", 4, [&](cells& c, std::size_t line, int kind) {
                return recordcase(g, table, c, line, kind, over);
            });
            break;
        }
        case 2:
            onrecord(g.fields, "field", 6,
                     [&](cells& c, std::size_t line, int kind) { return fieldcase(g, c, line, kind, over, data); });
            break;
        case 3:
            onrecord(g.mines, "mine", 2,
                     [&](cells& c, std::size_t line, int kind) { return minecase(g, c, line, kind, over, data); });
            break;
        case 4: {
            const int kind = data.ConsumeIntegralInRange<int>(0, 2);
            take(g, "interaction " + std::to_string(kind), over, interactioncase(g, kind, over, data));
            break;
        }
        case 5:
            take(g, "memory", over, memorycase(g, over));
            break;
        default:
            if (g.paddedtable == 0) {
                take(g, "table", over, tablecase(g, data, over));
            }
            break;
        }
    }
}

std::string jointable(const std::vector<cells>& records)
{
    std::string text = "header\n";
    for (const cells& c : records) {
        for (std::size_t n = 0; n < c.size(); ++n) {
            text += (n == 0 ? "" : ",") + c[n];
        }
        text += "\n";
    }
    return text;
}

// Pads the table text to `target` bytes, or cells (a cell for every comma and every line).
void pad(std::string& text, bool padcells, bool padheader, std::size_t target)
{
    const std::size_t have = padcells ? static_cast<std::size_t>(std::count(text.begin(), text.end(), ',') +
                                                                 std::count(text.begin(), text.end(), '\n') + 1)
                                      : text.size();
    if (have >= target) {
        return;
    }
    // The header's end, or the end of the last data line.
    const std::size_t at = padheader || text.size() <= text.find('\n') + 1 ? text.find('\n') : text.size() - 1;
    text.insert(at, target - have, padcells ? ',' : 'x');
}

void writefile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    supplysim::fuzzing::require(static_cast<bool>(file));
}

bool hasfiles(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            return true;
        }
    }
    return false;
}

// Every raw result file with a value that is not finite must be named as such on err.
void requirenonfinitenamed(const std::filesystem::path& raw, const std::string& err)
{
    for (const auto& entry : std::filesystem::directory_iterator(raw)) {
        std::ifstream file(entry.path());
        std::string line;
        bool nonfinite = false;
        while (!nonfinite && std::getline(file, line)) {
            const std::size_t comma = line.find(',');
            nonfinite = comma != std::string::npos && !std::isfinite(std::strtod(line.c_str() + comma + 1, nullptr));
        }
        if (nonfinite) {
            const std::string name = entry.path().filename().string();
            const std::string title = name.substr(0, name.size() - 4);
            supplysim::fuzzing::require(err.find("supplysim: " + title + ": ") != std::string::npos &&
                                        err.find("not finite") != std::string::npos);
        }
    }
}

bool problemat(const std::vector<supplysim::inputproblem>& problems, const supplysim::inputtables& tables,
               const expectation& e)
{
    const std::string* files[] = {&tables.interactionpath, &tables.minepath, &tables.fieldpath};
    return std::any_of(problems.begin(), problems.end(), [&](const supplysim::inputproblem& p) {
        return (e.table < 0 || p.file == *files[e.table]) && (e.line == 0 || p.line == e.line) &&
               (e.column == 0 || p.column == e.column);
    });
}

bool sameseries(const std::vector<supplysim::mypair>& a, const std::vector<supplysim::mypair>& b, std::size_t count)
{
    if (a.size() < count || b.size() < count) {
        return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (!supplysim::samebits(a[k].year, b[k].year) || !supplysim::samebits(a[k].value, b[k].value)) {
            return false;
        }
    }
    return true;
}

// Every file is written; a cell that is not finite (a value of a series that is not finite, or a
// total past the largest float) is named and fails the write.
void requirewritten(const supplysim::fuzzing::fuzzfolder& folder, const std::vector<supplysim::returningdata>& results,
                    std::ostream& out)
{
    std::ostringstream err;
    const bool written = supplysim::writeoutputs(folder.base().string(), results, out, err);
    supplysim::fuzzing::require(written || (err.str().find(" not finite, ") != std::string::npos &&
                                            err.str().find("could not write") == std::string::npos));
}

// The run held within a memory limit, a work budget or an output limit (g.budgetcase) at the
// figure its meter shows without it, at one below, and at half of it, its outputs charged as the
// program charges them.
void checkbudgets(const supplysim::inputtables& tables, const generated& g, const supplysim::fuzzing::fuzzfolder& folder)
{
    using namespace supplysim;
    runarguments arguments = buildrunarguments(tables);
    arguments.outputs = outputshapeof(arguments);
    std::ostringstream out;
    std::vector<stoppedrecord> freestops;
    runmeter meter;
    const std::vector<returningdata> free =
        completemodel(arguments, out, freestops, productionmodels{}, runlimits{g.horizon}, &meter);
    const long long figure = g.budgetcase == 1   ? meter.checkedbytes
                             : g.budgetcase == 2 ? meter.checkedwork
                                                 : meter.checkedoutput;
    if (figure <= 0) {
        return;  // the run made no check: it ended in its first pass
    }
    // At the figure and one below it, and at half of it, where the run stops midway.
    for (const long long limit : {figure, figure - 1, figure / 2}) {
        runlimits limits{g.horizon};
        (g.budgetcase == 1 ? limits.memorylimit : g.budgetcase == 2 ? limits.workbudget : limits.outputlimit) = limit;
        std::vector<stoppedrecord> stopped;
        const std::vector<returningdata> held = completemodel(arguments, out, stopped, productionmodels{}, limits);
        fuzzing::require(held.size() == free.size());
        const std::size_t sets = tables.fieldsets.size();
        const std::size_t records = sets + tables.deposits.size();
        // A record stopped at the limit, or a deposit whose booked years the limit cut.
        const std::string cause =
            g.budgetcase == 1   ? " at the run's memory limit of " + std::to_string(limit) + " bytes: "
            : g.budgetcase == 2 ? " at the run's work budget of " + std::to_string(limit) + " units: "
                                : " at the run's output limit of " + std::to_string(limit) + " bytes: ";
        const bool named = std::any_of(stopped.begin(), stopped.end(), [&](const stoppedrecord& r) {
            return r.reason.find(cause) != std::string::npos;
        });
        if (std::getenv("FUZZ_DEBUG") != nullptr) {
            std::fprintf(stderr, "case: %s at %lld: %s\n",
                         g.budgetcase == 1 ? "memory limit" : g.budgetcase == 2 ? "work budget" : "output limit", limit,
                         named ? "stopped" : "not stopped");
        }
        // At the figure, or one below it in a pass after which no record goes on (the run ends
        // in the next pass anyway), the results are those of the run without the limit.
        if (limit == figure || !named) {
            fuzzing::require(!named);
            for (std::size_t i = 0; i < free.size(); ++i) {
                fuzzing::require(held[i].series.size() == free[i].series.size());
                fuzzing::require(sameseries(held[i].series, free[i].series, free[i].series.size()));
            }
            fuzzing::require(stopped.size() == freestops.size());
            continue;
        }
        // A set's series and the demand series hold what the run without the limit holds for the
        // same years; a deposit's is cut where it stopped.
        for (std::size_t i = 0; i < free.size(); ++i) {
            fuzzing::require(held[i].series.size() <= free[i].series.size());
            if (i < sets || i == records) {
                fuzzing::require(sameseries(held[i].series, free[i].series, held[i].series.size()));
            }
        }
        requirewritten(folder, held, out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace supplysim;
    FuzzedDataProvider data(bytes, size);
    generated g;
    g.interaction = {
        number(data, 0.05, 0.5),   number(data, 0, 0),        number(data, 0.5, 5),     number(data, 0, 0.05),
        number(data, 1, 10),       number(data, 0, 0.5),      number(data, 0, 0.1),     number(data, 0, 0.1),
        number(data, 0, 0.1),      number(data, 0, 0.2),      number(data, 0, 0.5),     number(data, 0, 0.3),
        whole(data, 0, 10),        number(data, 1, 20),       number(data, 0.5, 2),     number(data, 0.01, 0.1),
        whole(data, 1950, 2000),   number(data, 0.5, 2),      number(data, 0.5, 2),
        data.ConsumeBool() ? whole(data, 0, 5) : number(data, 0, 3),
        number(data, 0, 0.1),      number(data, 0, 0.5),      number(data, 0.01, 0.1),  whole(data, 1950, 2050)};
    const int fieldsets = data.ConsumeIntegralInRange<int>(0, 3);
    for (int n = 1; n <= fieldsets; ++n) {
        g.fields.push_back(splitstring(
            title(data, n) + "," + whole(data, 1950, 1990) + "," + number(data, 0.2, 0.9) + "," + number(data, 0, 4) +
                "," + number(data, 0.02, 0.3) + "," + number(data, 0.2, 0.9) + "," + number(data, 0.5, 2) + "," +
                number(data, 1, 50) + "," + whole(data, 5, 80) + "," + whole(data, 1, 6) + "," +
                number(data, 0.5, 3) + "," + number(data, 50, 800) + optionalcells(data, 5, 100, 0.2, 0.9),
            ','));
    }
    const int deposits = data.ConsumeIntegralInRange<int>(fieldsets == 0 ? 1 : 0, 3);
    for (int n = 1; n <= deposits; ++n) {
        g.mines.push_back(splitstring(
            title(data, n) + "," + whole(data, 1950, 1990) + "," + number(data, 1, 10) + "," + number(data, 1, 20) +
                "," + number(data, 5, 30) + "," + number(data, 5, 40) + "," + whole(data, 1950, 2000) + "," +
                number(data, 0.01, 0.2) + "," + number(data, 1, 8) + "," + number(data, 1, 3) + "," +
                number(data, 1, 10) + "," + number(data, 50, 1500) + optionalcells(data, 5, 100, 1, 8),
            ','));
    }
    boundarycases(g, data);
    // Taken last, so that an input made before this case keeps its meaning.
    g.budgetcase = std::max(0, data.ConsumeIntegralInRange<int>(0, 6) - 3);

    std::string interaction;
    for (const std::string& v : g.interaction) {
        interaction += "p," + v + "\n";
    }
    std::string mine = jointable(g.mines);
    std::string field = jointable(g.fields);
    if (g.paddedtable != 0) {
        pad(g.paddedtable == 1 ? mine : field, g.padcells, g.padheader, g.padtarget);
    }
    fuzzing::fuzzfolder folder;
    const std::filesystem::path inputs = folder.base() / "Inputs";
    writefile(inputs / "Interaction.csv", interaction);
    writefile(inputs / "Mine.csv", mine);
    writefile(inputs / "Field.csv", field);
    folder.makeoutputs(15);

    std::ostringstream readout;
    std::ostringstream readerr;
    const inputtables tables = readinputtables(folder.base().string(), readout, readerr);
    const std::vector<inputproblem> problems = validateinputs(tables, outputshapeof, runlimits{g.horizon});
    if (std::getenv("FUZZ_DEBUG") != nullptr) {
        std::fprintf(stderr, "horizon %d%s\n%s", g.horizon, g.checksonly ? " (checks only)" : "",
                     interaction.c_str());
        for (const std::string* table : {&mine, &field}) {
            for (const std::string& line : splittextlines(*table)) {
                std::fprintf(stderr, "%s%s\n", line.substr(0, 400).c_str(), line.size() > 400 ? "..." : "");
            }
        }
        for (const inputproblem& p : problems) {
            std::fprintf(stderr, "%s\n", formatproblem(p).c_str());
        }
        for (const std::string& label : g.labels) {
            std::fprintf(stderr, "case: %s%s: %s\n", label.c_str(), g.labels.size() == 1 ? " (alone)" : "",
                         problems.empty() ? "accepted" : "refused");
        }
    }
    // A raw file name (the title and ".csv") past 255 bytes is refused.
    bool shorttitles = true;
    for (const std::vector<inputrow>* rows : {&tables.depositrows, &tables.fieldsetrows}) {
        for (const inputrow& row : *rows) {
            const bool fits = titleofcells(row.cells).size() + 4 <= maxfilenamebytes;
            fuzzing::require(fits || !problems.empty());
            shorttitles = shorttitles && fits;
        }
    }
    // Usual values are all accepted; a single boundary case decides on its own, at its value.
    if (shorttitles && g.expected.size() <= 1) {
        const expectation e = g.expected.empty() ? accepted() : g.expected.front();
        if (e.known) {
            fuzzing::require(e.refused ? problemat(problems, tables, e) : problems.empty());
        }
    }
    if (!problems.empty() && g.horizon == runhorizon) {
        std::ostringstream out;
        std::ostringstream err;
        fuzzing::require(runmain({"supplysim", folder.base().string()}, out, err) == 1);
        fuzzing::require(err.str().find("supplysim: run refused: " + std::to_string(problems.size()) + " problem") !=
                         std::string::npos);
        fuzzing::require(!hasfiles(folder.base() / "Outputs"));
    }
    if (!problems.empty() || g.checksonly) {
        return 0;
    }

    if (g.horizon == runhorizon) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runmain({"supplysim", folder.base().string()}, out, err);
        const std::string messages = err.str();
        fuzzing::require(status == 0 || status == 1);
        // An exception that escaped the run (runmain turns it into this line) is a failure here.
        fuzzing::require(messages.find("the run stopped") == std::string::npos);
        requirenonfinitenamed(folder.base() / "Outputs" / "Raw_Outputs", messages);
        if (status == 0) {
            for (const char* failure : {"not finite", "stopped", "refused", "error"}) {
                fuzzing::require(messages.find(failure) == std::string::npos);
            }
        }
    } else {
        std::vector<stoppedrecord> stopped;
        std::ostringstream out;
        runarguments arguments = buildrunarguments(tables);
        arguments.outputs = outputshapeof(arguments);
        const std::vector<returningdata> results =
            completemodel(std::move(arguments), out, stopped, productionmodels{}, runlimits{g.horizon});
        fuzzing::require(results.size() >= tables.fieldsets.size() + tables.deposits.size() + 1);
        const std::vector<nonfiniteseries> named = nonfiniteresults(results);
        for (const returningdata& r : results) {
            const bool nonfinite = std::any_of(r.series.begin(), r.series.end(), [](const mypair& p) {
                return !std::isfinite(p.value);
            });
            fuzzing::require(!nonfinite || std::any_of(named.begin(), named.end(), [&](const nonfiniteseries& s) {
                return s.title == r.title;
            }));
        }
        requirewritten(folder, results, out);
    }
    if (g.budgetcase != 0) {
        checkbudgets(tables, g, folder);
    }
    folder.requirecontained();
    return 0;
}
