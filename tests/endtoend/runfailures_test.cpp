// Whole runs on input at the edge of what the model can run: input that used to crash the
// program is refused or runs to its end, results that are not finite fail the run loudly, and an
// exception that still escapes ends the run with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "driver/app.h"
#include "support/nothingwritten.h"
#include "support/programprocess.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readwhole;
using testsupport::tempbase;
using testsupport::textlines;

// Runs of the program's entry, in a process set up as the program's.
class CrashInputs : public testsupport::programprocess<> {};
class UpgradeYears : public testsupport::programprocess<> {};
class NonFiniteResults : public testsupport::programprocess<> {};
class RunFailure : public testsupport::programprocess<> {};

const std::filesystem::path exampleinputs = std::filesystem::path(SUPPLYSIM_EXAMPLES_DIR) / "basic" / "Inputs";
const std::string header = "h1,h2,h3,h4,h5,h6,h7,h8,h9,h10,h11,h12,h13,h14,h15,h16,h17\n";
const std::string F = "Asia,China,North,Oil,Conv,1,";
const std::string M = "Europe,Poland,Silesia,Coal,Hard,2,";
const std::string fieldtitle = "Asia+China+North+Oil+Conv+1";
const std::string demandtitle = "demandall+demandall+demandall+demandall+demandall+demandall";
const std::string recycletitle = "recycle+recycle+recycle+recycle+recycle+recycle";

// A base of the example's Interaction table with some of its lines changed, and at most one
// Field and one Mine record.
struct runinput {
    std::vector<std::pair<std::size_t, std::string>> interaction;  // 1-based line, new value
    std::string field;  // the cells of the Field record, or empty for none
    std::string mine;
};

struct runresult {
    int status = -1;
    std::string err;
};

runresult runon(const tempbase& base, const runinput& in)
{
    std::vector<std::string> lines = textlines(readwhole(exampleinputs / "Interaction.csv"));
    for (const auto& [line, value] : in.interaction) {
        lines.at(line - 1) = "changed," + value;
    }
    std::string interaction;
    for (const std::string& line : lines) {
        interaction += line + "\n";
    }
    base.input("Interaction", interaction);
    base.input("Field", header + (in.field.empty() ? "" : in.field + "\n"));
    base.input("Mine", header + (in.mine.empty() ? "" : in.mine + "\n"));
    std::ostringstream out;
    std::ostringstream err;
    const int status = runmain({"supplysim", base.str()}, out, err);
    return {status, err.str()};
}

const std::string refused = "supplysim: run refused: 1 problem in the input\n";

// A refusal names the file, line, column and value, and nothing is written; an input that runs
// ends with status 0, no word on standard error and its outputs written.
struct verdictcase {
    const char* what;
    runinput in;
    std::string problem;  // after the base directory; empty: the input runs
};

void expectverdict(const verdictcase& c)
{
    SCOPED_TRACE(c.what);
    tempbase base;
    const runresult r = runon(base, c.in);
    if (c.problem.empty()) {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(base.exists("Raw_Summary.csv"));
    } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, base.str() + c.problem + "\n" + refused);
        EXPECT_TRUE(testsupport::nothingwritten(base));
    }
}

