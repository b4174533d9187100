// A small base that passes every input check: one Field and one Mine record and a whole
// Interaction table, each of which a test may change before the tables are written.
#pragma once

#include <string>
#include <vector>

#include "support/interactiontable.h"
#include "support/problemlines.h"
#include "support/tempdir.h"

namespace supplysim::testsupport {

inline const std::string soundheader = "Continent,Country,Region,Mineral,Type,Number,a,b,c,d,e,f,g,h,i,j,k\n";
inline const std::string soundfieldline = "Asia,China,North,Oil,Conv,1,1950,0.5,2,0.1,0.6,1.0,20,300,12,1.5,2000";
inline const std::string soundmineline = "Europe,Poland,Silesia,Coal,Hard,2,1955,2,10,20,30,1980,0.05,5,2,5,3000";

// The 24 Interaction values, line 1 first.
inline std::vector<std::string> soundinteraction()
{
    return {"0.1", "0",    "1.0", "0.02", "3.0", "0.1", "0.05", "0.05", "0.05", "0.05", "0",   "0.1",
            "5",   "10",   "1",   "0.03", "1970", "1",  "1",    "3",    "0.05", "0.3",  "0.05", "1990"};
}

struct inputset {
    std::vector<std::string> interaction = soundinteraction();
    std::string field = soundheader + soundfieldline + "\n";
    std::string mine = soundheader + soundmineline + "\n";
};

inline void writeinputs(const inputset& in, const tempbase& base)
{
    base.input("Interaction", interactiontext(in.interaction));
    base.input("Field", in.field);
    base.input("Mine", in.mine);
}

// The problems the input checks find in `in`, written into `base`.
inline std::vector<std::string> problemsof(const inputset& in, const tempbase& base)
{
    writeinputs(in, base);
    return problemlines(base);
}

}  // namespace supplysim::testsupport
