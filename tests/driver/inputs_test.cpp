/*
 * Reads Interaction, Mine and Field tables through readinputtables from a temporary base. The
 * tests check how cells map to record members, what optional trailing cells add, how header, empty
 * and short lines are skipped and reported, and how Interaction lines are counted. readall returns
 * the tables together with the standard output and standard error text. readfieldtext wraps the
 * given Field text with a 24-line Interaction table and an empty Mine table. The expected output
 * is table-specific: "issues exist" for each rejected Field line, nothing for a rejected Mine
 * line, and "There are issues" from the Interaction table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "driver/inputs.h"
#include "support/interactiontable.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::tempbase;

// Being the first line, it is skipped whatever its text. Cells 7 to 17 carry placeholder names.
const std::string fieldheader = "Continent,Country,Region,Mineral,Type,Number,a,b,c,d,e,f,g,h,i,j,k\n";
// Cells 1 to 17 of a Field line: drilledfrac (cell 8) is 0.5, numberwells (cell 14) 300.
const std::string fieldbase = "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.25,20,300,12,1.5,2000";
// Cells 1 to 17 of a Mine line: growthcoef (cell 14) is 5.
const std::string minebase = "Europe,Poland,Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,3,6,3000";

// `count` lines whose values are their line numbers.
std::string interactionlines(int count, bool finalend)
{
    // Line i holds the value i. This lets a test tell which line filled a position: position 22
    // reads 23.0.
    std::vector<std::string> values;
    for (int i = 1; i <= count; ++i) {
        values.push_back(std::to_string(i));
    }
    // finalend decides whether the text ends with a line end, which changes how many lines are
    // counted.
    return testsupport::interactiontext(values, finalend);
}

struct readresult {
    inputtables tables;
    std::string out;
    std::string err;
};

readresult readall(const tempbase& base)
{
    std::ostringstream out;
    std::ostringstream err;
    inputtables tables = readinputtables(base.str(), out, err);
    return {std::move(tables), out.str(), err.str()};
}

// Each call makes its own base. The Mine table is written empty, so only the Field text yields
// records.
readresult readfieldtext(const std::string& text)
{
    tempbase base;
    base.input("Interaction", interactionlines(24, true));
    base.input("Mine", "");
    base.input("Field", text);
    return readall(base);
}

TEST(FieldTable, MapsEveryColumnToItsMember)
{
    const readresult r = readfieldtext(fieldheader + fieldbase + "\n");
    ASSERT_EQ(r.tables.fieldsets.size(), 1u);
    const reservwelldata& f = r.tables.fieldsets[0];
    EXPECT_EQ(f.title, "Asia+China+North+Oil+Conv+1");
    EXPECT_EQ(f.type, "unused");
    EXPECT_EQ(f.startyear, 1950);
    EXPECT_EQ(f.drilledfrac, 0.5);
    EXPECT_EQ(f.rampyears, 2);
    EXPECT_EQ(f.peakfrac, 0.1);
    EXPECT_EQ(f.declinefrac, 0.6);
    EXPECT_EQ(f.wellcurveexp, 1.25);
    EXPECT_EQ(f.maxwellurr, 20);
    EXPECT_EQ(f.numberwells, 300);
    EXPECT_EQ(f.numberfields, 12);
    EXPECT_EQ(f.fieldsizeshape, 1.5);
    EXPECT_EQ(f.totalurr, 2000);
    // With no cell 18, spare and capfactor stay 0 and caplimit stays 1. A number in cell 18 sets
    // capfactor to 1 and caplimit to that number (see OptionalCells).
    EXPECT_EQ(f.spare, 0.0);
    EXPECT_EQ(f.capfactor, 0.0);
    EXPECT_EQ(f.caplimit, 1.0);
    EXPECT_TRUE(f.prefchanges.empty());
    EXPECT_TRUE(f.disruptions.empty());
    // line counts physical lines from 1 with the header included, so the first data line is 2.
    EXPECT_EQ(r.tables.fieldsetrows.at(0).line, 2u);
    EXPECT_EQ(r.out, "");
}

TEST(MineTable, MapsEveryColumnToItsMember)
{
    tempbase base;
    base.input("Interaction", interactionlines(24, true));
    // The trailing cells are a cap of 7, then a change record: year 2000, growthcoef NA, and cap
    // 9.
    base.input("Mine", fieldheader + minebase + ",7,2000,NA,9\n");
    base.input("Field", "");
    const readresult r = readall(base);
    ASSERT_EQ(r.tables.deposits.size(), 1u);
    const reservdata& d = r.tables.deposits[0];
    EXPECT_EQ(d.title, "Europe+Poland+Silesia+Coal+Hard+2");
    EXPECT_EQ(d.type, "unused");
    EXPECT_EQ(d.startyear, 1955);
    EXPECT_EQ(d.peakearly, 2);
    EXPECT_EQ(d.peaklate, 10);
    EXPECT_EQ(d.lifeearly, 20);
    EXPECT_EQ(d.lifelate, 30);
    EXPECT_EQ(d.peakmidyear, 1980);
    EXPECT_EQ(d.peaksteep, 0.05);
    EXPECT_EQ(d.growthcoef, 5);
    EXPECT_EQ(d.rampyears, 3);
    EXPECT_EQ(d.upgradeyears, 6);
    EXPECT_EQ(d.totalurr, 3000);
    // Cell 18 holds 7, so capfactor becomes 1 and caplimit 7, as for a Field set.
    EXPECT_EQ(d.capfactor, 1.0);
    EXPECT_EQ(d.caplimit, 7.0);
    EXPECT_TRUE(d.minplateau.empty());
    ASSERT_EQ(d.prefchanges.size(), 1u);
    EXPECT_EQ(d.prefchanges[0].year, 2000);
    EXPECT_EQ(d.prefchanges[0].growthcoef, 5);  // "NA": the line's own cell 14
    EXPECT_EQ(d.prefchanges[0].caplimit, 9);
    // The change gave its own cap (9), so its capfactor is 1.
    EXPECT_EQ(d.prefchanges[0].capfactor, 1.0);
}

TEST(FieldTable, OptionalCells)
{
    struct Case {
        std::string suffix;
        double capfactor;
        double caplimit;
        std::vector<chprefwell> changes;
        std::vector<disr> disruptions;
    };
    // Only exactly "NA" or an empty cell counts as an absent cap. "na" and " NA" count as a given
    // cap and read as 0. A change record needs year, drilledfrac and cap cells (19 to 21) and a
    // year that is not NA; an NA drilledfrac takes the line's 0.5, and an empty cap gives
    // capfactor 0 and caplimit 1. A disruption needs all three of its cells: a group with too few
    // cells, or with NA for its end year, adds nothing, while the groups after it still count.
    const std::vector<Case> cases = {
        {",NA", 0.0, 1.0, {}, {}},
        {",", 0.0, 1.0, {}, {}},
        {",5", 1.0, 5.0, {}, {}},
        {",na", 1.0, 0.0, {}, {}},
        {", NA", 1.0, 0.0, {}, {}},
        {",NA,2020,NA,", 0.0, 1.0, {{2020, 0.5, 1.0, 0.0}}, {}},
        {",NA,2020,0.7,3", 0.0, 1.0, {{2020, 0.7, 3.0, 1.0}}, {}},
        {",NA,2020,0.7", 0.0, 1.0, {}, {}},
        {",NA,NA,0.7,3", 0.0, 1.0, {}, {}},
        {",NA,NA,NA,NA,2000,2005", 0.0, 1.0, {}, {}},
        {",NA,NA,NA,NA,2000,2005,0.5", 0.0, 1.0, {}, {{2000, 2005, 1.0, 0.5}}},
        {",NA,NA,NA,NA,2000,2005,0.5,2010,2012", 0.0, 1.0, {}, {{2000, 2005, 1.0, 0.5}}},
        {",NA,NA,NA,NA,2000,NA,0.5,2010,2012,0.4", 0.0, 1.0, {}, {{2010, 2012, 1.0, 0.4}}},
        {",NA,NA,NA,NA,2000,2005,0.5,2010,2012,0.4", 0.0, 1.0, {},
         {{2000, 2005, 1.0, 0.5}, {2010, 2012, 1.0, 0.4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("suffix '" + c.suffix + "'");
        const readresult r = readfieldtext(fieldheader + fieldbase + c.suffix + "\n");
        ASSERT_EQ(r.tables.fieldsets.size(), 1u);
        const reservwelldata& f = r.tables.fieldsets[0];
        EXPECT_EQ(f.capfactor, c.capfactor);
        EXPECT_EQ(f.caplimit, c.caplimit);
        // The sizes are asserted first, so the indexed comparisons below cannot run past either
        // vector.
        ASSERT_EQ(f.prefchanges.size(), c.changes.size());
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_EQ(f.prefchanges[i].year, c.changes[i].year);
            EXPECT_EQ(f.prefchanges[i].drilledfrac, c.changes[i].drilledfrac);
            EXPECT_EQ(f.prefchanges[i].caplimit, c.changes[i].caplimit);
            EXPECT_EQ(f.prefchanges[i].capfactor, c.changes[i].capfactor);
        }
        ASSERT_EQ(f.disruptions.size(), c.disruptions.size());
        for (std::size_t i = 0; i < c.disruptions.size(); ++i) {
            EXPECT_EQ(f.disruptions[i].startyear, c.disruptions[i].startyear);
            EXPECT_EQ(f.disruptions[i].endyear, c.disruptions[i].endyear);
            EXPECT_EQ(f.disruptions[i].startfactor, 1.0);
            EXPECT_EQ(f.disruptions[i].endfactor, c.disruptions[i].endfactor);
        }
    }
}

TEST(DataTables, HeaderEmptyAndRejectedLines)
{
    // fieldbase without its last cell: 16 cells, one short of a record.
    const std::string sixteen = fieldbase.substr(0, fieldbase.rfind(','));
    const std::string emptycell9 = "Asia,China,North,Oil,Conv,1,1950,0.5,,0.1,0.6,1.25,20,300,12,1.5,2000";
    const std::string nacell9 = "Asia,China,North,Oil,Conv,1,1950,0.5,NA,0.1,0.6,1.25,20,300,12,1.5,2000";
    // The header is skipped even when it holds valid data; empty lines are skipped.
    const std::string text = fieldbase + "\n\n" + sixteen + "\n" + emptycell9 + "\n" + nacell9 + "\n\n";

    const readresult field = readfieldtext(text);
    ASSERT_EQ(field.tables.fieldsets.size(), 1u);
    EXPECT_EQ(field.tables.fieldsets[0].rampyears, 0.0);
    EXPECT_EQ(field.tables.fieldsetrows[0].line, 5u);
    EXPECT_EQ(field.out, "issues exist\nissues exist\n");

    tempbase base;
    base.input("Interaction", interactionlines(24, true));
    base.input("Mine", text);
    base.input("Field", "\n" + fieldbase + "\n");  // an empty first line is the header
    const readresult mine = readall(base);
    EXPECT_EQ(mine.tables.deposits.size(), 1u);
    EXPECT_EQ(mine.tables.fieldsets.size(), 1u);
    EXPECT_EQ(mine.out, "");  // the Mine table rejects silently
}

TEST(DataTables, ASkippedLineIsNamedOnStandardErrorWithItsReason)
{
    const std::string sixteen = fieldbase.substr(0, fieldbase.rfind(','));
    struct Case {
        std::string line;
        std::string reason;  // "" when the line is accepted
    };
    // The reason lists every empty cell among 1 to 17, or says they are all empty. Empty cells
    // after cell 17, as in the last case, do not stop a line from being read.
    const std::vector<Case> cases = {
        {sixteen, "it has 16 cells; a record needs at least 17"},
        {"garbage", "it has 1 cell; a record needs at least 17"},
        {"Asia,China,North,Oil,Conv,1,1950,0.5,,0.1,0.6,1.25,20,300,12,1.5,2000",
         "cell 9 is empty; cells 1 to 17 may not be empty"},
        {"Asia,,North,Oil,Conv,1,1950,0.5,,0.1,0.6,1.25,20,300,12,1.5,",
         "cells 2, 9 and 17 are empty; cells 1 to 17 may not be empty"},
        {",,,,,,,,,,,,,,,,,,,", "cells 1 to 17 are all empty"},
        {"Asia,China,North,Oil,Conv,1,1950,0.5,NA,0.1,0.6,1.25,20,300,12,1.5,2000,,,", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        tempbase base;
        base.input("Interaction", interactionlines(24, true));
        base.input("Mine", fieldheader + "\n" + c.line + "\n");
        base.input("Field", fieldheader + c.line + "\n");
        const readresult r = readall(base);
        const bool accepted = c.reason.empty();
        EXPECT_EQ(r.tables.deposits.size(), accepted ? 1u : 0u);
        EXPECT_EQ(r.tables.fieldsets.size(), accepted ? 1u : 0u);
        // Standard output stays as it was: "issues exist" for a Field line, nothing for a Mine line.
        EXPECT_EQ(r.out, accepted ? "" : "issues exist\n");
        const std::string warning = "supplysim: warning: " + base.str();
        // The Mine warning comes before the Field warning. Each warning names its file and
        // physical line.
        EXPECT_EQ(r.err, accepted ? "" : warning + "/Inputs/Mine.csv:3: line skipped: " + c.reason + "\n" + warning +
                                             "/Inputs/Field.csv:2: line skipped: " + c.reason + "\n");
    }
}

TEST(DataTables, WindowsLineEndsReadAsLinuxOnes)
{
    // The first data line carries a cap, an all-NA change group and one disruption ending at
    // factor 0.5. The second line has the 17 required cells alone.
    const std::string linux = fieldheader + fieldbase + ",5,NA,NA,NA,2000,2005,0.5\n" + fieldbase + "\n";
    std::string windows;
    // Every line end, the last included, becomes \r\n.
    for (const char c : linux) {
        if (c == '\n') {
            windows += '\r';
        }
        windows += c;
    }
    const readresult a = readfieldtext(linux);
    const readresult b = readfieldtext(windows);
    ASSERT_EQ(a.tables.fieldsetrows.size(), 2u);
    ASSERT_EQ(b.tables.fieldsetrows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Equal cells show that the \r is removed before the line is split, so no last cell keeps
        // it.
        EXPECT_EQ(a.tables.fieldsetrows[i].cells, b.tables.fieldsetrows[i].cells);
        EXPECT_EQ(a.tables.fieldsets[i].totalurr, b.tables.fieldsets[i].totalurr);
        EXPECT_EQ(a.tables.fieldsets[i].disruptions.size(), b.tables.fieldsets[i].disruptions.size());
    }
    // endfactor is the last cell of its line, exactly where a leftover \r would sit.
    EXPECT_EQ(b.tables.fieldsets[0].disruptions.at(0).endfactor, 0.5);
}

TEST(InteractionTable, ValueTexts)
{
    tempbase base;
    std::string text = "label,0.02,a comment\n0.03\nlabel,\n\n" + interactionlines(20, true);
    base.input("Interaction", text);
    const readresult r = readall(base);
    EXPECT_EQ(r.tables.interaction[0], 0.02);
    EXPECT_EQ(r.tables.interaction[1], 0.03);
    EXPECT_EQ(r.tables.interaction[2], 0.0);
    EXPECT_EQ(r.tables.interaction[3], 0.0);  // a blank line is a position of its own
    EXPECT_EQ(r.tables.interaction[4], 1.0);  // and the next line is still line 5
    EXPECT_EQ(r.tables.interactionsources[1].column, 1u);
    // The Interaction table writes this message with no line end.
    EXPECT_EQ(r.out, "There are issues");
}

TEST(InteractionTable, TheFinalEmptyReadCountsAsALine)
{
    struct Case {
        int lines;
        bool finalend;
        std::size_t read;
    };
    // With a final line end, the empty read after the last line counts: 23 lines read as 24 and 24
    // as 25. Without one, the count equals the line count. Position 23 holds 24 only when a 24th
    // line exists; otherwise it is 0.
    for (const Case c : {Case{23, true, 24}, Case{24, true, 25}, Case{24, false, 24}, Case{23, false, 23}}) {
        tempbase base;
        base.input("Interaction", interactionlines(c.lines, c.finalend));
        const readresult r = readall(base);
        EXPECT_EQ(r.tables.interactionlines, c.read) << c.lines << " lines";
        EXPECT_EQ(r.tables.interaction[22], 23.0);
        EXPECT_EQ(r.tables.interaction[23], c.lines == 24 ? 24.0 : 0.0);
    }
}

TEST(InputFiles, MissingMineAndFieldTablesReadEmptyWithAWarning)
{
    tempbase base;
    base.input("Interaction", interactionlines(24, true));
    const readresult r = readall(base);
    // Only the Interaction table was written. The other two are reported as not found and read as
    // empty, with a warning naming each path on standard error.
    EXPECT_TRUE(r.tables.interactionfound);
    EXPECT_FALSE(r.tables.minefound);
    EXPECT_FALSE(r.tables.fieldfound);
    EXPECT_TRUE(r.tables.deposits.empty());
    EXPECT_NE(r.err.find(base.str() + "/Inputs/Mine.csv could not be read"), std::string::npos);
    EXPECT_NE(r.err.find(base.str() + "/Inputs/Field.csv could not be read"), std::string::npos);
}

}  // namespace
}  // namespace supplysim
