#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "driver/outputs.h"
#include "support/resultseries.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::record;
using testsupport::tempbase;

// `label,` n times.
std::string cells(const std::string& label, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += label + ",";
    }
    return text;
}

const std::string header = "Continent,Country,Region,Mineral,Type,Number,URR,Peak Year,Peak Rate";

struct written {
    bool ok = false;
    std::string out;
    std::string err;
};

written write(const tempbase& base, const std::vector<returningdata>& results)
{
    std::ostringstream out;
    std::ostringstream err;
    written w;
    w.ok = writeoutputs(base.str(), results, out, err);
    w.out = out.str();
    w.err = err.str();
    return w;
}

// The summary example: minyear 2000, maxyear 2002; every file of the run.
TEST(Writeoutputs, SmallRunWritesEveryFile)
{
    tempbase base;
    const written w = write(base, {record("Europe+Poland+Silesia+Coal+Hard+1", 2000, {1}),
                                   record("Asia+China+North+Coal+Hard+7", 2001, {5, 6})});
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.out, "");
    EXPECT_EQ(w.err, "");
    const std::string h = header + ",2000,2001,2002\n";
    EXPECT_EQ(base.read("Raw_Outputs/Asia+China+North+Coal+Hard+7.csv"), "2001,5\n2002,6\n");
    EXPECT_EQ(base.read("Raw_Outputs/Europe+Poland+Silesia+Coal+Hard+1.csv"), "2000,1\n");
    EXPECT_EQ(base.read("Raw_Summary.csv"), h +
                                                "Europe,Poland,Silesia,Coal,Hard,1,1,2000,1,1,\n"
                                                "Asia,China,North,Coal,Hard,7,11,2002,6,,5,6,\n");
    const std::string china = cells("China", 6) + "11,2002,6,0,5,6,\n";
    const std::string poland = cells("Poland", 6) + "1,2000,1,1,0,0,\n";
    const std::string production = cells("Production", 6) + "12,2002,6,1,5,6,\n";
    EXPECT_EQ(base.read("Countries/China.csv"), h + "Asia,China,North,Coal,Hard,7,11,2002,6,,5,6,\n" + china);
    EXPECT_EQ(base.read("Countries/Poland.csv"), h + "Europe,Poland,Silesia,Coal,Hard,1,1,2000,1,1,\n" + poland);
    EXPECT_EQ(base.read("Continents/Asia.csv"),
              h + "Asia," + cells("China", 5) + "11,2002,6,0,5,6,\n" + cells("Asia", 6) + "11,2002,6,0,5,6,\n");
    EXPECT_EQ(base.read("Continents/Europe.csv"),
              h + "Europe," + cells("Poland", 5) + "1,2000,1,1,0,0,\n" + cells("Europe", 6) + "1,2000,1,1,0,0,\n");
    EXPECT_EQ(base.read("Countries.csv"), h + china + poland + production);
    EXPECT_EQ(base.read("Continents.csv"),
              h + cells("Asia", 6) + "11,2002,6,0,5,6,\n" + cells("Europe", 6) + "1,2000,1,1,0,0,\n" + production);
    EXPECT_EQ(base.read("Minerals/Coal.csv"),
              h + cells("Hard", 6) + "12,2002,6,1,5,6,\n" + cells("Coal", 6) + "12,2002,6,1,5,6,\n");
    EXPECT_EQ(base.read("Minerals.csv"), h + cells("Coal", 6) + "12,2002,6,1,5,6,\n" + production);
}

TEST(Writeoutputs, EmptyListAndRecordWithoutPoints)
{
    {
        tempbase base;
        const written w = write(base, {});
        EXPECT_TRUE(w.ok);
        const std::string production = header + ",-1\n" + cells("Production", 6) + "0,-1,0,0,\n";
        EXPECT_EQ(base.read("Raw_Summary.csv"), header + ",-1\n");
        EXPECT_EQ(base.read("Countries.csv"), production);
        EXPECT_EQ(base.read("Continents.csv"), production);
        EXPECT_EQ(base.read("Minerals.csv"), production);
    }
    {
        // A series without points has statistics 0 and adds nothing; the grid stays at -1.
        tempbase base;
        const written w = write(base, {record("A+B+C+D+E+F", 2000, {})});
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(base.read("Raw_Outputs/A+B+C+D+E+F.csv"), "");
        EXPECT_EQ(base.read("Raw_Summary.csv"), header + ",-1\nA,B,C,D,E,F,0,0,0,\n");
        EXPECT_EQ(base.read("Countries/B.csv"), header + ",-1\nA,B,C,D,E,F,0,0,0,\n" + cells("B", 6) + "0,-1,0,0,\n");
    }
}

