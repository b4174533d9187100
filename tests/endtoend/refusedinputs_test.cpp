// Whole runs refused before they start: the input checks name the file, line, column and value
// of each problem on standard error, the run ends with status 1 after the echo of its base
// directory, and nothing is written. The checks themselves are tested one by one beside their
// code (tests/driver); here the whole program is run on bases that are refused, or just accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "driver/app.h"
#include "driver/cells.h"
#include "driver/split.h"
#include "driver/tablefile.h"
#include "support/interactiontable.h"
#include "support/nothingwritten.h"
#include "support/problemlines.h"
#include "support/programprocess.h"
#include "support/soundbase.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::inputset;
using testsupport::interactiontext;
using testsupport::nothingwritten;
using testsupport::readwhole;
using testsupport::soundinteraction;
using testsupport::tempbase;
using testsupport::writeinputs;

// Runs of the program's entry, in a process set up as the program's.
class RunRefusal : public testsupport::programprocess<> {};

const std::string& header = testsupport::soundheader;
const std::string& fieldline = testsupport::soundfieldline;
const std::string& mineline = testsupport::soundmineline;

struct runresult {
    int status;
    std::string out;
    std::string err;
};

runresult runon(const tempbase& base)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runmain({"supplysim", base.str()}, out, err);
    return {status, out.str(), err.str()};
}

// A run refused for one problem, `problem` (after the base directory) first on standard error:
// status 1, the echo alone on standard output, nothing written.
void expectonerefusal(const tempbase& base, const runresult& r, const std::string& problem)
{
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, base.str() + "\n");
    EXPECT_EQ(r.err.rfind(base.str() + problem, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nsupplysim: run refused: 1 problem in the input\n"), std::string::npos) << r.err;
    EXPECT_TRUE(nothingwritten(base));
}

TEST_F(RunRefusal, NoArgumentIsAUsageError)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runmain({"supplysim"}, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind("usage: supplysim BASEDIR", 0), 0u);
}

TEST_F(RunRefusal, ShortOrMissingInteractionTable)
{
    struct Case {
        bool present;
        int lines;
        std::string expected;
    };
    for (const Case& c : {Case{false, 0, "/Inputs/Interaction.csv: the Interaction table could not be read; it needs 24 lines"},
                          Case{true, 22, "/Inputs/Interaction.csv: the Interaction table has 23 lines (a final line end counts as an empty last line); it needs 24"}}) {
        tempbase base;
        base.makeoutputfolders();
        if (c.present) {
            std::vector<std::string> values = soundinteraction();
            values.resize(static_cast<std::size_t>(c.lines));
            base.input("Interaction", interactiontext(values));
        }
        base.input("Field", header + fieldline + "\n");
        const runresult r = runon(base);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, base.str() + "\n");
        EXPECT_NE(r.err.find(base.str() + c.expected + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("supplysim: run refused: 1 problem in the input"), std::string::npos);
        EXPECT_TRUE(nothingwritten(base));
    }
}

