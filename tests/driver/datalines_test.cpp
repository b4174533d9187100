#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "driver/columns.h"
#include "driver/datalines.h"
#include "driver/split.h"

namespace supplysim {
namespace {

const std::string sound = "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.25,20,300,12,1.5,2000";

// The header and empty lines are skipped; an accepted line keeps its physical line number; a
// rejected one prints the table's own text on out before it is named on err.
TEST(DataLines, TheWalkSkipsTheHeaderAndEmptyLinesAndNamesRejectedOnes)
{
    const std::vector<std::string> lines = {sound, "", sound + ",x", "short", "", sound};
    std::vector<inputrow> accepted;
    std::ostringstream out;
    std::ostringstream err;
    walkdatalines("T.csv", lines, out, err, [&](inputrow row) { accepted.push_back(std::move(row)); }, "rejected\n");
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(accepted[0].line, 3u);
    EXPECT_EQ(accepted[0].cells.size(), 18u);
    EXPECT_EQ(accepted[1].line, 6u);
    EXPECT_EQ(out.str(), "rejected\n");
    EXPECT_EQ(err.str(), "supplysim: warning: T.csv:4: line skipped: it has 1 cell; a record needs at least 17\n");
}

// What the two tables share is read alike: the same line gives both records the same title,
// start year, totalurr, cap, change record (year and cap) and disruptions.
TEST(DataLines, BothTablesReadTheCellsTheyShareAlike)
{
    const std::string cells = sound + ",7,2020,NA,3,1990,1995,0.5,2000,NA,0.4,2001,2002,0.3";
    const std::vector<std::string> split = splitstring(cells, ',');
    const reservdata d = parserecord(split, minelayout);
    const reservwelldata f = parserecord(split, fieldlayout);
    for (const auto& [title, type, startyear, totalurr, capfactor, caplimit] :
         {std::tuple{d.title, d.type, d.startyear, d.totalurr, d.capfactor, d.caplimit},
          std::tuple{f.title, f.type, f.startyear, f.totalurr, f.capfactor, f.caplimit}}) {
        EXPECT_EQ(title, "Asia+China+North+Oil+Conv+1");
        EXPECT_EQ(type, "unused");
        EXPECT_EQ(startyear, 1950.0);
        EXPECT_EQ(totalurr, 2000.0);
        EXPECT_EQ(capfactor, 1.0);
        EXPECT_EQ(caplimit, 7.0);
    }
    ASSERT_EQ(d.prefchanges.size(), 1u);
    ASSERT_EQ(f.prefchanges.size(), 1u);
    EXPECT_EQ(d.prefchanges[0].year, 2020.0);
    EXPECT_EQ(f.prefchanges[0].year, 2020.0);
    EXPECT_EQ(d.prefchanges[0].caplimit, 3.0);
    EXPECT_EQ(f.prefchanges[0].caplimit, 3.0);
    EXPECT_EQ(d.prefchanges[0].capfactor, 1.0);
    EXPECT_EQ(f.prefchanges[0].capfactor, 1.0);
    // Cell 20 not given: each change keeps its record's own value, of its own column.
    EXPECT_EQ(d.prefchanges[0].growthcoef, 300.0);  // cell 14
    EXPECT_EQ(f.prefchanges[0].drilledfrac, 0.5);   // cell 8
    ASSERT_EQ(d.disruptions.size(), 2u);
    ASSERT_EQ(f.disruptions.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(d.disruptions[i].startyear, f.disruptions[i].startyear);
        EXPECT_EQ(d.disruptions[i].endyear, f.disruptions[i].endyear);
        EXPECT_EQ(d.disruptions[i].startfactor, 1.0);
        EXPECT_EQ(d.disruptions[i].endfactor, f.disruptions[i].endfactor);
    }
    EXPECT_EQ(d.disruptions[1].startyear, 2001.0);
    EXPECT_EQ(d.disruptions[1].endfactor, 0.3);
}

}  // namespace
}  // namespace supplysim