TEST(Writeoutputs, YearMinusOneIsARealBound)
{
    tempbase base;
    const written w = write(base, {record("A+B+C+D+E+1", -1, {1, 1}), record("A+B+C+D+E+2", 5, {2})});
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(base.read("Raw_Summary.csv"), header + ",-1,0,1,2,3,4,5\n"
                                                     "A,B,C,D,E,1,2,-1,1,1,1,\n"
                                                     "A,B,C,D,E,2,2,5,2,,,,,,,2,\n");
}

TEST(Writeoutputs, SameTitleAndSeventhTitlePart)
{
    tempbase base;
    const std::string odd = "Asia+Chi+na+North+Coal+Hard+8";
    const written w = write(base, {record("Asia+China+North+Coal+Hard+7", 2000, {1}),
                                   record("Asia+China+North+Coal+Hard+7", 2000, {3}), record(odd, 2000, {5})});
    EXPECT_TRUE(w.ok);
    // The later series replaces the earlier raw file; one warning names the title.
    EXPECT_EQ(base.read("Raw_Outputs/Asia+China+North+Coal+Hard+7.csv"), "2000,3\n");
    EXPECT_EQ(w.err, "supplysim: warning: more than one result series has the title "
                     "'Asia+China+North+Coal+Hard+7'; its raw file holds the last of them\n");
    EXPECT_EQ(base.read("Raw_Outputs/" + odd + ".csv"), "2000,5\n");
    const std::string h = header + ",2000\n";
    EXPECT_EQ(base.read("Raw_Summary.csv"), h +
                                                "Asia,China,North,Coal,Hard,7,1,2000,1,1,\n"
                                                "Asia,China,North,Coal,Hard,7,3,2000,3,3,\n"
                                                "odd,the,title,is,wrong," + odd + ",5,2000,5,5,\n");
    // Reported by the summary and once in the one country file.
    const std::string message = "odd the title is wrong: " + odd + "\n";
    EXPECT_EQ(w.out, message + message);
    EXPECT_EQ(base.read("Countries/China.csv"), h +
                                                    "Asia,China,North,Coal,Hard,7,1,2000,1,1,\n"
                                                    "Asia,China,North,Coal,Hard,7,3,2000,3,3,\n"
                                                    "odd,the,title,is,wrong," + odd + ",\n" +
                                                    cells("China", 6) + "4,2000,4,4,\n");
    // None of the seventh-part title's names reach a report.
    EXPECT_FALSE(base.exists("Countries/Chi.csv"));
    EXPECT_FALSE(base.exists("Continents/na.csv"));
    EXPECT_EQ(base.read("Minerals.csv"), h + cells("Coal", 6) + "4,2000,4,4,\n" + cells("Production", 6) + "4,2000,4,4,\n");
}

TEST(Writeoutputs, CountryInTwoContinents)
{
    tempbase base;
    const written w = write(base, {record("Asia+Land+R+Coal+Hard+1", 2000, {1}), record("Europe+Land+R+Coal+Hard+2", 2000, {2}),
                                   record("Asia+Land+R+Coal+Hard+3", 2000, {4}), record("Asia+Other+R+Coal+Hard+4", 2000, {8})});
    EXPECT_TRUE(w.ok);
    const std::string h = header + ",2000\n";
    const std::string issues = "ISSUES EXISTS THIS IS THE WRONG CONTINENT: ";
    EXPECT_EQ(base.read("Countries/Land.csv"), h +
                                                   "Asia,Land,R,Coal,Hard,1,1,2000,1,1,\n" + issues +
                                                   "Europe,Land,R,Coal,Hard,2,2,2000,2,2,\n" + issues +
                                                   "Asia,Land,R,Coal,Hard,3,4,2000,4,4,\n" + cells("Land", 6) + "7,2000,7,7,\n");
    // Land goes to no continent; Europe is left all zeros, its peak the first grid year.
    EXPECT_EQ(base.read("Continents/Asia.csv"), h + "Asia," + cells("Other", 5) + "8,2000,8,8,\n" + cells("Asia", 6) + "8,2000,8,8,\n");
    EXPECT_EQ(base.read("Continents/Europe.csv"), h + cells("Europe", 6) + "0,2000,0,0,\n");
    const std::string production = cells("Production", 6) + "15,2000,15,15,\n";
    EXPECT_EQ(base.read("Countries.csv"), h + cells("Land", 6) + "7,2000,7,7,\n" + cells("Other", 6) + "8,2000,8,8,\n" + production);
    EXPECT_EQ(base.read("Continents.csv"), h + cells("Asia", 6) + "8,2000,8,8,\n" + cells("Europe", 6) + "0,2000,0,0,\n" + production);
}

