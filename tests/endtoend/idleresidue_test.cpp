// A deposit whose cap admits no real mine, but after its final push, every year, a mine made of
// the rounding residue of its URR (about 1e-13): the run must still end, with that deposit named.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "driver/app.h"
#include "support/programprocess.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::tempbase;

// Runs of the program's entry, in a process set up as the program's.
class IdleRun : public testsupport::programprocess<> {};

const char* const interaction =
    "p,0.332353\n"
    "p,0\n"
    "p,0.588235\n"
    "p,0.0498039\n"
    "p,1.91765\n"
    "p,0.229412\n"
    "p,0.0592157\n"
    "p,0.085098\n"
    "p,0.0533333\n"
    "p,0.158431\n"
    "p,0.452941\n"
    "p,0.265882\n"
    "p,2\n"
    "p,9.27059\n"
    "p,1.64118\n"
    "p,0.0156471\n"
    "p,2000\n"
    "p,1.31176\n"
    "p,0.670588\n"
    "p,2.78824\n"
    "p,0.0705882\n"
    "p,0.372549\n"
    "p,0.0664706\n"
    "p,1975\n";
const char* const mine =
    "header\n"
    "Asia,Poland,R1,Coal,T,1,1989,7.91765,16.9451,25,38.4902,1983,0.024902,4.04706,1.08627,1.95294,698.235,NA,NA,NA,NA\n"
    "Europe,Norway,R2,Oil,T,2,1957,7.70588,18.5843,17.6471,24.3529,1968,0.129216,1.68627,1.03922,9.96471,197.843,NA,1991,1.98824,67.5882,1973,1978,0.686275\n"
    "Europe,Poland,R3,Coal,T,3,1967,2.65882,19.0314,7.94118,24.2157,1978,0.0524706,6.81961,2.19216,6.36471,1426.08,16.1765,NA,NA,NA\n";
const char* const field =
    "header\n"
    "Asia,Poland,R1,Oil,T,1,1952,0.75451,3.62353,0.268157,0.537647,1.15294,38.2784,21,6,1.85294,135.294,NA,1998,0.721569,NA,1991,1996,0.372549\n";

TEST_F(IdleRun, AResidueMineEveryYearCountsAsNoProduction)
{
    tempbase base;
    base.input("Interaction", interaction);
    base.input("Mine", mine);
    base.input("Field", field);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runmain({"supplysim", base.str()}, out, err), 1);
    EXPECT_EQ(err.str(), "supplysim: Europe+Poland+R3+Coal+T+3: stopped after 1000 running years without "
                         "production: no unit passes its cap\n");
    // The other records ran to their own end; the run ended 1000 years after the residue mines began.
    EXPECT_NE(out.str().find("\n3019\n"), std::string::npos);
    EXPECT_EQ(out.str().find("\n3020\n"), std::string::npos);
}

}  // namespace
}  // namespace supplysim