// A title names its raw file (the title and ".csv") and, when it has six parts, the reports of
// its continent, country and mineral (the name and ".csv"); a file name has at most 255 bytes.
TEST_F(RunRefusal, FileNamesBeyondTheNameLimitAreRefusedBeforeTheRun)
{
    struct Case {
        const char* what;
        bool mine;             // the Mine line is changed, else the Field line
        std::size_t column;    // the title cell that is made long
        std::string cell;
        std::size_t problemcolumn;  // 0: the run goes ahead
        std::string reason;
    };
    const std::string toolong = " bytes long; a file name may have at most 255";
    const std::string raw = "the raw file name, the title (cells 1 to 6 joined by '+') and \".csv\", would be ";
    const std::vector<Case> cases = {
        {"raw file name of 255 bytes", false, 3, std::string(229, 'R'), 0, ""},
        {"raw file name of 256 bytes", false, 3, std::string(230, 'R'), 1, raw + "256" + toolong},
        {"country report of 255 bytes, raw file too long", false, 2, std::string(251, 'C'), 1, raw + "277" + toolong},
        {"country report of 256 bytes", false, 2, std::string(252, 'C'), 2,
         "the file name of the country report, the name and \".csv\", would be 256" + toolong},
        {"continent report of 256 bytes", true, 1, std::string(252, 'E'), 1,
         "the file name of the continent report, the name and \".csv\", would be 256" + toolong},
        {"mineral report of 256 bytes", true, 4, std::string(252, 'M'), 4,
         "the file name of the mineral report, the name and \".csv\", would be 256" + toolong},
        // A title of seven parts has no reports: only its raw file name counts.
        {"seven parts", true, 2, "P+" + std::string(250, 'P'), 1, raw + "283" + toolong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase base;
        std::vector<std::string> cells = splitstring(c.mine ? mineline : fieldline, ',');
        cells.at(c.column - 1) = c.cell;
        std::string line;
        for (const std::string& cell : cells) {
            line += (line.empty() ? "" : ",") + cell;
        }
        inputset in;
        (c.mine ? in.mine : in.field) = header + line + "\n";
        writeinputs(in, base);
        const std::string title = titleofcells(cells);
        const runresult r = runon(base);
        if (c.problemcolumn == 0) {
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(base.read("Raw_Outputs/" + title + ".csv").substr(0, 5), "1950,");
            for (const auto& entry : std::filesystem::directory_iterator(base.path() / "Outputs" / "Raw_Outputs")) {
                EXPECT_EQ(entry.path().filename().string().rfind(".supplysim-", 0), std::string::npos);
            }
            continue;
        }
        const std::string value = c.problemcolumn == 1 && c.column != 1 ? title : c.cell;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, base.str() + "\n");
        EXPECT_EQ(r.err, base.str() + (c.mine ? "/Inputs/Mine.csv:2:" : "/Inputs/Field.csv:2:") +
                             std::to_string(c.problemcolumn) + ": value '" + value + "': " + c.reason +
                             "\nsupplysim: run refused: 1 problem in the input\n");
        EXPECT_TRUE(nothingwritten(base));
    }
}

TEST_F(RunRefusal, RefusedInputWritesNothing)
{
    tempbase base;
    base.makeoutputfolders();
    inputset in;
    in.interaction[0] = "nan";
    writeinputs(in, base);
    const runresult r = runon(base);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Interaction.csv:1:2: value 'nan'"), std::string::npos) << r.err;
    EXPECT_TRUE(nothingwritten(base));
}


// A Field line of `wells` wells in `fields` fields (totalurr / maxwellurr asks for 100); with
// peakfrac 0.1 a well's curve lasts 20.35 years, with 0.0002 9676.28 years.
std::string setline(const std::string& wells, const std::string& fields, const std::string& peakfrac = "0.1")
{
    return "Asia,China,North,Oil,Conv,1,1950,0.5,2," + peakfrac + ",0.6,1.0,20," + wells + "," + fields + ",1.5,2000\n";
}

// A Mine line whose deposit may need totalurr / 36 mines.
std::string depositline(const std::string& totalurr)
{
    return "Europe,Poland,Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5," + totalurr + "\n";
}

std::string repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