// The continent check keeps its state apart from the names: continents called "minusone" or
// "ISSUES" are continents like any other.
TEST(Writeoutputs, ContinentCheckTakesEveryName)
{
    tempbase base;
    const written w = write(base, {record("minusone+Land+R+Coal+Hard+1", 2000, {1}), record("Asia+Land+R+Coal+Hard+2", 2000, {2}),
                                   record("ISSUES+Isle+R+Coal+Hard+3", 2000, {4}), record("ISSUES+Isle+R+Coal+Hard+4", 2000, {8})});
    EXPECT_TRUE(w.ok);
    const std::string h = header + ",2000\n";
    EXPECT_EQ(base.read("Countries/Land.csv"), h + "minusone,Land,R,Coal,Hard,1,1,2000,1,1,\n" +
                                                   "ISSUES EXISTS THIS IS THE WRONG CONTINENT: Asia,Land,R,Coal,Hard,2,2,2000,2,2,\n" +
                                                   cells("Land", 6) + "3,2000,3,3,\n");
    EXPECT_EQ(base.read("Countries/Isle.csv"), h + "ISSUES,Isle,R,Coal,Hard,3,4,2000,4,4,\nISSUES,Isle,R,Coal,Hard,4,8,2000,8,8,\n" +
                                                   cells("Isle", 6) + "12,2000,12,12,\n");
    EXPECT_EQ(base.read("Continents/ISSUES.csv"), h + "ISSUES," + cells("Isle", 5) + "12,2000,12,12,\n" + cells("ISSUES", 6) + "12,2000,12,12,\n");
    EXPECT_EQ(base.read("Continents/minusone.csv"), h + cells("minusone", 6) + "0,2000,0,0,\n");
}

TEST(Writeoutputs, SpecialNamesAndWorldRows)
{
    const std::string demand = "demandall+demandall+demandall+demandall+demandall+demandall";
    const std::string recycle = "recycle+recycle+recycle+recycle+recycle+recycle";
    const std::string h = header + ",2000,2001\n";
    const std::string zambia = cells("Zambia", 6) + "6,2001,4,2,4,\n";
    const std::string production = cells("Production", 6) + "6,2001,4,2,4,\n";
    const std::string demandrow = cells("Demand", 7) + "2001,20,10,20,\n";
    {
        tempbase base;
        const written w = write(base, {record(demand, 2000, {10, 20}), record("Africa+Zambia+R+Copper+Ore+1", 2000, {2, 4}),
                                       record(recycle, 2000, {-1, -3})});
        EXPECT_TRUE(w.ok);
        // The recycling series has no value above 0: its own peak is 0 and 0; as an aggregate
        // its peak is the first column, -1 included.
        EXPECT_EQ(base.read("Raw_Summary.csv"), h + cells("demandall", 6) + "30,2001,20,10,20,\n" +
                                                    "Africa,Zambia,R,Copper,Ore,1,6,2001,4,2,4,\n" + cells("recycle", 6) +
                                                    "-4,0,0,-1,-3,\n");
        const std::string recyclerow = cells("Recycle", 7) + "2000,-1,-1,-3,\n";
        EXPECT_EQ(base.read("Countries.csv"), h + zambia + production + recyclerow + demandrow);
        EXPECT_EQ(base.read("Continents.csv"), h + cells("Africa", 6) + "6,2001,4,2,4,\n" + production + recyclerow + demandrow);
        EXPECT_EQ(base.read("Minerals.csv"), h + cells("Copper", 6) + "6,2001,4,2,4,\n" + production + recyclerow + demandrow);
        // The special names have files of their own.
        const std::string demandtotal = cells("demandall", 6) + "30,2001,20,10,20,\n";
        EXPECT_EQ(base.read("Countries/demandall.csv"), h + cells("demandall", 6) + "30,2001,20,10,20,\n" + demandtotal);
        EXPECT_EQ(base.read("Continents/demandall.csv"), h + "demandall," + cells("demandall", 5) + "30,2001,20,10,20,\n" + demandtotal);
        EXPECT_EQ(base.read("Minerals/demandall.csv"), h + demandtotal + demandtotal);
        EXPECT_EQ(base.read("Minerals/recycle.csv"), h + cells("recycle", 6) + "-4,2000,-1,-1,-3,\n" + cells("recycle", 6) + "-4,2000,-1,-1,-3,\n");
    }
    {
        // Without a recycling series the tables end with the production and demand rows.
        tempbase base;
        const written w = write(base, {record("Africa+Zambia+R+Copper+Ore+1", 2000, {2, 4}), record(demand, 2000, {10, 20})});
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(base.read("Countries.csv"), h + zambia + production + demandrow);
        EXPECT_EQ(base.read("Minerals.csv"), h + cells("Copper", 6) + "6,2001,4,2,4,\n" + production + demandrow);
    }
}

