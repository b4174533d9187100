#include "driver/inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/reports.h"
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

namespace {

// What kind of file a mode names, for a refusal; nullptr for a regular file or a directory.
const char* nonregularkind(mode_t mode)
{
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISREG(mode) || S_ISDIR(mode)) {
        return nullptr;
    }
    return "not a regular file";
}

std::string nonregularreason(const char* kind)
{
    return std::string("the table is ") + kind + ", not a regular file; it is not read";
}

// `bytes` is the size the file has, or, when `atleast`, how much of it was read before it passed
// the limit.
std::string sizereason(unsigned long long bytes, bool atleast)
{
    return std::string("the table holds ") + (atleast ? "more than " : "") + std::to_string(bytes) +
           " bytes; a table may hold at most " + std::to_string(maxtablebytes) + " (" +
           std::to_string(maxtablebytes / (1024 * 1024)) + " MiB)";
}

// Why a table that is there could not be opened or read: the system's reason for `error`.
std::string unreadablereason(const char* step, int error)
{
    return std::string("the table cannot be ") + step + " (" + std::generic_category().message(error) +
           "); it is not read";
}

// A table that could not be looked at or opened for `error`: refused, unless the error says it is
// not there (no such entry, or a part of the path that is not a folder), which is no refusal.
tablerefusal openrefusal(int error)
{
    if (error == ENOENT || error == ENOTDIR) {
        return {};
    }
    return {0, unreadablereason("opened", error)};
}

// Closes a descriptor when it goes out of scope.
struct descriptor {
    int fd = -1;
    ~descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

tablerefusal lineendrefusal(const std::string& content)
{
    const std::size_t feed = content.find('\n');
    std::size_t length = feed == std::string::npos ? content.size() : feed;
    if (feed != std::string::npos && length > 0 && content[length - 1] == '\r') {
        --length;
    }
    const std::size_t ret = content.find('\r');
    if (ret == std::string::npos || ret + 1 >= length) {
        return {};
    }
    return {0, "the table has old Mac line ends (carriage returns without line feeds): its first line holds a "
               "carriage return followed by more text, and the whole table would read as that one line; save it "
               "with line feeds (or carriage return and line feed) as line ends"};
}

tablerefusal cellcountrefusal(const std::string& content)
{
    std::size_t cells = 1;
    std::size_t line = 1;
    for (const char c : content) {
        if (c == ',' || c == '\n') {
            ++cells;
            if (cells > maxtablecells) {
                return {line, "the table passes " + std::to_string(maxtablecells) +
                                  " cells at this line (a cell for every comma and every line); a table may "
                                  "hold at most that many"};
            }
            if (c == '\n') {
                ++line;
            }
        }
    }
    return {};
}

std::vector<std::string> readtextlines(const std::string& path, bool& opened, tablerefusal& refusal)
{
    opened = false;
    refusal = {};
    // The kind of file is looked at before it is opened: opening a FIFO for reading would wait
    // for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A table that is not there reads as empty; one that cannot be looked at (a link loop, a
        // folder on the way that may not be searched) is refused.
        refusal = openrefusal(errno);
        return {};
    }
    if (S_ISDIR(info.st_mode)) {
        return {};
    }
    if (const char* kind = nonregularkind(info.st_mode)) {
        refusal.reason = nonregularreason(kind);
        return {};
    }
    if (static_cast<unsigned long long>(info.st_size) > maxtablebytes) {
        refusal.reason = sizereason(static_cast<unsigned long long>(info.st_size), false);
        return {};
    }
    // Opened without waiting, and looked at again, in case the path changed in between.
    descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        refusal = openrefusal(errno);
        return {};
    }
    if (::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        return {};
    }
    if (const char* kind = nonregularkind(info.st_mode)) {
        refusal.reason = nonregularreason(kind);
        return {};
    }
    opened = true;
    // At most one byte past the limit is read: a file that grew past it is refused all the same.
    std::string content;
    char buffer[65536];
    while (content.size() <= maxtablebytes) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Part of a table is not the table: none of it is taken.
            opened = false;
            refusal.reason = unreadablereason("read", errno);
            return {};
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    if (content.size() > maxtablebytes) {
        opened = false;
        refusal.reason = sizereason(maxtablebytes, true);
        return {};
    }
    refusal = lineendrefusal(content);
    if (!refusal.refused()) {
        refusal = cellcountrefusal(content);
    }
    if (refusal.refused()) {
        opened = false;
        return {};
    }
    return splittextlines(content);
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

