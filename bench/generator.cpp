#include "generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace supplysim::bench {

namespace {

// splitmix64: the same stream on every platform, unlike the standard distributions.
class stream {
public:
    explicit stream(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    int wholebetween(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
    bool chance(double p) { return unit() < p; }
    // Log-uniform: most draws small, a few near `high`.
    double logbetween(double low, double high) { return std::exp(between(std::log(low), std::log(high))); }

private:
    std::uint64_t state_;
};

// Six significant digits, as the tables are usually written.
std::string cell(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

const char* const continents[] = {"Europe", "Asia", "Africa", "America", "Oceania"};
const char* const minerals[] = {"Oil", "Gas", "Coal", "Copper", "Iron", "Nickel"};

// Title cells: continent, country, region, mineral, type, number. Countries belong to one continent
// each, so the continent reports take every country.
std::string titlecells(stream& s, int index, const char* type)
{
    const int continent = s.wholebetween(0, 4);
    const int country = continent * 8 + s.wholebetween(0, 7);
    std::string cells = continents[continent];
    cells += ",Country" + std::to_string(country);
    cells += ",Region" + std::to_string(index);
    cells += ",";
    cells += minerals[s.wholebetween(0, 5)];
    cells += ",";
    cells += type;
    cells += "," + std::to_string(index);
    return cells;
}

// Change record and disruption cells (columns 19-24), or NA.
std::string optionalcells(stream& s, int startyear, double changevalue, double capchange)
{
    std::string cells;
    if (s.chance(0.2)) {
        cells += "," + cell(startyear + s.wholebetween(10, 60)) + "," + cell(changevalue) + "," +
                 (capchange > 0.0 ? cell(capchange) : std::string("NA"));
    } else {
        cells += ",NA,NA,NA";
    }
    if (s.chance(0.15)) {
        const int from = startyear + s.wholebetween(5, 50);
        cells += "," + cell(from) + "," + cell(from + s.wholebetween(2, 8)) + "," + cell(s.between(0.3, 0.8));
    } else {
        cells += ",NA,NA,NA";
    }
    return cells;
}

std::string fieldrow(stream& s, int index)
{
    const int startyear = s.wholebetween(1900, 2000);
    const double numberwells = std::floor(s.logbetween(50.0, 20000.0));
    const double numberfields = std::floor(s.between(1.0, 1.0 + std::min(60.0, numberwells / 20.0)));
    const double meanwellurr = s.between(3.0, 10.0);
    const double totalurr = numberwells * meanwellurr;
    const double maxwellurr = meanwellurr * s.between(2.0, 4.0);
    const double drilledfrac = s.between(0.3, 0.7);
    const double peakfrac = s.between(0.06, 0.14);
    // A cap of a few times the set's plateau rate: it binds in some years, never for good.
    const double capped = s.chance(0.25) ? totalurr * s.between(0.02, 0.05) : -1.0;
    std::string row = titlecells(s, index, "Conventional");
    row += "," + cell(startyear) + "," + cell(drilledfrac) + "," + cell(s.wholebetween(0, 4)) + "," +
           cell(peakfrac) + "," + cell(s.between(0.3, 0.8)) + "," + cell(s.between(0.5, 1.5)) + "," +
           cell(maxwellurr) + "," + cell(numberwells) + "," + cell(numberfields) + "," + cell(s.between(0.5, 3.0)) +
           "," + cell(totalurr) + "," + (capped > 0.0 ? cell(capped) : std::string("NA"));
    row += optionalcells(s, startyear, s.between(0.3, 0.7), capped > 0.0 ? capped * 1.2 : -1.0);
    return row;
}

std::string minerow(stream& s, int index)
{
    const int startyear = s.wholebetween(1900, 2000);
    const double peakearly = s.between(1.0, 5.0);
    const double peaklate = s.between(5.0, 20.0);
    const double lifeearly = s.wholebetween(15, 30);
    const double lifelate = lifeearly + s.wholebetween(0, 15);
    const double totalurr = s.logbetween(500.0, 30000.0);
    // Room for at least two mines at the larger peak, so that the cap never stops the deposit.
    const double capped = s.chance(0.25) ? std::max(totalurr * s.between(0.02, 0.05), 2.0 * peaklate) : -1.0;
    std::string row = titlecells(s, index, "Hard");
    row += "," + cell(startyear) + "," + cell(peakearly) + "," + cell(peaklate) + "," + cell(lifeearly) + "," +
           cell(lifelate) + "," + cell(s.wholebetween(1940, 2010)) + "," + cell(s.between(0.03, 0.1)) + "," +
           cell(s.between(2.0, 8.0)) + "," + cell(s.wholebetween(1, 3)) + "," + cell(s.wholebetween(3, 8)) + "," +
           cell(totalurr) + "," + (capped > 0.0 ? cell(capped) : std::string("NA"));
    row += optionalcells(s, startyear, s.between(2.0, 8.0), capped > 0.0 ? capped * 1.2 : -1.0);
    return row;
}

bool writefile(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

generatedtables generatetables(int records, std::uint64_t seed)
{
    const int fieldsets = (records + 1) / 2;
    // Demand grows with the number of records, so that supply and demand stay of one size.
    const double scale = records / 6.0;
    generatedtables t;
    t.interaction = "finalfrac,0.1\nyearoffset,0\ninitialunitdemand,1.0\ngrowthrate,0.02\nmaxunitdemand,3.0\n"
                    "demandresponse,0.1\nwellgrowthfactor,0.05\nreservegrowthfactor,0.05\nfieldgrowthfactor,0.05\n"
                    "deadbandwidth,0.05\nupgradefactor,0.1\nexcessthreshold,0.1\nspinupyears,5\n"
                    "demandscalelate," + cell(10.0 * scale) + "\ndemandscaleearly," + cell(scale) +
                    "\ndemandscalerate,0.03\ndemandscalemidyear,1970\ndemandscaleq,1\ndemandscalenu,1\n"
                    "recyclelag,3\nrecycleearly,0.05\nrecyclelate,0.3\nrecyclerate,0.05\nrecyclemidyear,1990\n";
    t.field = "Continent,Country,Region,Mineral,Type,Number,StartYear,DrilledFrac,RampYears,PeakFrac,DeclineFrac,"
              "WellCurveExp,MaxWellURR,NumberWells,NumberFields,FieldSizeShape,TotalURR,CapLimit,ChangeYear,"
              "ChangeDrilledFrac,ChangeCapLimit,DisruptionStart,DisruptionEnd,DisruptionFactor\n";
    t.mine = "Continent,Country,Region,Mineral,Type,Number,StartYear,PeakEarly,PeakLate,LifeEarly,LifeLate,"
             "PeakMidYear,PeakSteep,GrowthCoef,RampYears,UpgradeYears,TotalURR,CapLimit,ChangeYear,ChangeGrowthCoef,"
             "ChangeCapLimit,DisruptionStart,DisruptionEnd,DisruptionFactor\n";
    // Each record is drawn from a stream of its own, keyed by the seed, its table and its number, so
    // that a smaller base holds the first records of a larger one and the scales differ only in
    // how many records they hold.
    for (int k = 0; k < fieldsets; ++k) {
        stream record(seed * 0x100000001b3ULL + 2 * static_cast<std::uint64_t>(k));
        t.field += fieldrow(record, k + 1) + "\n";
    }
    for (int k = 0; k < records - fieldsets; ++k) {
        stream record(seed * 0x100000001b3ULL + 2 * static_cast<std::uint64_t>(k) + 1);
        t.mine += minerow(record, k + 1) + "\n";
    }
    return t;
}

bool writebase(const std::string& basedir, const generatedtables& tables, std::string& error)
{
    const std::filesystem::path base(basedir);
    std::error_code ec;
    for (const char* folder : {"Inputs", "Outputs/Raw_Outputs", "Outputs/Countries", "Outputs/Continents",
                               "Outputs/Minerals"}) {
        std::filesystem::create_directories(base / folder, ec);
        if (ec) {
            error = "cannot make " + (base / folder).string() + ": " + ec.message();
            return false;
        }
    }
    return writefile(base / "Inputs" / "Interaction.csv", tables.interaction, error) &&
           writefile(base / "Inputs" / "Field.csv", tables.field, error) &&
           writefile(base / "Inputs" / "Mine.csv", tables.mine, error);
}

}  // namespace supplysim::bench
