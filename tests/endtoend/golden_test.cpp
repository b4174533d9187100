// The whole program on stored bases, against the files it wrote when they were stored: any change to
// a result, a message or a number's last digit shows here. scale100 is the generated base of 100
// records; squares holds records whose field-size curves and field counts square arguments where
// x * x and the C library's pow(x, 2.0) differ in the last bit, which moves six-digit results a
// century on; mixednames holds records of many countries, continents and minerals in mixed order,
// titles that do not split into six parts among them, a country in two continents, names past
// ASCII, and minerals whose names begin others' ("Coal", "Coal Bed", "Coal!", whose keys sort in
// another order than the names), so that every report shows each name with its own records in
// record order. Every build runs these tests, so the optimised and the unoptimised build are held
// to the same bytes.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/app.h"
#include "generator.h"
#include "support/programprocess.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::readwhole;
using testsupport::tempbase;

const std::filesystem::path goldendir = std::filesystem::path(SUPPLYSIM_GOLDEN_DIR);

// The files under `root`, as paths relative to it, sorted.
std::vector<std::string> filesunder(const std::filesystem::path& root)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GoldenInputs, TheGeneratorStillMakesTheStoredInputs)
{
    const std::filesystem::path stored = goldendir / "scale100";
    const bench::generatedtables tables = bench::generatetables(100, 1);
    EXPECT_EQ(tables.interaction, readwhole(stored / "Inputs" / "Interaction.csv"));
    EXPECT_EQ(tables.field, readwhole(stored / "Inputs" / "Field.csv"));
    EXPECT_EQ(tables.mine, readwhole(stored / "Inputs" / "Mine.csv"));
}

// Runs of the program's entry, in a process set up as the program's.
class Golden : public testsupport::programprocess<::testing::TestWithParam<const char*>> {};

TEST_P(Golden, EveryOutputFileAndMessageIsAsStored)
{
    const std::filesystem::path stored = goldendir / GetParam();
    tempbase base;
    for (const char* stem : {"Interaction", "Field", "Mine"}) {
        base.input(stem, readwhole(stored / "Inputs" / (std::string(stem) + ".csv")));
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runmain({"supplysim", base.str()}, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");

    // The first line echoes the base directory, which differs from run to run.
    const std::string expectedout = readwhole(stored / "stdout.txt");
    const std::string written = out.str();
    const std::size_t echo = written.find('\n');
    ASSERT_NE(echo, std::string::npos);
    EXPECT_EQ(written.substr(echo), expectedout.substr(expectedout.find('\n')));

    const std::vector<std::string> expectedfiles = filesunder(stored / "Outputs");
    ASSERT_EQ(filesunder(base.path() / "Outputs"), expectedfiles);
    for (const std::string& file : expectedfiles) {
        // EXPECT_TRUE rather than EXPECT_EQ: a report is a few hundred kilobytes.
        EXPECT_TRUE(readwhole(base.path() / "Outputs" / file) == readwhole(stored / "Outputs" / file))
            << "Outputs/" << file << " differs from the stored file";
    }
}

INSTANTIATE_TEST_SUITE_P(StoredBases, Golden, ::testing::Values("scale100", "squares", "mixednames"));

}  // namespace
}  // namespace supplysim