// Why a data line is not accepted: too few cells, or empty ones among cells 1 to 17.
std::string rejection(const std::vector<std::string>& cells)
{
    if (cells.size() < column::lastrequired) {
        return "it has " + std::to_string(cells.size()) + (cells.size() == 1 ? " cell" : " cells") +
               "; a record needs at least " + std::to_string(column::lastrequired);
    }
    std::vector<std::size_t> empty;
    for (std::size_t c = 1; c <= column::lastrequired; ++c) {
        if (cells[c - 1].empty()) {
            empty.push_back(c);
        }
    }
    if (empty.size() == column::lastrequired) {
        return "cells 1 to " + std::to_string(column::lastrequired) + " are all empty";
    }
    std::string text = empty.size() == 1 ? "cell " : "cells ";
    for (std::size_t k = 0; k < empty.size(); ++k) {
        if (k > 0) {
            text += k + 1 == empty.size() ? " and " : ", ";
        }
        text += std::to_string(empty[k]);
    }
    text += empty.size() == 1 ? " is empty" : " are empty";
    return text + "; cells 1 to " + std::to_string(column::lastrequired) + " may not be empty";
}

// Walks the data lines of a Mine or Field table: header skipped, empty lines skipped, a line
// accepted when its first 17 cells are all non-empty. A line that is not is named on err, after
// reject() has printed what the table prints for it on out.
template <typename Accept, typename Reject>
void walkdatalines(const std::string& path, const std::vector<std::string>& lines, std::ostream& out,
                   std::ostream& err, Accept accept, Reject reject)
{
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        std::vector<std::string> cells = splitstring(lines[i], ',');
        // checkstringvec looks at the first 17 cells and the count only: it is given those, not
        // a copy of a line that may hold a million cells.
        const std::size_t looked = std::min(cells.size(), column::lastrequired);
        if (checkstringvec(std::vector<std::string>(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(looked)),
                           static_cast<std::int32_t>(column::lastrequired - 1))) {
            accept(inputrow{i + 1, std::move(cells)});
        } else {
            reject();
            out.flush();
            err << "supplysim: warning: " + path + ":" + std::to_string(i + 1) + ": line skipped: " + rejection(cells) +
                       "\n";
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

void parsemine(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err)
{
    walkdatalines(
        tables.minepath, lines, out, err,
        [&](inputrow row) {
            const std::vector<std::string>& c = row.cells;
            reservdata d;
            d.type = "unused";
            d.title = titleofcells(c);
            d.startyear = cellnumber(c, column::startyear);
            d.peakearly = cellnumber(c, minecolumn::peakearly);
            d.peaklate = cellnumber(c, minecolumn::peaklate);
            d.lifeearly = cellnumber(c, minecolumn::lifeearly);
            d.lifelate = cellnumber(c, minecolumn::lifelate);
            d.peakmidyear = cellnumber(c, minecolumn::peakmidyear);
            d.peaksteep = cellnumber(c, minecolumn::peaksteep);
            d.growthcoef = cellnumber(c, minecolumn::growthcoef);
            d.rampyears = cellnumber(c, minecolumn::rampyears);
            d.upgradeyears = cellnumber(c, minecolumn::upgradeyears);
            d.totalurr = cellnumber(c, minecolumn::totalurr);
            readoptionalcells(d, c, d.growthcoef, &chpref::growthcoef);
            tables.deposits.push_back(std::move(d));
            tables.depositrows.push_back(std::move(row));
        },
        [] {});
}

void parsefield(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err)
{
    walkdatalines(
        tables.fieldpath, lines, out, err,
        [&](inputrow row) {
            const std::vector<std::string>& c = row.cells;
            reservwelldata f;
            f.type = "unused";
            f.title = titleofcells(c);
            f.startyear = cellnumber(c, column::startyear);
            f.drilledfrac = cellnumber(c, fieldcolumn::drilledfrac);
            f.rampyears = cellnumber(c, fieldcolumn::rampyears);
            f.peakfrac = cellnumber(c, fieldcolumn::peakfrac);
            f.declinefrac = cellnumber(c, fieldcolumn::declinefrac);
            f.wellcurveexp = cellnumber(c, fieldcolumn::wellcurveexp);
            f.maxwellurr = cellnumber(c, fieldcolumn::maxwellurr);
            f.numberwells = cellnumber(c, fieldcolumn::numberwells);
            f.numberfields = cellnumber(c, fieldcolumn::numberfields);
            f.fieldsizeshape = cellnumber(c, fieldcolumn::fieldsizeshape);
            f.totalurr = cellnumber(c, fieldcolumn::totalurr);
            f.spare = 0.0;
            readoptionalcells(f, c, f.drilledfrac, &chprefwell::drilledfrac);
            tables.fieldsets.push_back(std::move(f));
            tables.fieldsetrows.push_back(std::move(row));
        },
        [&] { out << "issues exist" << "\n"; });
}

void readinteraction(inputtables& tables, std::ostream& out)
{
    parseinteraction(tables, readtextlines(tables.interactionpath, tables.interactionfound, tables.interactionrefusal),
                     out);
}

void readmine(inputtables& tables, std::ostream& out, std::ostream& err)
{
    parsemine(tables, readtextlines(tables.minepath, tables.minefound, tables.minerefusal), out, err);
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
    args.reportrows = reportrowsof(args.fieldsets, args.deposits);
    return args;
}

}  // namespace supplysim
