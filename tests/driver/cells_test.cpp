#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/cells.h"
#include "driver/split.h"

namespace supplysim {
namespace {

TEST(Cells, ReadAsStrtodReadsThem)
{
    EXPECT_EQ(readnumber("12abc"), 12.0);
    EXPECT_EQ(readnumber("NA"), 0.0);
    EXPECT_EQ(readnumber("abc"), 0.0);
    EXPECT_EQ(readnumber(""), 0.0);
    EXPECT_EQ(readnumber("  -1.5e3x"), -1500.0);
    EXPECT_EQ(readnumber("0x10"), 16.0);
    EXPECT_TRUE(std::isinf(readnumber("inf")));
    EXPECT_TRUE(std::isnan(readnumber("nan")));
}


// "NA" and an empty cell are not given; any other text is, a blank before NA or lower case too.
TEST(Cells, GivenCells)
{
    const std::vector<std::string> cells = {"5", "NA", "", " NA", "na", "0"};
    const bool given[] = {false, true, false, false, true, true, true, false};  // cells 0 to 7
    for (std::size_t n = 0; n < 8; ++n) {
        EXPECT_EQ(cellgiven(cells, n), given[n]) << "cell " << n;
    }
    EXPECT_EQ(cellnumber(cells, 1), 5.0);
    EXPECT_EQ(cellnumber(cells, 7), 0.0);  // past the line
    EXPECT_EQ(cellnumber(cells, 0), 0.0);
}

// Cells `from` to the end of a line of `size` cells hold `fill`; the others "1".
std::vector<std::string> line(std::size_t size, std::size_t from = 99, const std::string& fill = "NA")
{
    std::vector<std::string> cells(size, "1");
    for (std::size_t c = from; c <= size; ++c) {
        cells[c - 1] = fill;
    }
    return cells;
}

TEST(Cells, AChangeRecordNeedsCell21AndAGivenYear)
{
    EXPECT_FALSE(changerecordtaken(line(20)));
    EXPECT_TRUE(changerecordtaken(line(21)));
    EXPECT_TRUE(changerecordtaken(line(21, 20)));  // the value and the cap may be missing
    EXPECT_FALSE(changerecordtaken(line(21, 19)));
}

TEST(Cells, DisruptionTriplesTakenWhole)
{
    struct Case {
        std::vector<std::string> cells;
        std::vector<std::size_t> firsts;
    };
    std::vector<std::string> skipped = line(27);
    skipped[22] = "NA";  // cell 23 of the first triple
    for (const Case& c : {Case{line(23), {}}, Case{line(24), {22}}, Case{line(26), {22}}, Case{line(27), {22, 25}},
                          Case{skipped, {25}}, Case{line(27, 27, ""), {22}}}) {
        EXPECT_EQ(takendisruptions(c.cells), c.firsts) << c.cells.size() << " cells";
    }
}

TEST(Cells, TheTitleJoinsTheFirstSixCells)
{
    EXPECT_EQ(titleofcells(splitstring("a,b,,d,e+x,f,7", ',')), "a+b++d+e+x+f");
}

// The first title cell with a "+" (cells after the sixth do not count), on a line of any length.
TEST(Cells, TheTitleCellThatSplitsTheTitle)
{
    struct Case {
        std::string line;
        std::size_t cell;
    };
    for (const Case& c : {Case{"a,b,c,d,e,f,g+h", 0}, Case{"a,b,c+,d+,e,f", 3}, Case{"+,b,c,d,e,f", 1},
                          Case{"a,b,c,d,e,f+", 6}, Case{"a,b+", 2}, Case{"a,b", 0}}) {
        EXPECT_EQ(splittingtitlecell(splitstring(c.line, ',')), c.cell) << c.line;
    }
}

}  // namespace
}  // namespace supplysim
