#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "driver/app.h"
#include "driver/inputs.h"
#include "driver/split.h"
#include "driver/validation.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testing::tempbase;

const std::string header = "Continent,Country,Region,Mineral,Type,Number,a,b,c,d,e,f,g,h,i,j,k\n";
const std::string fieldline = "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";
const std::string mineline = "Europe,Poland,Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000";

std::vector<std::string> interactionvalues()
{
    return {"0.1", "0",    "1.0", "0.02", "3.0", "0.1", "0.05", "0.05", "0.05", "0.05", "0",   "0.1",
            "5",   "10",   "1",   "0.03", "1970", "1",  "1",    "3",    "0.05", "0.3",  "0.05", "1990"};
}

std::string interactiontext(const std::vector<std::string>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += "p" + std::to_string(i + 1) + "," + values[i] + "\n";
    }
    return text;
}

struct inputset {
    std::vector<std::string> interaction = interactionvalues();
    std::string field = header + fieldline + "\n";
    std::string mine = header + mineline + "\n";
};

std::vector<std::string> problemsof(const inputset& in, const tempbase& base)
{
    base.input("Interaction", interactiontext(in.interaction));
    base.input("Field", in.field);
    base.input("Mine", in.mine);
    std::ostringstream out;
    std::ostringstream err;
    const inputtables tables = readinputtables(base.str(), out, err);
    std::vector<std::string> lines;
    for (const inputproblem& p : validateinputs(tables)) {
        lines.push_back(formatproblem(p));
    }
    return lines;
}

TEST(InputValidation, ASoundInputPasses)
{
    tempbase base;
    EXPECT_EQ(problemsof(inputset{}, base), std::vector<std::string>{});
}

TEST(InputValidation, RefusesValuesNoRuleIsDefinedOn)
{
    struct Case {
        const char* what;
        void (*change)(inputset&);
        std::string expected;  // after the base directory
    };
    const std::vector<Case> cases = {
        {"NaN Interaction value", [](inputset& s) { s.interaction[3] = "nan"; },
         "/Inputs/Interaction.csv:4:2: value 'nan': the number is infinite or not a number"},
        {"year offset beyond int", [](inputset& s) { s.interaction[1] = "1e12"; },
         "/Inputs/Interaction.csv:2:2: value '1e12': the year offset does not fit a 32-bit integer"},
        {"demandscalenu 0", [](inputset& s) { s.interaction[18] = "0"; },
         "/Inputs/Interaction.csv:19:2: value '0': demandscalenu may not be 0"},
        {"infinite required cell", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,inf,0.6,1.0,20,300,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:10: value 'inf': the number is infinite or not a number"},
        {"NaN cap limit", [](inputset& s) { s.field = header + fieldline + ",nan\n"; },
         "/Inputs/Field.csv:2:18: value 'nan'"},
        {"infinite change value", [](inputset& s) { s.field = header + fieldline + ",NA,2000,-inf,NA\n"; },
         "/Inputs/Field.csv:2:20: value '-inf'"},
        {"infinite disruption factor", [](inputset& s) { s.mine = header + mineline + ",NA,NA,NA,NA,2000,2005,inf\n"; },
         "/Inputs/Mine.csv:2:24: value 'inf'"},
        {"start year beyond int", [](inputset& s) { s.mine = header + "Europe,Poland,Silesia,Coal,Hard,2,3e9,2,10,20,30,1980,0.05,5,2,5,3000\n"; },
         "/Inputs/Mine.csv:2:7: value '3e9': the start year does not fit a 32-bit integer"},
        {"slash in a title", [](inputset& s) { s.field = header + "Asia,../x,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:2: value '../x': a title cell may not hold '/'"},
        {"NUL in a title", [](inputset& s) { s.mine = header + std::string("Europe,Poland,Sil\0esia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000\n", 73); },
         "/Inputs/Mine.csv:2:3: value 'Sil\\x00esia': a title cell may not hold a NUL character"},
        {"start years too far apart", [](inputset& s) { s.mine = header + "Europe,Poland,Silesia,Coal,Hard,2,11955,2,10,20,30,1980,0.05,5,2,5,3000\n"; },
         "/Inputs/Mine.csv:2:7: value '11955': the start years span more than 10000 years (the earliest is at "},
        {"too many wells", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,2e7,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:14: value '2e7': more than 10000000 wells in one set"},
        {"wells too small", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,1e-5,300,12,1.5,2000\n"; },
         "/Inputs/Field.csv:2:13: value '1e-5': totalurr / maxwellurr asks for more than 10000000 wells"},
        {"too many fields", [](inputset& s) { s.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,2e5,1.5,2000\n"; },
         "/Inputs/Field.csv:2:15: value '2e5': more than 100000 fields in one set"},
        {"mines too small", [](inputset& s) { s.mine = header + "Europe,Poland,Silesia,Coal,Hard,2,1955,1e-6,10,20,30,1980,0.05,5,2,5,3000\n"; },
         "/Inputs/Mine.csv:2:17: value '3000': the deposit could need more than 1000000 mines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputset in;
        c.change(in);
        tempbase base;
        const std::vector<std::string> problems = problemsof(in, base);
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const std::string& p : problems) {
            found = found || p.rfind(base.str() + c.expected, 0) == 0;
        }
        EXPECT_TRUE(found) << problems[0];
    }
}

TEST(InputValidation, CellsTheReaderDoesNotUseAreNotChecked)
{
    inputset in;
    // a skipped triple, a change record with too few cells, cells after the last triple
    in.field = header + fieldline + ",NA,NA,NA,NA,2000,NA,inf,1990,1995,0.5,nan\n";
    in.mine = header + mineline + ",NA,inf,inf\n";
    tempbase base;
    EXPECT_EQ(problemsof(in, base), std::vector<std::string>{});
}

TEST(InputValidation, ReportsEveryProblem)
{
    inputset in;
    in.interaction[4] = "inf";
    in.field = header + "Asia,China,North,Oil,Conv,1,1950,0.5,2,inf,0.6,1.0,20,300,12,1.5,2000\n";
    in.mine = header + "Europe,Poland,Sil/esia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000\n";
    tempbase base;
    EXPECT_EQ(problemsof(in, base).size(), 3u);
}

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

bool outputsempty(const tempbase& base)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base.path() / "Outputs")) {
        if (entry.is_regular_file()) {
            return false;
        }
    }
    return true;
}

TEST(RunRefusal, NoArgumentIsAUsageError)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runmain({"supplysim"}, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind("usage: supplysim BASEDIR", 0), 0u);
}