// "demandall" and "recycle" take their places in the byte order of the names: after every
// capitalised name, among the lower-case ones. The failed opens of the country files show the
// order in which they are written.
TEST(Writeoutputs, SpecialNamesSortAfterCapitalisedNames)
{
    tempbase base;
    std::filesystem::remove(base.path() / "Outputs" / "Countries");
    const written w = write(base, {record("recycle+recycle+recycle+recycle+recycle+recycle", 2000, {1}),
                                   record("Asia+zinc+R+Coal+Hard+1", 2000, {2}),
                                   record("demandall+demandall+demandall+demandall+demandall+demandall", 2000, {3}),
                                   record("Asia+Zambia+R+Coal+Hard+1", 2000, {4}), record("Asia+egypt+R+Coal+Hard+1", 2000, {5})});
    EXPECT_FALSE(w.ok);
    std::string doh;
    for (const char* country : {"Zambia", "demandall", "egypt", "recycle", "zinc"}) {
        doh += "doh\n" + base.output(std::string("Countries/") + country + ".csv") + "\n";
    }
    EXPECT_EQ(w.out, doh);
}

TEST(Writeoutputs, MineralWithTwoTypesInByteOrder)
{
    tempbase base;
    const written w = write(base, {record("Asia+A+R+Coal+hard+1", 2000, {1, 2}), record("Asia+B+R+Coal+Soft+1", 2000, {4, 8}),
                                   record("Asia+C+R+Coal+hard+2", 2001, {16}), record("Asia+C+R+Iron+hard+3", 2000, {32})});
    EXPECT_TRUE(w.ok);
    const std::string h = header + ",2000,2001\n";
    // "Soft" sorts before "hard"; the total row holds the column sums of the key rows.
    EXPECT_EQ(base.read("Minerals/Coal.csv"), h + cells("Soft", 6) + "12,2001,8,4,8,\n" + cells("hard", 6) + "19,2001,18,1,18,\n" +
                                                  cells("Coal", 6) + "31,2001,26,5,26,\n");
    EXPECT_EQ(base.read("Minerals/Iron.csv"), h + cells("hard", 6) + "32,2000,32,32,0,\n" + cells("Iron", 6) + "32,2000,32,32,0,\n");
}

// Widths: a continent and a mineral add their URRs in float, the world in double.
TEST(Writeoutputs, FloatAndDoubleTotals)
{
    tempbase base;
    const written w = write(base, {record("Asia+A+R+Coal+A+1", 2000, {1e8f}), record("Asia+B+R+Coal+B+1", 2000, {3}),
                                   record("Asia+C+R+Coal+C+1", 2000, {-1e8f})});
    EXPECT_TRUE(w.ok);
    const std::string h = header + ",2000\n";
    // 1e8 + 3 rounds back to 1e8 in float; the column sums are floats throughout.
    const std::string production = cells("Production", 6) + "3,2000,0,0,\n";
    EXPECT_EQ(base.read("Continents/Asia.csv"), h + "Asia," + cells("A", 5) + "1e+08,2000,1e+08,1e+08,\n" + "Asia," +
                                                    cells("B", 5) + "3,2000,3,3,\n" + "Asia," + cells("C", 5) +
                                                    "-1e+08,2000,-1e+08,-1e+08,\n" + cells("Asia", 6) + "0,2000,0,0,\n");
    EXPECT_EQ(base.read("Continents.csv"), h + cells("Asia", 6) + "0,2000,0,0,\n" + production);
    EXPECT_EQ(base.read("Minerals.csv"), h + cells("Coal", 6) + "0,2000,0,0,\n" + production);
    // A record's URR is a float sum (2^24 + 1 rounds back to 2^24) and so is the country's,
    // made of it; a mineral key's URR sums the series values in double: 2^24 + 1000 x 1 = 16778216.
    tempbase second;
    std::vector<float> values(1001, 1.0f);
    values[0] = 16777216.0f;
    ASSERT_TRUE(write(second, {record("Asia+A+R+Coal+Hard+1", 2000, values)}).ok);
    const std::string summary = second.read("Raw_Summary.csv");
    EXPECT_NE(summary.find("\nAsia,A,R,Coal,Hard,1,1.67772e+07,2000,1.67772e+07,"), std::string::npos);
    const std::string country = second.read("Countries/A.csv");
    EXPECT_NE(country.find("\n" + cells("A", 6) + "1.67772e+07,"), std::string::npos);
    const std::string coal = second.read("Minerals/Coal.csv");
    EXPECT_NE(coal.find("\n" + cells("Hard", 6) + "1.67782e+07,"), std::string::npos);
    EXPECT_NE(coal.find("\n" + cells("Coal", 6) + "1.67782e+07,"), std::string::npos);
}

