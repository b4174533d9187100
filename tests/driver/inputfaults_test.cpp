// Input files as users get them wrong: folders, empty files, no final line end, very long lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "driver/inputs.h"
#include "driver/outputshape.h"
#include "driver/validation.h"
#include "support/interactiontable.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::interactiontext;
using testsupport::interactionvalues;
using testsupport::tempbase;

// All 17 required cells and nothing after them, so it reads as one set with totalurr 2000.
const std::string fieldline = "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";

// Reads the base's tables and discards standard output. The standard error text is copied into err
// only when a pointer is given.
inputtables read(const tempbase& base, std::string* err = nullptr)
{
    std::ostringstream out;
    std::ostringstream e;
    inputtables tables = readinputtables(base.str(), out, e);
    if (err != nullptr) {
        *err = e.str();
    }
    return tables;
}

TEST(InputFaults, AFolderInPlaceOfATableCannotBeRead)
{
    tempbase base;
    // Directories named like the Interaction and Field tables exist but cannot be read as files.
    // The Mine table is a real file holding only a header.
    std::filesystem::create_directories(base.path() / "Inputs" / "Interaction.csv");
    std::filesystem::create_directories(base.path() / "Inputs" / "Field.csv");
    base.input("Mine", "header\n");
    std::string err;
    const inputtables tables = read(base, &err);
    EXPECT_FALSE(tables.interactionfound);
    EXPECT_EQ(tables.interactionlines, 0u);
    EXPECT_FALSE(tables.fieldfound);
    EXPECT_TRUE(tables.minefound);
    EXPECT_NE(err.find("Field.csv could not be read"), std::string::npos);
    // Even with two tables unreadable, validation returns a single problem here, and its reason
    // says a table could not be read.
    const std::vector<inputproblem> problems = validateinputs(tables, outputshapeof, runlimits{});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].reason.find("could not be read"), std::string::npos);
}

TEST(InputFaults, EmptyFilesAndMissingFinalLineEnds)
{
    tempbase base;
    base.input("Interaction", "");
    base.input("Mine", "");
    // The Interaction and Mine files are empty. The Field line still reads although the file ends
    // without a line end.
    base.input("Field", "header\n" + fieldline);  // no final line end
    const inputtables tables = read(base);
    EXPECT_EQ(tables.interactionlines, 1u);  // the one empty read of an empty file
    EXPECT_TRUE(tables.deposits.empty());
    ASSERT_EQ(tables.fieldsets.size(), 1u);
    EXPECT_EQ(tables.fieldsets[0].totalurr, 2000.0);
    EXPECT_EQ(validateinputs(tables, outputshapeof, runlimits{}).size(), 1u);
}

TEST(InputFaults, ALineOfAMillionCells)
{
    tempbase base;
    base.input("Interaction", interactiontext(interactionvalues("0.5")));
    // The NA fills cell 18, the cap, so the million added cells start at cell 19.
    std::string line = fieldline + ",NA";
    line.reserve(line.size() + 3 * 1000000);
    for (int i = 0; i < 1000000; ++i) {
        // The cells repeat 1990, 1990, 0.5. Cells 19 to 21 form the one change record, and each
        // later triple forms a disruption: (1000000 - 3) / 3 gives 333332 whole triples, with 1
        // cell left over.
        line += i % 3 == 2 ? ",0.5" : ",1990";
    }
    base.input("Field", "header\n" + line + "\n");
    const inputtables tables = read(base);
    ASSERT_EQ(tables.fieldsets.size(), 1u);
    // 18 cells from the line plus a million added ones.
    EXPECT_EQ(tables.fieldsetrows[0].cells.size(), 1000018u);
    EXPECT_EQ(tables.fieldsets[0].prefchanges.size(), 1u);  // cells 19 to 21
    EXPECT_EQ(tables.fieldsets[0].disruptions.size(), 333332u);
}

TEST(InputFaults, NonAsciiTitlesAreKeptByteForByte)
{
    tempbase base;
    base.input("Interaction", interactiontext(interactionvalues("0.5")));
    base.input("Field", "header\n\xc3\x85sia,K\xc3\xb6ln,\xe5\x8c\x97,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000\r\n");
    const inputtables tables = read(base);
    ASSERT_EQ(tables.fieldsets.size(), 1u);
    // The title joins cells 1 to 6 with + and keeps their multi-byte characters exactly as read.
    EXPECT_EQ(tables.fieldsets[0].title, "\xc3\x85sia+K\xc3\xb6ln+\xe5\x8c\x97+Oil+Conv+1");
}

}  // namespace
}  // namespace supplysim