TEST_F(CrashInputs, AreRefusedOrRunToTheirEnd)
{
    const std::string overflow = "not a finite number (totalurr x (1 - exp(-fieldsizeshape)) overflows)";
    const std::string nothing =
        "not above 0 (fieldsizeshape too close to 0 or too steep for numberfields)";
    const std::string toolarge = "totalurr must fit a 32-bit float, at most 3.40282e+38 (the results and their "
                                 "totals are kept in such floats)";
    const std::vector<verdictcase> cases = {
        // 2000 x (1 - exp(709)) overflows: the last field got an infinite URR and its well count
        // asked for 2^31 wells.
        {"fieldsizeshape -709", {{}, F + "1950,0.5,2,0.1,0.6,1.0,20,300,12,-709,2000", ""},
         "/Inputs/Field.csv:2:16: value '-709': the field-size curve gives field 12 a URR of inf, " + overflow},
        {"fieldsizeshape -703", {{}, F + "1950,0.5,2,0.1,0.6,1.0,20,300,12,-703,2000", ""},
         "/Inputs/Field.csv:2:16: value '-703': the field-size curve gives field 12 a URR of inf, " + overflow},
        {"fieldsizeshape -702", {{}, F + "1950,0.5,2,0.1,0.6,1.0,20,300,12,-702,2000", ""}, ""},
        // A totalurr past the largest float is refused on its own, before its curve is looked at.
        {"fieldsizeshape -20 of totalurr 1e300", {{}, F + "1950,0.5,2,0.1,0.6,1.0,1e294,300,12,-20,1e300", ""},
         "/Inputs/Field.csv:2:17: value '1e300': " + toolarge},
        // Both ends of the curve get a share; rounding leaves field 69 none.
        {"fieldsizeshape 38.5 for 70 fields", {{}, F + "1950,0.5,2,0.1,0.6,1.0,20,300,70,38.5,2000", ""},
         "/Inputs/Field.csv:2:16: value '38.5': the field-size curve gives field 69 a URR of 0, " + nothing},
        {"fieldsizeshape 38.5 for 60 fields", {{}, F + "1950,0.5,2,0.1,0.6,1.0,20,300,60,38.5,2000", ""}, ""},
        // Its raw summary URR and every report total holding it were the float infinity.
        {"totalurr 9e38", {{}, "", M + "1950,3e36,3e36,20,30,1980,0.05,5,2,5,9e38"},
         "/Inputs/Mine.csv:2:17: value '9e38': " + toolarge},
        {"totalurr 3e38", {{}, "", M + "1950,3e36,3e36,20,30,1980,0.05,5,2,5,3e38"}, ""},
    };
    for (const verdictcase& c : cases) {
        expectverdict(c);
    }
}

TEST_F(UpgradeYears, ANegativeValueIsRefused)
{
    // Upgrades on (upgradefactor 0.5), so that the accepted value is used.
    const std::vector<std::pair<std::size_t, std::string>> upgrading = {{11, "0.5"}};
    const std::string negative = "upgradeyears may not be negative (an upgraded mine's added unit could get a "
                                 "negative URR)";
    const std::vector<verdictcase> cases = {
        {"upgradeyears -1", {upgrading, "", M + "1955,2,10,20,30,1980,0.05,5,2,-1,3000"},
         "/Inputs/Mine.csv:2:16: value '-1': " + negative},
        {"upgradeyears -0.5", {upgrading, "", M + "1955,2,10,20,30,1980,0.05,5,2,-0.5,3000"},
         "/Inputs/Mine.csv:2:16: value '-0.5': " + negative},
        {"upgradeyears 0", {upgrading, "", M + "1955,2,10,20,30,1980,0.05,5,2,0,3000"}, ""},
    };
    for (const verdictcase& c : cases) {
        expectverdict(c);
    }
}