TEST_F(RunRefusal, TheWholeRunsWellsFieldsAndMinesMustFitTheMemoryLimit)
{
    // 160 bytes a well, 1024 a field and 32 a year of its well curve, 640 a mine; 3 GiB in all.
    struct Case {
        const char* what;
        std::string field;
        std::string mine;
        std::string refusal;  // empty: accepted
    };
    const std::string tenmillion = repeated(setline("1e7", "1"), 2);
    const std::string fivemillionmines = repeated(depositline("3.6e7"), 5);
    const std::vector<Case> cases = {
        {"wells just within", tenmillion + setline("132000", "1"), "", ""},
        {"wells just over", tenmillion + setline("133000", "1"), "",
         "/Inputs/Field.csv: the field sets and deposits together may hold 20133003 wells, 3 fields and 0 mines, "
         "an estimated 3221285505 bytes; a run may take at most 3221225472 bytes (3 GiB)"},
        {"fields of long wells just within", setline("10350", "10350", "0.0002"), "", ""},
        {"fields of long wells just over", setline("10360", "10360", "0.0002"), "",
         "/Inputs/Field.csv: the field sets and deposits together may hold 20720 wells, 10360 fields and 0 mines"},
        {"mines just within", "", fivemillionmines + depositline("1188000"), ""},
        {"mines just over", "", fivemillionmines + depositline("1224000"),
         "/Inputs/Mine.csv: the field sets and deposits together may hold 0 wells, 0 fields and 5034000 mines, "
         "an estimated 3221760000 bytes"},
        {"wells and mines each within, together over", setline("1e7", "1"), repeated(depositline("3.6e7"), 3),
         "/Inputs/Mine.csv: the field sets and deposits together may hold 10000001 wells, 1 field and 3000000 "
         "mines"},
        // Its own check names the totalurr; its 5e45 wells would only swell the run's total.
        {"a set whose totalurr is refused adds nothing",
         "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,1000,1,1.5,1e47\n", "",
         "/Inputs/Field.csv:2:17: value '1e47': totalurr must fit a 32-bit float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputset in;
        in.field = header + c.field;
        in.mine = header + c.mine;
        tempbase base;
        writeinputs(in, base);
        const std::vector<std::string> problems = testsupport::problemlines(base);
        if (c.refusal.empty()) {
            EXPECT_EQ(problems, std::vector<std::string>{});
            continue;
        }
        const runresult r = runon(base);
        expectonerefusal(base, r, c.refusal);
    }
}

// Tables this program will not read: too large, too many cells, not regular files. Each is
// refused by name before anything runs, and nothing is written.
TEST_F(RunRefusal, TablesTooLargeOrNotRegularFiles)
{
    enum class made { text, fifo, devzero };
    struct Case {
        const char* what;
        const char* stem;
        made kind;
        std::string text;     // the table's bytes, for made::text
        std::string refusal;  // after the base directory; empty: accepted
    };
    const std::string head = "header\n";  // a line, so a cell
    const std::vector<Case> cases = {
        {"Mine table at the size limit", "Mine", made::text, head + std::string(maxtablebytes - 7, 'x'), ""},
        {"Mine table a byte over the size limit", "Mine", made::text, head + std::string(maxtablebytes - 6, 'x'),
         "/Inputs/Mine.csv: the table holds 16777217 bytes; a table may hold at most 16777216 (16 MiB)"},
        {"Field line at the cell limit", "Field", made::text, head + std::string(maxtablecells - 2, ','), ""},
        {"Field line a cell over the limit", "Field", made::text, head + std::string(maxtablecells - 1, ','),
         "/Inputs/Field.csv:2: the table passes 2097152 cells at this line (a cell for every comma and every "
         "line); a table may hold at most that many"},
        // 24 lines of two cells each, then a line of commas
        {"Interaction table a cell over the limit", "Interaction", made::text,
         interactiontext(soundinteraction()) + std::string(maxtablecells - 48, ','),
         "/Inputs/Interaction.csv:25: the table passes 2097152 cells at this line"},
        {"Mine table a FIFO", "Mine", made::fifo, "",
         "/Inputs/Mine.csv: the table is a FIFO, not a regular file; it is not read"},
        {"Interaction table a FIFO", "Interaction", made::fifo, "",
         "/Inputs/Interaction.csv: the table is a FIFO, not a regular file; it is not read"},
        {"Field table a link to /dev/zero", "Field", made::devzero, "",
         "/Inputs/Field.csv: the table is a character device, not a regular file; it is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase base;
        writeinputs(inputset{}, base);  // sound tables, one of which the case replaces
        const std::filesystem::path path = base.path() / "Inputs" / (std::string(c.stem) + ".csv");
        std::filesystem::remove(path);
        if (c.kind == made::text) {
            std::ofstream(path, std::ios::binary) << c.text;
        } else if (c.kind == made::fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            ASSERT_TRUE(std::filesystem::exists("/dev/zero"));
            std::filesystem::create_symlink("/dev/zero", path);
        }
        const runresult r = runon(base);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        expectonerefusal(base, r, c.refusal);
        EXPECT_EQ(r.err.find("could not be read"), std::string::npos) << r.err;
    }
}

// A table that is there but cannot be opened or read is refused by name, with the system's
// reason, before anything runs; a table that is not there reads as empty, with a warning. (The
// tests may run as root, which reads any file whatever its mode: the unreadable tables are links
// to what even root cannot read.)
TEST_F(RunRefusal, TablesThatAreThereButCannotBeRead)
{
    enum class made { loop, link, unreadablefile };
    struct Case {
        const char* what;
        const char* stem;
        made kind;
        std::string target;   // for made::link
        std::string refusal;  // after the base directory; empty: the table reads as missing
    };
    const std::vector<Case> cases = {
        {"Mine table a link to itself", "Mine", made::loop, "",
         "/Inputs/Mine.csv: the table cannot be opened (Too many levels of symbolic links); it is not read"},
        {"Field table a link to a write-only file", "Field", made::link, "/proc/sys/vm/drop_caches",
         "/Inputs/Field.csv: the table cannot be opened (Permission denied); it is not read"},
        {"Interaction table a file whose read fails", "Interaction", made::link, "/proc/self/mem",
         "/Inputs/Interaction.csv: the table cannot be read (Input/output error); it is not read"},
        {"Mine table without read permission", "Mine", made::unreadablefile, "",
         "/Inputs/Mine.csv: the table cannot be opened (Permission denied); it is not read"},
        {"Mine table a link to nothing", "Mine", made::link, "no-such-table.csv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == made::unreadablefile && ::geteuid() == 0) {
            continue;  // root reads it all the same
        }
        if (c.kind == made::link && c.target.front() == '/' && !std::filesystem::exists(c.target)) {
            continue;
        }
        tempbase base;
        writeinputs(inputset{}, base);  // sound tables, one of which the case replaces
        const std::filesystem::path path = base.path() / "Inputs" / (std::string(c.stem) + ".csv");
        if (c.kind == made::unreadablefile) {
            std::filesystem::permissions(path, std::filesystem::perms::none);
        } else {
            std::filesystem::remove(path);
            std::filesystem::create_symlink(c.kind == made::loop ? path : std::filesystem::path(c.target), path);
        }
        const runresult r = runon(base);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "supplysim: warning: " + base.str() + "/Inputs/Mine.csv could not be read; the run has "
                                                                   "no deposits\n");
            EXPECT_FALSE(nothingwritten(base));
            continue;
        }
        expectonerefusal(base, r, c.refusal);
        EXPECT_EQ(r.err, base.str() + c.refusal + "\nsupplysim: run refused: 1 problem in the input\n");
    }
}

