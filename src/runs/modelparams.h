// The scalar parameters of the integrated run, in the order the run takes them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runs/outputcharge.h"
#include "runs/records.h"

namespace supplysim {

struct modelparams {
    double finalfrac = 0.0;
    double yearoffset = 0.0;
    double initialunitdemand = 0.0;
    double growthrate = 0.0;
    double maxunitdemand = 0.0;
    double demandresponse = 0.0;
    double wellgrowthfactor = 0.0;
    double reservegrowthfactor = 0.0;
    double fieldgrowthfactor = 0.0;
    double deadbandwidth = 0.0;
    double upgradefactor = 0.0;
    double excessthreshold = 0.0;
    double spinupyears = 0.0;
    double oilfactor = 0.0;
    double coalfactor = 0.0;
    double gasfactor = 0.0;
    double demandscalelate = 0.0;
    double demandscaleearly = 0.0;
    double demandscalerate = 0.0;
    double demandscalemidyear = 0.0;
    double demandscaleq = 0.0;
    double demandscalenu = 0.0;
    double fraccoalearly = 0.0;
    double fraccoallate = 0.0;
    double fraccoalrate = 0.0;
    double fraccoalmidyear = 0.0;
    double fraccoalq = 0.0;
    double fraccoalnu = 0.0;
    double fracgaslate = 0.0;
    double fracgasearly = 0.0;
    double fracgasrate = 0.0;
    double fracgasmidyear = 0.0;
};

// Everything the integrated run is called with: the two record lists, the scalar parameters,
// the demand type, the scheduled growth-rate changes and the recycling parameters
// (index 0 unused, then recyclelag, recycleearly, recyclelate, recyclerate, recyclemidyear), and
// what the output side will write of the results, which the run charges as it goes (none when
// nothing writes them).
struct runarguments {
    std::vector<reservwelldata> fieldsets;
    std::vector<reservdata> deposits;
    modelparams params;
    std::string demandtype;
    std::vector<changer> growthchanges;
    std::vector<double> recycleparams;
    std::optional<outputshape> outputs;
};

}  // namespace supplysim