TEST_F(NonFiniteResults, AreNamedAndFailTheRunWithTheOutputsWritten)
{
    struct Case {
        const char* what;
        runinput in;
        std::string title;    // of the series the raw file holds inf or nan in
        std::string message;  // the last line on standard error
    };
    const std::string field = F + "1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";
    // Recycling off (lag 0) unless the case is about it: one series is named.
    const std::pair<std::size_t, std::string> norecycling = {20, "0"};
    const std::vector<Case> cases = {
        {"peakfrac 1e50", {{norecycling}, F + "1950,0.5,2,1e50,0.6,1.0,20,300,12,1.5,2000", ""}, fieldtitle,
         "supplysim: " + fieldtitle + ": 6 values are not finite, the first in year 1950\n"},
        // The demand scale divides by 0 in its mid-year; the shortage held at 0 keeps the demand
        // of every other year finite.
        {"demandscaleq -1", {{norecycling, {18, "-1"}, {13, "1000"}}, field, ""}, demandtitle,
         "supplysim: " + demandtitle + ": 1 value is not finite, in year 1970\n"},
        {"demandscalenu -1e9", {{norecycling, {19, "-1e9"}}, field, ""}, demandtitle,
         "supplysim: " + demandtitle + ": 26 values are not finite, the first in year 1971\n"},
        {"initialunitdemand 1e308", {{norecycling, {3, "1e308"}}, field, ""}, demandtitle,
         "supplysim: " + demandtitle + ": 7 values are not finite, the first in year 1950\n"},
        {"recycleearly 1e9", {{{21, "1e9"}}, field, ""}, recycletitle,
         "supplysim: " + recycletitle + ": 87 values are not finite, the first in year 1965\n"},
        {"recyclelate -1e9", {{{22, "-1e9"}}, field, ""}, recycletitle,
         "supplysim: " + recycletitle + ": 84 values are not finite, the first in year 1968\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase base;
        const runresult r = runon(base, c.in);
        EXPECT_EQ(r.status, 1);
        // The rows of the summary and the reports that hold the values, the raw summary's first,
        // then the series.
        const std::vector<std::string> lines = textlines(r.err);
        ASSERT_GE(lines.size(), 2u) << r.err;
        EXPECT_EQ(lines.back() + "\n", c.message);
        EXPECT_EQ(lines.front().rfind("supplysim: " + base.output("Raw_Summary.csv") + ": row ", 0), 0u) << r.err;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind("supplysim: " + base.output(""), 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(" not finite, "), std::string::npos) << lines[i];
        }
        // The outputs are written as the run left them.
        EXPECT_TRUE(base.exists("Raw_Summary.csv"));
        const std::string raw = base.read("Raw_Outputs/" + c.title + ".csv");
        EXPECT_TRUE(raw.find("inf") != std::string::npos || raw.find("nan") != std::string::npos) << raw;
    }
}

// Two accepted deposits whose URRs each fit a float: the totals of their continent and mineral, added
// in float, do not. Those cells are named and the run fails; the files are written as always.
TEST_F(NonFiniteResults, TotalsPastTheLargestFloatAreNamedAndFailTheRun)
{
    tempbase base;
    runinput in;
    in.mine = M + "1950,3e36,3e36,20,30,1980,0.05,5,2,5,3e38\nEurope,Poland,Silesia,Coal,Hard,3,1950,3e36,3e36,20,30,"
              "1980,0.05,5,2,5,3e38";
    const runresult r = runon(base, in);
    EXPECT_EQ(r.status, 1);
    const std::string cell = ": 1 cell is not finite, in column 7\n";
    EXPECT_EQ(r.err, "supplysim: " + base.output("Continents/Europe.csv") + ": row 3 (Europe)" + cell +
                         "supplysim: " + base.output("Continents.csv") + ": row 2 (Europe)" + cell +
                         "supplysim: " + base.output("Minerals/Coal.csv") + ": row 3 (Coal)" + cell +
                         "supplysim: " + base.output("Minerals.csv") + ": row 2 (Coal)" + cell);
    EXPECT_EQ(textlines(base.read("Continents.csv")).at(1).rfind("Europe,Europe,Europe,Europe,Europe,Europe,inf,", 0),
              0u);
}

// Standard output that fails as if memory ran out once the echoed base directory is written:
// the first progress line of the run throws.
class exhaustedbuffer : public std::streambuf {
public:
    explicit exhaustedbuffer(std::size_t room) : room_(room) {}

protected:
    int_type overflow(int_type c) override
    {
        take(1);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        take(static_cast<std::size_t>(n));
        return n;
    }

private:
    void take(std::size_t n)
    {
        if (n > room_) {
            throw std::bad_alloc();
        }
        room_ -= n;
    }
    std::size_t room_;
};

TEST_F(RunFailure, AnEscapingExceptionEndsTheRunWithOneLine)
{
    tempbase base;
    runinput in;
    in.field = F + "1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";
    runon(base, in);  // writes the inputs
    exhaustedbuffer buffer(base.str().size() + 1);
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(runmain({"supplysim", base.str()}, out, err), 1);
    EXPECT_EQ(err.str(), "supplysim: error: the run stopped: out of memory\n");
}

}  // namespace
}  // namespace supplysim
