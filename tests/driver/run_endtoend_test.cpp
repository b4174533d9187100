/*
 * Runs the whole program through runmain on a temporary base directory and checks its status, its
 * output, its error text and the line counts of raw output series. runmainon captures both streams
 * in string streams and splits the output into lines. rawlines counts the lines of one series file
 * under Outputs/Raw_Outputs. One test runs the example inputs to their end; the other builds input
 * tables holding a single record, which stops the run with status one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/app.h"
#include "driver/split.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readwhole;
using testsupport::tempbase;
using testsupport::textlines;

struct programrun {
    int status = -1;
    std::vector<std::string> out;
    std::string err;
};

programrun runmainon(const tempbase& base)
{
    std::ostringstream out;
    std::ostringstream err;
    programrun r;
    // The arguments are the program name and the base directory, which the run echoes as its first
    // output line.
    r.status = runmain({"supplysim", base.str()}, out, err);
    r.out = textlines(out.str());
    r.err = err.str();
    return r;
}

std::size_t rawlines(const tempbase& base, const std::string& title)
{
    return textlines(readwhole(base.path() / "Outputs" / "Raw_Outputs" / (title + ".csv"))).size();
}

const std::filesystem::path exampleinputs = std::filesystem::path(SUPPLYSIM_EXAMPLES_DIR) / "basic" / "Inputs";
const std::string demandtitle = "demandall+demandall+demandall+demandall+demandall+demandall";
const std::string recycletitle = "recycle+recycle+recycle+recycle+recycle+recycle";

TEST(IntegratedRun, TheExampleRunsToItsEndWithOneProgressLinePerPass)
{
    tempbase base;
    base.makeoutputfolders();
    for (const char* table : {"Interaction.csv", "Mine.csv", "Field.csv"}) {
        std::filesystem::copy_file(exampleinputs / table, base.path() / "Inputs" / table);
    }
    const programrun r = runmainon(base);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ(r.out[0], base.str());
    // The progress lines are the only lines of the example's output: 1950, 1951, ... one per pass.
    for (std::size_t i = 1; i < r.out.size(); ++i) {
        // Progress line i holds year 1949 + i, so the first is 1950 and the second 1951.
        EXPECT_EQ(r.out[i], std::to_string(1949 + i)) << i;
    }
    const std::size_t passes = r.out.size() - 1;
    // With 3 progress lines, passes is 3, so the demand series must hold 4 lines and the recycling
    // series 3.
    EXPECT_EQ(rawlines(base, demandtitle), passes + 1);
    EXPECT_EQ(rawlines(base, recycletitle), passes);
}

TEST(IntegratedRun, ACapNoUnitPassesEndsTheRunWithStatusOne)
{
    struct Case {
        const char* table;
        std::string line;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"Field.csv", "Europe,Norway,North Sea,Oil,Conventional,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000,0.001",
         "Europe+Norway+North Sea+Oil+Conventional+1"},
        {"Mine.csv", "Europe,Poland,Silesia,Coal,Hard,1,1950,2,10,20,30,1980,0.05,5,2,5,3000,0.001",
         "Europe+Poland+Silesia+Coal+Hard+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        tempbase base;
        base.makeoutputfolders();
        std::filesystem::copy_file(exampleinputs / "Interaction.csv", base.path() / "Inputs" / "Interaction.csv");
        for (const std::string stem : {"Mine", "Field"}) {
            const std::string text = readwhole(exampleinputs / (stem + ".csv"));
            // Keeps only the header of the example table, its line feed included. If there were no
            // line feed, find would give npos, and npos + 1 wraps to 0, leaving an empty header.
            std::string content = text.substr(0, text.find('\n') + 1);
            if (stem + ".csv" == c.table) {
                content += c.line + "\n";
            }
            base.input(stem, content);
        }
        const programrun r = runmainon(base);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "supplysim: " + c.title +
                             ": stopped after 1000 running years without production: no unit passes its cap\n");
        // The outputs are written; the record's series ends with the passes it ran, and the loop
        // made one more pass.
        const std::size_t passes = r.out.size() - 1;
        EXPECT_EQ(rawlines(base, c.title), passes - 1);
        EXPECT_EQ(rawlines(base, demandtitle), passes + 1);
        // The message names 1000 running years without production, so the loop made more than 1000
        // passes.
        EXPECT_GE(passes, 1001u);
    }
}

}  // namespace
}  // namespace supplysim