// Fractional series years: the record's values start at the difference rounded up, and a value
// that falls past the last column goes into the last column with a warning; the reports by
// mineral place values by truncated years.
TEST(Writeoutputs, ValuePastTheLastColumnGoesIntoIt)
{
    tempbase base;
    const written w = write(base, {record("Asia+A+R+Coal+Hard+1", 1949, {1, 1, 1, 1}), record("Asia+B+R+Coal+Soft+1", 1950.5f, {10, 20, 40})});
    EXPECT_TRUE(w.ok);
    const std::string h = header + ",1949,1950,1951,1952\n";
    EXPECT_EQ(base.read("Raw_Outputs/Asia+B+R+Coal+Soft+1.csv"), "1950.5,10\n1951.5,20\n1952.5,40\n");
    const std::string brow = "Asia,B,R,Coal,Soft,1,70,1952.5,40,,,10,20,40,\n";
    EXPECT_EQ(base.read("Raw_Summary.csv"), h + "Asia,A,R,Coal,Hard,1,4,1949,1,1,1,1,1,\n" + brow);
    EXPECT_EQ(base.read("Countries/B.csv"), h + brow + cells("B", 6) + "70,1952,60,0,0,10,60,\n");
    EXPECT_EQ(w.err, "supplysim: warning: 1 value of the series 'Asia+B+R+Coal+Soft+1' fall past the last year column "
                     "of the reports by country and continent; added into the column of 1952\n");
    EXPECT_EQ(base.read("Minerals/Coal.csv"), h + cells("Hard", 6) + "4,1949,1,1,1,1,1,\n" + cells("Soft", 6) +
                                                  "70,1952,40,0,10,20,40,\n" + cells("Coal", 6) + "74,1952,41,1,11,21,41,\n");
}

TEST(Writeoutputs, MissingFoldersAreReportedAndTheRunGoesOn)
{
    tempbase base;
    std::filesystem::remove(base.path() / "Outputs" / "Raw_Outputs");
    std::filesystem::remove(base.path() / "Outputs" / "Countries");
    std::filesystem::remove(base.path() / "Outputs" / "Minerals");
    const written w = write(base, {record("Europe+Poland+Silesia+Coal+Hard+1", 2000, {1}), record("Asia+China+North+Coal+Hard+7", 2001, {5, 6})});
    EXPECT_FALSE(w.ok);
    const std::vector<std::string> failed = {
        base.output("Raw_Outputs/Europe+Poland+Silesia+Coal+Hard+1.csv"), base.output("Raw_Outputs/Asia+China+North+Coal+Hard+7.csv"),
        base.output("Countries/China.csv"), base.output("Countries/Poland.csv"), base.output("Minerals/Coal.csv")};
    // "doh" for every file but the mineral file; every one named on standard error.
    EXPECT_EQ(w.out, "doh\n" + failed[0] + "\ndoh\n" + failed[1] + "\ndoh\n" + failed[2] + "\ndoh\n" + failed[3] + "\n");
    std::string err;
    for (const std::string& path : failed) {
        err += "supplysim: error: could not write " + path + "\n";
    }
    EXPECT_EQ(w.err, err);
    // Records without a raw file keep their statistics and their rows.
    const std::string h = header + ",2000,2001,2002\n";
    EXPECT_EQ(base.read("Raw_Summary.csv"), h +
                                                "Europe,Poland,Silesia,Coal,Hard,1,1,2000,1,1,\n"
                                                "Asia,China,North,Coal,Hard,7,11,2002,6,,5,6,\n");
    // A country or a mineral whose file fails still counts everywhere else.
    const std::string china = cells("China", 6) + "11,2002,6,0,5,6,\n";
    const std::string poland = cells("Poland", 6) + "1,2000,1,1,0,0,\n";
    EXPECT_EQ(base.read("Countries.csv"), h + china + poland + cells("Production", 6) + "12,2002,6,1,5,6,\n");
    EXPECT_EQ(base.read("Continents/Asia.csv"),
              h + "Asia," + cells("China", 5) + "11,2002,6,0,5,6,\n" + cells("Asia", 6) + "11,2002,6,0,5,6,\n");
    EXPECT_EQ(base.read("Minerals.csv"), h + cells("Coal", 6) + "12,2002,6,1,5,6,\n" + cells("Production", 6) + "12,2002,6,1,5,6,\n");
}