TEST(RunRefusal, ShortOrMissingInteractionTable)
{
    struct Case {
        bool present;
        int lines;
        std::string expected;
    };
    for (const Case& c : {Case{false, 0, "/Inputs/Interaction.csv: the Interaction table could not be read; it needs 24 lines"},
                          Case{true, 22, "/Inputs/Interaction.csv: the Interaction table has 23 lines; it needs 24"}}) {
        tempbase base;
        base.makeoutputfolders();
        if (c.present) {
            std::vector<std::string> values = interactionvalues();
            values.resize(static_cast<std::size_t>(c.lines));
            base.input("Interaction", interactiontext(values));
        }
        base.input("Field", header + fieldline + "\n");
        const runresult r = runon(base);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, base.str() + "\n");
        EXPECT_NE(r.err.find(base.str() + c.expected + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("supplysim: run refused: 1 problem in the input"), std::string::npos);
        EXPECT_TRUE(outputsempty(base));
    }
}

// A title names its raw file (the title and ".csv") and, when it has six parts, the reports of
// its continent, country and mineral (the name and ".csv"); a file name has at most 255 bytes.
TEST(RunRefusal, FileNamesBeyondTheNameLimitAreRefusedBeforeTheRun)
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
        problemsof(in, base);  // writes the inputs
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
        EXPECT_TRUE(outputsempty(base));
    }
}

TEST(RunRefusal, RefusedInputWritesNothing)
{
    tempbase base;
    base.makeoutputfolders();
    inputset in;
    in.interaction[0] = "nan";
    problemsof(in, base);  // writes the inputs
    const runresult r = runon(base);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Interaction.csv:1:2: value 'nan'"), std::string::npos) << r.err;
    EXPECT_TRUE(outputsempty(base));
}

}  // namespace
}  // namespace supplysim