// The line ends of a table. A carriage return that neither comes before a line feed nor is the
// table's last byte is refused by its line and cell with the likely cause: carriage returns alone
// (old Mac line ends, everywhere or after a first line that has a line feed), one inside a later
// line, or two before a line feed. Windows line ends, Windows and Linux ones mixed, and a
// carriage return as the last byte read as Linux ones.
TEST_F(RunRefusal, CarriageReturnsThatEndNoLine)
{
    // Every line feed but those of the first `keep` lines made `to`.
    const auto lineends = [](const std::string& text, const std::string& to, std::size_t keep = 0) {
        std::string changed;
        for (const char c : text) {
            changed += c != '\n' ? std::string(1, c) : keep > 0 ? (--keep, std::string("\n")) : to;
        }
        return changed;
    };
    // Line ends alternately Windows and Linux ones.
    const auto mixed = [](const std::string& text) {
        std::string changed;
        bool windows = true;
        for (const char c : text) {
            if (c == '\n') {
                changed += windows ? "\r" : "";
                windows = !windows;
            }
            changed += c;
        }
        return changed;
    };
    // A carriage return after the second byte of the second cell of line 3.
    const auto inline3 = [](std::string text) {
        const std::size_t line3 = text.find('\n', text.find('\n') + 1) + 1;
        text.insert(text.find(',', line3) + 3, "\r");
        return text;
    };
    const auto lastbyte = [](const std::string& text) { return text.substr(0, text.size() - 1) + "\r"; };
    const std::string macends =
        "the line holds a carriage return without a line feed after it, and the text after "
        "it would read as part of this line: the table likely has old Mac line ends "
        "(carriage returns alone); save the table with line feeds (or carriage return and "
        "line feed) as line ends";
    const std::string doubled =
        "the line ends in more than one carriage return, and its last cell would hold the "
        "extra ones: its line ends were likely converted to Windows ones twice; save the "
        "table with line feeds (or carriage return and line feed) as line ends";
    inputset linefeeds;
    linefeeds.mine +=
        "Asia,China,Shanxi,Coal,Hard,3,1960,2,10,20,30,1980,0.05,5,2,5,2000\n"
        "Asia,Japan,Kyushu,Coal,Hard,4,1965,2,10,20,30,1980,0.05,5,2,5,1000\n";
    linefeeds.field +=
        "Asia,India,South,Oil,Conv,5,1955,0.5,2,0.1,0.6,1.0,20,300,12,1.5,1500\n"
        "Europe,Norway,North,Oil,Conv,6,1960,0.5,2,0.1,0.6,1.0,20,300,12,1.5,1000\n";
    tempbase reference;
    writeinputs(linefeeds, reference);
    const runresult expected = runon(reference);
    ASSERT_EQ(expected.status, 0) << expected.err;
    const std::string summary = reference.read("Raw_Summary.csv");
    ASSERT_EQ(testsupport::textlines(summary).size(), 9u);  // the header, six records, demand, recycling

    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> change;
        // Where each table is refused, after its path, or "" where it reads as with line feeds:
        // Interaction, Mine, Field.
        std::array<std::string, 3> refusal;
    };
    const std::vector<Case> cases = {
        {"carriage returns only",
         [&](const std::string& t) { return lineends(t, "\r"); },
         {":1:2: value '0.1\\x0dp2': " + macends, ":1:17: value 'k\\x0dEurope': " + macends,
          ":1:17: value 'k\\x0dAsia': " + macends}},
        {"a line feed after the first line, carriage returns after the others",
         [&](const std::string& t) { return lineends(t, "\r", 1); },
         {":2:2: value '0\\x0dp3': " + macends, ":2:17: value '3000\\x0dAsia': " + macends,
          ":2:17: value '2000\\x0dAsia': " + macends}},
        {"a carriage return inside line 3",
         inline3,
         {":3:2: value '1.\\x0d0': " + macends, ":3:2: value 'Ch\\x0dina': " + macends,
          ":3:2: value 'In\\x0ddia': " + macends}},
        {"two carriage returns before every line feed",
         [&](const std::string& t) { return lineends(t, "\r\r\n"); },
         {":1:2: value '0.1\\x0d': " + doubled, ":1:17: value 'k\\x0d': " + doubled,
          ":1:17: value 'k\\x0d': " + doubled}},
        {"Windows line ends", [&](const std::string& t) { return lineends(t, "\r\n"); }, {}},
        {"Windows and Linux line ends mixed", mixed, {}},
        {"a carriage return in place of the final line feed", lastbyte, {}},
    };
    const char* stems[] = {"Interaction", "Mine", "Field"};
    for (const Case& c : cases) {
        for (std::size_t table = 0; table < 3; ++table) {
            SCOPED_TRACE(std::string(c.what) + " in " + stems[table]);
            tempbase base;
            writeinputs(linefeeds, base);
            const std::string text = readwhole(base.path() / "Inputs" / (std::string(stems[table]) + ".csv"));
            base.input(stems[table], c.change(text));
            const runresult r = runon(base);
            if (c.refusal[table].empty()) {
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(r.err, "");
                EXPECT_EQ(base.read("Raw_Summary.csv"), summary);
                continue;
            }
            const std::string problem = "/Inputs/" + std::string(stems[table]) + ".csv" + c.refusal[table];
            expectonerefusal(base, r, problem);
            EXPECT_EQ(r.err, base.str() + problem + "\nsupplysim: run refused: 1 problem in the input\n");
        }
    }
}

}  // namespace
}  // namespace supplysim
