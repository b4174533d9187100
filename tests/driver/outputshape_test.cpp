// What the run is told its outputs will take: the names of each report level counted once, the
// rows of titles that do not split, and, over whole runs, never less than what is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/outputs.h"
#include "driver/outputshape.h"
#include "driver/reports.h"
#include "generator.h"
#include "runs/completemodel.h"
#include "support/meteredrun.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

runarguments withtitles(const std::vector<std::string>& sets, const std::vector<std::string>& deposits, double lag)
{
    runarguments args;
    args.demandtype = "all";
    args.recycleparams = {0.0, lag, 0.0, 0.0, 0.0, 0.0};
    for (const std::string& t : sets) {
        args.fieldsets.emplace_back().title = t;
    }
    for (const std::string& t : deposits) {
        args.deposits.emplace_back().title = t;
    }
    return args;
}

TEST(Outputshape, EachNameCountsOnceAndATitleThatDoesNotSplitMarksEveryCountry)
{
    const runarguments args = withtitles({"Asia+China+R+Coal+Hard+1", "Asia+India+R+Oil+Light+2", "Asia+Chi+na+R+Gas+Dry+3"},
                                         {"Europe+Poland+R+Coal+Soft+1", "Asia+China+S+Coal+Hard+2"}, 1.0);
    const outputshape shape = outputshapeof(args);
    // The records, then the demand and the recycling series.
    ASSERT_EQ(shape.records.size(), 7u);
    EXPECT_EQ(shape.records[0].valuerows, 2);
    EXPECT_EQ(shape.records[2].valuerows, 1);  // seven parts: the raw summary's row alone
    // Countries: China, India, Poland, demandall, recycle (two special); continents: Asia, Europe,
    // demandall, recycle; minerals: Coal, Oil, demandall, recycle; keys: Coal+Hard, Coal+Soft,
    // Oil+Light, demandall+demandall, recycle+recycle.
    EXPECT_EQ(shape.gridrows, 3 * 4 + 2 * 5 + 4 * 3 + 4 * 3 + 5 + 9);
    EXPECT_EQ(shape.sumrows, reportsumrows);
    // The title that does not split has a row in each of the five country reports.
    EXPECT_EQ(shape.markrows, 5);
    EXPECT_EQ(shape.fixedcells, 5 * 7);
    EXPECT_EQ(shape.fixedbytes, 5 * static_cast<long long>(sizeof("odd,the,title,is,wrong,") - 1 + 23 + 2));
    // A raw file a series, the raw summary, a report a name, the three tables.
    EXPECT_EQ(shape.files, 7 + 1 + 5 + 4 + 4 + 3);

    // Without recycling there is no recycling series, nor its names.
    const outputshape norecycling = outputshapeof(withtitles({"Asia+China+R+Coal+Hard+1"}, {}, 0.0));
    EXPECT_EQ(norecycling.records.size(), 2u);
    EXPECT_EQ(norecycling.gridrows, 4 + 5 + 2 * 3 + 2 * 3 + 2 + 9);
}

// Every byte the outputs hold, and every cell (a comma or a line end).
struct written {
    long long bytes = 0;
    long long cells = 0;
};

written writtenunder(const std::filesystem::path& outputs)
{
    written w;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outputs)) {
        if (entry.is_regular_file()) {
            const std::string text = testsupport::readwhole(entry.path());
            w.bytes += static_cast<long long>(text.size());
            w.cells += std::count(text.begin(), text.end(), ',') + std::count(text.begin(), text.end(), '\n');
        }
    }
    return w;
}

// Over whole runs the charge is never below what is written, nor far above it.
TEST(Outputshape, TheChargeCoversWhatTheOutputsHold)
{
    for (const int records : {3, 40, 150}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(records) + " records, seed " + std::to_string(seed));
            testsupport::tempbase base;
            std::string error;
            ASSERT_TRUE(bench::writebase(base.str(), bench::generatetables(records, seed), error)) << error;
            const testsupport::meteredrun run = testsupport::runmetered(base.str());
            std::ostringstream out;
            std::ostringstream err;
            ASSERT_TRUE(writeoutputs(base.str(), run.results, out, err)) << err.str();
            const written w = writtenunder(base.path() / "Outputs");
            const runmeter& meter = run.meter;
            EXPECT_GE(meter.outputs.bytes, w.bytes);
            EXPECT_LE(meter.outputs.bytes, 4 * w.bytes);
            EXPECT_GE(meter.outputs.cells, w.cells);
            EXPECT_LE(meter.outputs.cells, 3 * w.cells);
            EXPECT_EQ(meter.outputs.files, run.arguments.outputs->files);
        }
    }
}

}  // namespace
}  // namespace supplysim
