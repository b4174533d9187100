// What one deposit carries through the integrated run, and its step in a pass. Its counterpart
// is runs/fieldsetslot.h; what the two share is in runs/recordslot.h.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "models/deposit.h"
#include "runs/horizon.h"
#include "runs/modelparams.h"
#include "runs/productionmodels.h"
#include "runs/recordslot.h"
#include "runs/records.h"

namespace supplysim {

struct depositslot {
    depositsettings settings;  // its growthcoef, growthcoef2, capfactor, caplimit and growthcoefold follow the change record
    std::string title;                // the record's series title, copied at set-up
    std::string type;                 // its resource type, which picks the demand kind it supplies
    std::vector<chpref> prefchanges;  // its change record; only the first element is applied
    double startbase = 0.0;  // startyear + yearoffset, not truncated
    double runstart = 0.0;   // startbase + yearoffset
    double yearoffset = 0.0;     // the run's yearoffset, with which each pass's yearindex is counted
    double upgradefactor = 0.0;  // the run's upgradefactor, handed to every call
    double typefactor = 1.0;         // the type's factor on the growth arguments (typefactor in recordslot.h)
    bool rescale = false;            // the change record applied in this pass; what the model call receives
    double recordproduction = 0.0;   // production in the pass's currentyear, volume/year; 0 while pending
    painful state;                   // the deposit's carried state, as the last model call returned it
    idlewatch watch;                 // its idle passes and whether and why the run stopped it
    double mines = 0.0;        // the mines the deposit may hold (depositmines), which its fixed charge covers
    long long passwork = 0;    // units of work of the model call in this pass
    long long grownbytes = 0;  // what the lists that grow with the years are charged, as of the last call
    recordoutput output;       // the rows of the outputs that hold its series
    outputcost outputcharged;  // what those rows were charged as of its last pass
};

// Copies of the record, its type factor, startbase, runstart, its mines, the disruption checks,
// then the start settings and state.
depositslot setupdeposit(const reservdata& record, int recordnumber, const modelparams& p, std::ostream& out);

// How a deposit differs in a pass: a change keeps the old growthcoef as growthcoefold, replaces
// growthcoef, growthcoef2, capfactor and caplimit and sets rescale; the model keeps it going while
// `active`; once ended it goes on supplying its profile.
void applychange(depositslot& slot, double currentyear);
inline bool isalive(const depositslot& slot)
{
    return slot.state.active;
}
inline const std::vector<double>& bookedproduction(const depositslot& slot)
{
    return slot.state.profile;
}
// The profile twice over (the profile and the series made from it), and the mines its lists hold
// beyond the fixed part of its mines.
long long grownbytes(const depositslot& slot);

// The two arguments of a deposit call that follow the run's shortage selection.
struct depositgrowtharguments {
    double excess = 0.0;         // typefactor × the selected excess shortage
    double reservegrowth = 0.0;  // reservegrowthfactor × the selected shortage × typefactor
};

// The model call of a running deposit for year yearnext, its last year truncated, then `bookrun`.
// `buffers` are the lists the call fills and empties, which the run keeps for all its deposits.
void rundeposit(depositslot& slot, const passframe& frame, const depositgrowtharguments& growth,
                const productionmodels& models, choosingbuffers& buffers, std::ostream& out);

// `steprecord` for a deposit: a running deposit gets its arguments from `growth(slot)` (where
// the run makes its shortage selection) and is stepped.
template <typename Growth>
bool stepdeposit(depositslot& slot, const passframe& frame, double& growthrate,
                 const std::vector<changer>& growthchanges, Growth growth, const productionmodels& models,
                 choosingbuffers& buffers, std::ostream& out)
{
    return steprecord(slot, frame, growthrate, growthchanges, [&](depositslot& s) {
        rundeposit(s, frame, growth(s), models, buffers, out);
    });
}

// The last year of its series before the cut at the run's last column: lastyear, or for a deposit
// the run stopped the last year it ran (in a run whose first year is `firstyear`).
std::int64_t depositlastyear(const depositslot& slot, double firstyear);

// Its series: one value a whole year from runstart truncated through its last year, cut at the
// last column any series may reach.
seriesextent seriesextentof(const depositslot& slot, const outputmeter& output);

// One point per whole year from runstart truncated through its last year (depositlastyear); no
// series goes past the last year column of the run's span (`cut` tells whether the deposit's
// booked years did). A year beyond the profile reads 0.
std::vector<mypair> depositseries(const depositslot& slot, double firstyear, const runspan& span, bool& cut);

}  // namespace supplysim
