// The wells-only yearly run: well-based resource sets alone against one demand curve whose growth
// responds to the shortage of supply. No deposits, demand kinds, demand scale, type factor or
// recycling.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "runs/fieldsetslot.h"
#include "runs/horizon.h"
#include "runs/productionmodels.h"
#include "runs/recordphase.h"
#include "runs/records.h"
#include "runs/runlimits.h"

namespace supplysim {

struct wellingparams {
    double finalfrac = 0.0;         // passed to every step of every set
    double yearoffset = 0.0;        // years added to every set's start
    double initialdemand = 0.0;     // the demand of the first year
    double growthrate = 0.0;        // start value of the running growth rate
    double demandresponse = 0.0;    // how strongly the shortage cuts the demand growth
    double wellgrowthfactor = 0.0;  // wellgrowth = wellgrowthfactor * shortage
    double fieldgrowthfactor = 0.0; // fieldgrowth = fieldgrowthfactor * bandedshortage
    double deadbandwidth = 0.0;     // half-width of the dead band
    double spinupyears = 0.0;       // passes in which the shortage is held at 0
};

// Returns one series per set, in input order, then the demand series under the title "demand".
// A set's series has a point for every whole year from its runstart truncated while the year
// is below runstart plus the length of its history. The progress line of every pass and every
// message go to `out`.
//
// With no sets the run makes its one pass with 0 as its first year: the demand series holds
// (0, initialdemand) and the point for 1.
//
// A set that runs `idlelimit` passes in a row without producing, with no change record of its
// own still ahead, is stopped so that the run ends, and so is a set still pending or running
// when the `limits` stop the run as they stop the integrated run (the horizon's year columns
// leave room for one pass more, the memory charge passes its limit, the work its budget): the
// next pass ends the run. Such sets are appended to `stopped` with the reason.
std::vector<returningwells> wellingmodel(std::vector<reservwelldata> fieldsets, wellingparams params,
                                         std::vector<changer> growthchanges, std::ostream& out,
                                         std::vector<stoppedrecord>& stopped,
                                         const productionmodels& models = productionmodels{},
                                         const runlimits& limits = runlimits{});
std::vector<returningwells> wellingmodel(std::vector<reservwelldata> fieldsets, wellingparams params,
                                         std::vector<changer> growthchanges, std::ostream& out);

}  // namespace supplysim
