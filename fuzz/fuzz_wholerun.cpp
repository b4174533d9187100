// The whole run, from input tables to result files, on small generated inputs: a few field sets
// and deposits with parameters in ranges that keep one run to a fraction of a second.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "driver/inputs.h"
#include "driver/outputs.h"
#include "driver/split.h"
#include "driver/validation.h"
#include "fuzztemp.h"
#include "runs/completemodel.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace supplysim;
    FuzzedDataProvider data(bytes, size);
    std::vector<std::string> interaction = {
        number(data, 0.05, 0.5),   number(data, 0, 0),        number(data, 0.5, 5),     number(data, 0, 0.05),
        number(data, 1, 10),       number(data, 0, 0.5),      number(data, 0, 0.1),     number(data, 0, 0.1),
        number(data, 0, 0.1),      number(data, 0, 0.2),      number(data, 0, 0.5),     number(data, 0, 0.3),
        whole(data, 0, 10),        number(data, 1, 20),       number(data, 0.5, 2),     number(data, 0.01, 0.1),
        whole(data, 1950, 2000),   number(data, 0.5, 2),      number(data, 0.5, 2),
        data.ConsumeBool() ? whole(data, 0, 5) : number(data, 0, 3),
        number(data, 0, 0.1),      number(data, 0, 0.5),      number(data, 0.01, 0.1),  whole(data, 1950, 2050)};
    inputtables tables;
    tables.interactionpath = "Interaction.csv";
    tables.minepath = "Mine.csv";
    tables.fieldpath = "Field.csv";
    tables.interactionfound = tables.minefound = tables.fieldfound = true;
    std::vector<std::string> lines;
    for (const std::string& v : interaction) {
        lines.push_back("p," + v);
    }
    std::ostringstream out;
    parseinteraction(tables, lines, out);

    std::vector<std::string> fieldlines = {"header"};
    const int fieldsets = data.ConsumeIntegralInRange<int>(0, 3);
    for (int n = 1; n <= fieldsets; ++n) {
        fieldlines.push_back(title(data, n) + "," + whole(data, 1950, 1990) + "," + number(data, 0.2, 0.9) + "," +
                             number(data, 0, 4) + "," + number(data, 0.02, 0.3) + "," + number(data, 0.2, 0.9) +
                             "," + number(data, 0.5, 2) + "," + number(data, 1, 50) + "," + whole(data, 5, 80) +
                             "," + whole(data, 1, 6) + "," + number(data, 0.5, 3) + "," + number(data, 50, 800) +
                             optionalcells(data, 5, 100, 0.2, 0.9));
    }
    std::vector<std::string> minelines = {"header"};
    const int deposits = data.ConsumeIntegralInRange<int>(fieldsets == 0 ? 1 : 0, 3);
    for (int n = 1; n <= deposits; ++n) {
        minelines.push_back(title(data, n) + "," + whole(data, 1950, 1990) + "," + number(data, 1, 10) + "," +
                            number(data, 1, 20) + "," + number(data, 5, 30) + "," + number(data, 5, 40) + "," +
                            whole(data, 1950, 2000) + "," + number(data, 0.01, 0.2) + "," + number(data, 1, 8) +
                            "," + number(data, 1, 3) + "," + number(data, 1, 10) + "," + number(data, 50, 1500) +
                            optionalcells(data, 5, 100, 1, 8));
    }
    parsemine(tables, minelines, out, out);
    parsefield(tables, fieldlines, out, out);
    const std::vector<inputproblem> problems = validateinputs(tables);
    if (std::getenv("FUZZ_DEBUG") != nullptr) {
        for (const std::vector<std::string>* table : {&lines, &minelines, &fieldlines}) {
            for (const std::string& line : *table) {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
        }
        for (const inputproblem& p : problems) {
            std::fprintf(stderr, "%s\n", formatproblem(p).c_str());
        }
    }
    // A raw file name (the title and ".csv") past 255 bytes is refused.
    for (const std::vector<std::string>* table : {&minelines, &fieldlines}) {
        for (std::size_t i = 1; i < table->size(); ++i) {
            const std::size_t titlebytes = titleofcells(splitstring(table->at(i), ',')).size();
            fuzzing::require(titlebytes + 4 <= maxfilenamebytes || !problems.empty());
        }
    }
    if (!problems.empty()) {
        return 0;
    }

    std::vector<stoppedrecord> stopped;
    std::ostringstream runout;
    const std::vector<returningdata> results = completemodel(buildrunarguments(tables), runout, stopped);
    fuzzing::require(results.size() >= tables.fieldsets.size() + tables.deposits.size() + 1);

    fuzzing::fuzzfolder folder;
    folder.makeoutputs(15);
    std::ostringstream err;
    fuzzing::require(writeoutputs(folder.base().string(), results, runout, err));
    folder.requirecontained();
    return 0;
}
