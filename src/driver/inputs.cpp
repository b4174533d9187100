#include "driver/inputs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>

#include "driver/split.h"

namespace supplysim {

std::string inputpath(const std::string& basedir, const std::string& stem)
{
    return basedir + "/" + "Inputs/" + stem + ".csv";
}

std::vector<std::string> splittextlines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        std::size_t length = end - start;
        if (length > 0 && content[end - 1] == '\r') {
            --length;
        }
        lines.push_back(content.substr(start, length));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> readtextlines(const std::string& path, bool& opened)
{
    opened = false;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return {};
    }
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        return {};
    }
    opened = true;
    return splittextlines(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

double readnumber(const std::string& text)
{
    // This program never changes the C locale, so strtod reads "." as the decimal point.
    return std::strtod(text.c_str(), nullptr);
}

bool cellgiven(const std::vector<std::string>& cells, std::size_t n)
{
    return n >= 1 && n <= cells.size() && !cells[n - 1].empty() && cells[n - 1] != "NA";
}

double cellnumber(const std::vector<std::string>& cells, std::size_t n)
{
    if (n < 1 || n > cells.size()) {
        return 0.0;
    }
    return readnumber(cells[n - 1]);
}

bool changerecordtaken(const std::vector<std::string>& cells)
{
    return cells.size() >= column::changecaplimit && cellgiven(cells, column::changeyear);
}

std::vector<std::size_t> takendisruptions(const std::vector<std::string>& cells)
{
    std::vector<std::size_t> firsts;
    for (std::size_t first = column::firstdisruption; first + 2 <= cells.size(); first += 3) {
        if (cellgiven(cells, first) && cellgiven(cells, first + 1) && cellgiven(cells, first + 2)) {
            firsts.push_back(first);
        }
    }
    return firsts;
}

void parseinteraction(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out)
{
    tables.interactionlines = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        interactionsource source;
        source.line = i + 1;
        if (!line.empty()) {
            std::vector<std::string> cells = splitstring(line, ',');
            if (cells.size() >= 2) {
                source.column = 2;
                source.text = std::move(cells[1]);
            } else {
                out << "There are issues";
                source.column = 1;
                source.text = line;
            }
        }
        if (i < interactionline::count) {
            tables.interaction[i] = readnumber(source.text);
            tables.interactionsources[i] = std::move(source);
        }
    }
}

namespace {

// Cap limit, change record and disruptions: the same rule for both tables.
template <typename Record, typename Change>
void readoptionalcells(Record& record, const std::vector<std::string>& cells, double ownchangevalue,
                       double Change::*changevalue)
{
    if (cellgiven(cells, column::caplimit)) {
        record.capfactor = 1.0;
        record.caplimit = cellnumber(cells, column::caplimit);
    } else {
        record.capfactor = 0.0;
        record.caplimit = 1.0;
    }
    if (changerecordtaken(cells)) {
        Change change;
        change.year = cellnumber(cells, column::changeyear);
        change.*changevalue = cellgiven(cells, column::changevalue) ? cellnumber(cells, column::changevalue)
                                                                    : ownchangevalue;
        if (cellgiven(cells, column::changecaplimit)) {
            change.caplimit = cellnumber(cells, column::changecaplimit);
            change.capfactor = 1.0;
        } else {
            change.caplimit = 1.0;
            change.capfactor = 0.0;
        }
        record.prefchanges.push_back(change);
    }
    for (const std::size_t first : takendisruptions(cells)) {
        disr d;
        d.startyear = cellnumber(cells, first);
        d.endyear = cellnumber(cells, first + 1);
        d.startfactor = 1.0;
        d.endfactor = cellnumber(cells, first + 2);
        record.disruptions.push_back(d);
    }
}

// Walks the data lines of a Mine or Field table: header skipped, empty lines skipped, a line
// accepted when its first 17 cells are all non-empty.
template <typename Accept, typename Reject>
void walkdatalines(const std::vector<std::string>& lines, Accept accept, Reject reject)
{
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        std::vector<std::string> cells = splitstring(lines[i], ',');
        if (checkstringvec(cells, 16)) {
            accept(inputrow{i + 1, std::move(cells)});
        } else {
            reject();
        }
    }
}

void warnmissing(std::ostream& err, const std::string& path, const char* what)
{
    err << "supplysim: warning: " << path << " could not be read; the run has no " << what << "\n";
}

}  // namespace

std::string titleofcells(const std::vector<std::string>& cells)
{
    std::string title = cells.at(0);
    for (std::size_t i = 1; i < titleparts; ++i) {
        title += titleseparator;
        title += cells.at(i);
    }
    return title;
}