TEST(Writeoutputs, NameWithSlashNeverLeavesItsFolder)
{
    tempbase base;
    // Folders a path through the name would reach.
    std::filesystem::create_directories(base.path() / "Outputs" / "Raw_Outputs" / "Asia+Ch");
    std::filesystem::create_directories(base.path() / "Outputs" / "Countries" / "Ch");
    const std::string title = "Asia+Ch/ina+North+Coal+Hard+7";
    const written w = write(base, {record(title, 2000, {5})});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.out, "doh\n" + base.output("Raw_Outputs/" + title + ".csv") + "\ndoh\n" + base.output("Countries/Ch/ina.csv") + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(base.path() / "Outputs" / "Raw_Outputs" / "Asia+Ch"));
    EXPECT_TRUE(std::filesystem::is_empty(base.path() / "Outputs" / "Countries" / "Ch"));
}

TEST(Writeoutputs, YearsWithoutAGrid)
{
    tempbase base;
    const written w = write(base, {record("A+B+C+D+E+F", std::numeric_limits<float>::quiet_NaN(), {1})});
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(base.exists("Raw_Summary.csv"));
    EXPECT_FALSE(base.exists("Countries.csv"));
    EXPECT_NE(w.err.find("no year grid"), std::string::npos) << w.err;
    EXPECT_NE(w.err.find("the raw summary and the reports were not written"), std::string::npos) << w.err;
}

}  // namespace
}  // namespace supplysim