void parsemine(inputtables& tables, const std::vector<std::string>& lines)
{
    walkdatalines(
        lines,
        [&](inputrow row) {
            const std::vector<std::string>& c = row.cells;
            reservdata d;
            d.type = "unused";
            d.title = titleofcells(c);
            d.startyear = cellnumber(c, 7);
            d.peakearly = cellnumber(c, 8);
            d.peaklate = cellnumber(c, 9);
            d.lifeearly = cellnumber(c, 10);
            d.lifelate = cellnumber(c, 11);
            d.peakmidyear = cellnumber(c, 12);
            d.peaksteep = cellnumber(c, 13);
            d.growthcoef = cellnumber(c, 14);
            d.rampyears = cellnumber(c, 15);
            d.upgradeyears = cellnumber(c, 16);
            d.totalurr = cellnumber(c, 17);
            readoptionalcells(d, c, d.growthcoef, &chpref::growthcoef);
            tables.deposits.push_back(std::move(d));
            tables.depositrows.push_back(std::move(row));
        },
        [] {});
}

void parsefield(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out)
{
    walkdatalines(
        lines,
        [&](inputrow row) {
            const std::vector<std::string>& c = row.cells;
            reservwelldata f;
            f.type = "unused";
            f.title = titleofcells(c);
            f.startyear = cellnumber(c, 7);
            f.drilledfrac = cellnumber(c, 8);
            f.rampyears = cellnumber(c, 9);
            f.peakfrac = cellnumber(c, 10);
            f.declinefrac = cellnumber(c, 11);
            f.wellcurveexp = cellnumber(c, 12);
            f.maxwellurr = cellnumber(c, 13);
            f.numberwells = cellnumber(c, 14);
            f.numberfields = cellnumber(c, 15);
            f.fieldsizeshape = cellnumber(c, 16);
            f.totalurr = cellnumber(c, 17);
            f.spare = 0.0;
            readoptionalcells(f, c, f.drilledfrac, &chprefwell::drilledfrac);
            tables.fieldsets.push_back(std::move(f));
            tables.fieldsetrows.push_back(std::move(row));
        },
        [&] { out << "issues exist" << "\n"; });
}

void readinteraction(inputtables& tables, std::ostream& out)
{
    parseinteraction(tables, readtextlines(tables.interactionpath, tables.interactionfound), out);
}

void readmine(inputtables& tables, std::ostream& /*out*/, std::ostream& err)
{
    parsemine(tables, readtextlines(tables.minepath, tables.minefound));
    if (!tables.minefound) {
        warnmissing(err, tables.minepath, "deposits");
    }
}

void readfield(inputtables& tables, std::ostream& out, std::ostream& err)
{
    parsefield(tables, readtextlines(tables.fieldpath, tables.fieldfound), out);
    if (!tables.fieldfound) {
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

runarguments buildrunarguments(const inputtables& tables)
{
    namespace il = interactionline;
    runarguments args;
    args.fieldsets = tables.fieldsets;
    args.deposits = tables.deposits;
    modelparams& p = args.params;
    p.finalfrac = tables.interactionvalue(il::finalfrac);
    p.yearoffset = tables.interactionvalue(il::yearoffset);
    p.initialunitdemand = tables.interactionvalue(il::initialunitdemand);
    p.growthrate = tables.interactionvalue(il::growthrate);
    p.maxunitdemand = tables.interactionvalue(il::maxunitdemand);
    p.demandresponse = tables.interactionvalue(il::demandresponse);
    p.wellgrowthfactor = tables.interactionvalue(il::wellgrowthfactor);
    p.reservegrowthfactor = tables.interactionvalue(il::reservegrowthfactor);
    p.fieldgrowthfactor = tables.interactionvalue(il::fieldgrowthfactor);
    p.deadbandwidth = tables.interactionvalue(il::deadbandwidth);
    p.upgradefactor = tables.interactionvalue(il::upgradefactor);
    p.excessthreshold = tables.interactionvalue(il::excessthreshold);
    p.spinupyears = tables.interactionvalue(il::spinupyears);
    p.oilfactor = 1.0;
    p.coalfactor = 1.0;
    p.gasfactor = 1.0;
    p.demandscalelate = tables.interactionvalue(il::demandscalelate);
    p.demandscaleearly = tables.interactionvalue(il::demandscaleearly);
    p.demandscalerate = tables.interactionvalue(il::demandscalerate);
    p.demandscalemidyear = tables.interactionvalue(il::demandscalemidyear);
    p.demandscaleq = tables.interactionvalue(il::demandscaleq);
    p.demandscalenu = tables.interactionvalue(il::demandscalenu);
    p.fraccoalearly = 100.0;
    p.fraccoallate = 29.5;
    p.fraccoalrate = 0.03;
    p.fraccoalmidyear = 1966.0;
    p.fraccoalq = 10.0;
    p.fraccoalnu = 25.0;
    p.fracgaslate = 27.0;
    p.fracgasearly = 0.0;
    p.fracgasrate = 0.03;
    p.fracgasmidyear = 1960.0;
    args.demandtype = "all";
    args.recycleparams = {0.0,
                          tables.interactionvalue(il::recyclelag),
                          tables.interactionvalue(il::recycleearly),
                          tables.interactionvalue(il::recyclelate),
                          tables.interactionvalue(il::recyclerate),
                          tables.interactionvalue(il::recyclemidyear)};
    return args;
}

}  // namespace supplysim