namespace supplysim {
namespace {

// The messages on standard error with the output folder's path left out.
std::string relativemessages(const tempbase& base, const std::string& err)
{
    std::string text = err;
    const std::string prefix = base.output("");
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
        text.erase(at, prefix.size());
    }
    return text;
}

// A total or a sum past the largest float is written as the stream writes it ("inf"), each such
// row is named, and the write fails. One row of each width: a record's float URR, a country's
// float year sums and double peak, a continent's and a mineral's float URR, the world rows.
TEST(Writeoutputs, CellsThatAreNotFiniteAreNamedAndWrittenAsBefore)
{
    struct Case {
        const char* what;
        std::vector<returningdata> results;
        std::vector<std::string> messages;  // after "supplysim: " and the output folder
        std::string file;                   // one of the files named
        std::string content;                // its whole content, as it was always written
    };
    const float big = 3e38f;
    const float half = 2e38f;
    const std::string h = header + ",2000,2001\n";
    const std::string one = "1 cell is not finite, in column ";
    const std::vector<Case> cases = {
        {"a record's float URR",
         {record("Asia+China+North+Coal+Hard+1", 2000, {big, big})},
         {"Raw_Summary.csv: row 2 (Asia): " + one + "7", "Countries/China.csv: row 2 (Asia): " + one + "7",
          "Countries/China.csv: row 3 (China): " + one + "7", "Countries.csv: row 2 (China): " + one + "7",
          "Continents/Asia.csv: row 2 (Asia): " + one + "7", "Continents/Asia.csv: row 3 (Asia): " + one + "7",
          "Continents.csv: row 2 (Asia): " + one + "7", "Countries.csv: row 3 (Production): " + one + "7",
          "Continents.csv: row 3 (Production): " + one + "7", "Minerals/Coal.csv: row 3 (Coal): " + one + "7",
          "Minerals.csv: row 2 (Coal): " + one + "7"},
         "Raw_Summary.csv", h + "Asia,China,North,Coal,Hard,1,inf,2000,3e+38,3e+38,3e+38,\n"},
        {"a country's year sum",
         {record("Asia+China+North+Coal+Hard+1", 2000, {big, 1}), record("Asia+China+North+Oil+Soft+2", 2000, {big})},
         {"Countries/China.csv: row 4 (China): 2 cells are not finite, the first in column 9",
          "Countries.csv: row 2 (China): 2 cells are not finite, the first in column 9",
          "Continents/Asia.csv: row 2 (Asia): 2 cells are not finite, the first in column 9",
          "Continents/Asia.csv: row 3 (Asia): 3 cells are not finite, the first in column 7",
          "Continents.csv: row 2 (Asia): 3 cells are not finite, the first in column 7",
          "Countries.csv: row 3 (Production): 2 cells are not finite, the first in column 9",
          "Continents.csv: row 3 (Production): 2 cells are not finite, the first in column 9",
          "Minerals.csv: row 4 (Production): 2 cells are not finite, the first in column 9"},
         "Countries.csv", h + cells("China", 6) + "6e+38,2000,inf,inf,1,\n" + cells("Production", 6) +
                              "6e+38,2000,inf,inf,1,\n"},
        {"the world rows alone",
         {record("Asia+China+North+Coal+Hard+1", 2000, {big}), record("Europe+Poland+South+Oil+Soft+2", 2000, {big})},
         {"Countries.csv: row 4 (Production): 2 cells are not finite, the first in column 9",
          "Continents.csv: row 4 (Production): 2 cells are not finite, the first in column 9",
          "Minerals.csv: row 4 (Production): 2 cells are not finite, the first in column 9"},
         "Minerals.csv", header + ",2000\n" + cells("Coal", 6) + "3e+38,2000,3e+38,3e+38,\n" + cells("Oil", 6) +
                             "3e+38,2000,3e+38,3e+38,\n" + cells("Production", 6) + "6e+38,2000,inf,inf,\n"},
        // The countries' double URRs stay finite; the continent adds them in float.
        {"a continent's float URR",
         {record("Asia+China+North+Coal+Hard+1", 2000, {half}), record("Asia+India+South+Oil+Soft+2", 2001, {half})},
         {"Continents/Asia.csv: row 4 (Asia): " + one + "7", "Continents.csv: row 2 (Asia): " + one + "7"},
         "Continents/Asia.csv", h + "Asia," + cells("China", 5) + "2e+38,2000,2e+38,2e+38,0,\n" + "Asia," +
                                    cells("India", 5) + "2e+38,2001,2e+38,0,2e+38,\n" + cells("Asia", 6) +
                                    "inf,2000,2e+38,2e+38,2e+38,\n"},
        {"a mineral's float URR",
         {record("Asia+China+North+Coal+Hard+1", 2000, {half}), record("Europe+Poland+South+Coal+Soft+2", 2001, {half})},
         {"Minerals/Coal.csv: row 4 (Coal): " + one + "7", "Minerals.csv: row 2 (Coal): " + one + "7"},
         "Minerals/Coal.csv", h + cells("Hard", 6) + "2e+38,2000,2e+38,2e+38,0,\n" + cells("Soft", 6) +
                                  "2e+38,2001,2e+38,0,2e+38,\n" + cells("Coal", 6) + "inf,2000,2e+38,2e+38,2e+38,\n"},
        // "Coal Bed+Gas" sorts before "Coal+Hard": the mineral files' rows are named in the order
        // of their first keys, then those of Minerals.csv in the order of the names.
        {"the float URRs of two minerals, one name beginning the other",
         {record("Asia+A+R+Coal+Hard+1", 2000, {half}), record("Europe+B+R+Coal Bed+Gas+2", 2002, {half}),
          record("Africa+C+R+Coal+Soft+3", 2001, {half}), record("America+D+R+Coal Bed+Oil+4", 2003, {half})},
         {"Minerals/Coal Bed.csv: row 4 (Coal Bed): " + one + "7", "Minerals/Coal.csv: row 4 (Coal): " + one + "7",
          "Minerals.csv: row 2 (Coal): " + one + "7", "Minerals.csv: row 3 (Coal Bed): " + one + "7"},
         "Minerals.csv", header + ",2000,2001,2002,2003\n" + cells("Coal", 6) + "inf,2000,2e+38,2e+38,2e+38,0,0,\n" +
                             cells("Coal Bed", 6) + "inf,2002,2e+38,0,0,2e+38,2e+38,\n" + cells("Production", 6) +
                             "8e+38,2000,2e+38,2e+38,2e+38,2e+38,2e+38,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tempbase base;
        const written w = write(base, c.results);
        EXPECT_FALSE(w.ok);
        std::string expected;
        for (const std::string& m : c.messages) {
            expected += "supplysim: " + m + "\n";
        }
        EXPECT_EQ(relativemessages(base, w.err), expected);
        EXPECT_EQ(base.read(c.file), c.content);
    }
}

// A mineral whose name sorts before another's but whose keys sort after its keys ("Coal Bed+Gas"
// before "Coal+Hard"): the rows of Minerals.csv and the failures keep the order of the names.
TEST(Writeoutputs, ReportFilesKeepTheOrderOfTheirNames)
{
    const std::vector<returningdata> results = {record("Asia+China+North+Coal+Hard+1", 2000, {1}),
                                                record("Europe+Poland+South+Coal Bed+Gas+2", 2000, {2})};
    const std::string h = header + ",2000\n";
    {
        tempbase base;
        const written w = write(base, results);
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(base.read("Minerals.csv"), h + cells("Coal", 6) + "1,2000,1,1,\n" + cells("Coal Bed", 6) +
                                                 "2,2000,2,2,\n" + cells("Production", 6) + "3,2000,3,3,\n");
        EXPECT_EQ(base.read("Minerals/Coal Bed.csv"),
                  h + cells("Gas", 6) + "2,2000,2,2,\n" + cells("Coal Bed", 6) + "2,2000,2,2,\n");
    }
    {
        // The failed opens of the continent and mineral files come before those of the tables.
        tempbase base;
        std::filesystem::remove(base.path() / "Outputs" / "Continents");
        std::filesystem::remove(base.path() / "Outputs" / "Minerals");
        std::filesystem::create_directory(base.path() / "Outputs" / "Countries.csv");
        std::filesystem::create_directory(base.path() / "Outputs" / "Minerals.csv");
        const written w = write(base, results);
        EXPECT_FALSE(w.ok);
        std::string err;
        for (const char* file : {"Continents/Asia.csv", "Continents/Europe.csv", "Countries.csv", "Minerals/Coal.csv",
                                 "Minerals/Coal Bed.csv", "Minerals.csv"}) {
            err += "supplysim: error: could not write " + base.output(file) + "\n";
        }
        EXPECT_EQ(w.err, err);
        EXPECT_EQ(w.out, "doh\n" + base.output("Countries.csv") + "\n");
    }
}

// The report files are written one at a time: under a descriptor limit below the number of
// continents and of minerals every file is still written, with the bytes of a run that has room.
TEST(Writeoutputs, MoreContinentsAndMineralsThanDescriptors)
{
    std::vector<returningdata> results;
    for (int i = 0; i < 1100; ++i) {
        const std::string n = std::to_string(1000 + i);
        results.push_back(record("Continent" + n + "+Country" + n + "+R+Mineral" + n + "+T+1", 2000,
                                 {static_cast<float>(i), 1}));
    }
    tempbase roomy;
    ASSERT_TRUE(write(roomy, results).ok);

    tempbase limited;
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlimit limit{1024, 1024};
        std::ostringstream out;
        std::ostringstream err;
        ::_exit(::setrlimit(RLIMIT_NOFILE, &limit) != 0                   ? 2
                : writeoutputs(limited.str(), results, out, err) && out.str().empty() && err.str().empty() ? 0
                                                                                                           : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(roomy.path() / "Outputs")) {
        if (entry.is_regular_file()) {
            const std::string relative = std::filesystem::relative(entry.path(), roomy.path() / "Outputs").string();
            ASSERT_EQ(limited.read(relative), roomy.read(relative)) << relative;
            ++files;
        }
    }
    // The raw files, the summary, three files per record and the three tables.
    EXPECT_EQ(files, 1100u * 4 + 4);
    EXPECT_EQ(limited.read("Continents/Continent1005.csv"),
              header + ",2000,2001\nContinent1005," + cells("Country1005", 5) + "6,2000,5,5,1,\n" +
                  cells("Continent1005", 6) + "6,2000,5,5,1,\n");
}

}  // namespace
}  // namespace supplysim
