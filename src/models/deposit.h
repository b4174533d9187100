// The yearly step of one mine deposit: upgrades, depletion, opening, shutting, the year's
// bookkeeping, reserve growth and new mines, and the end of the deposit.
//
// The carried state goes in by value as a `painful` and comes back as the new one. Year frames:
// the year index (1 in the deposit's first year); the profile frame, where profile index i is year
// index i + 1, the calendar year yearoffset + startbase + i; and the deposit frame
// startbase + yearindex - 1, in which disruptions and the new-mine peak curve are read.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "models/disruptions.h"
#include "models/minecurve.h"
#include "models/shutting.h"

namespace supplysim {

// Booked production below this counts as none: a deposit whose next year has less booked, and
// that wants no further mine, ends when less than this is left undeveloped, else makes its final
// push. (It is pow(10, -7) as the C library computes it, the same double.) The run's idle watch
// takes a production not above it for none (runs/recordphase.h).
inline constexpr double negligibleproduction = 1e-7;

// The carried state of one deposit, as one yearly step returns it and the next one takes it. The
// run's set-up (startdeposit) gives the first call's values; the step sets every member, and the
// run passes it all back the next year. Counts of mines are whole values held in doubles.
struct painful {
    double peakaccepted = 0.0;          // peak of the trial totals the cap test last accepted; set by it
    double peaktrial = 0.0;             // running peak of trial totals; raised by the cap test, reset by failed opening
    std::vector<double> profile;        // production booked per year, profile frame; booked ahead by opening/upgrades
    double lastyear = 0.0;              // last calendar year profile covers (whole), profile frame; raised by opening
    std::vector<cmines> prevonline;     // online as depletion found it (the incoming one when online was empty)
    std::vector<cmines> online;         // producing mines; built by upgrades, depletion, opening and shutting
    std::vector<cmines> waiting;        // mines not producing (rejected by the cap or shut); reopened from the back
    double minestarget = 0.0;           // mines wanted next year; set by shutting, the targets and the final push
    double minesprev = 0.0;             // mines of the year just modelled; set by the bookkeeping
    double cumprod = 0.0;               // production up to the end of the year before this call's; set by bookkeeping
    bool indisruption = false;          // a disruption is in force; set and cleared by the bookkeeping
    bool indisruptionprev = false;      // indisruption at the start of the bookkeeping; set there
    double disruptionindex = 0.0;       // 1-based position in settings.disruptions of the one in force; bookkeeping
    bool disruptionflag = true;         // cleared when a disruption starts (bookkeeping), otherwise carried
    double reservesatdisruption = 0.0;  // reserves when the disruption in force started; set by the bookkeeping
    double targetatdisruption = 0.0;    // minestarget when the disruption in force started; set by the bookkeeping
    double onlineatdisruption = 0.0;    // online mines when the disruption in force started; set by the bookkeeping
    double shutnet = 0.0;               // net count of mines asked to shut, less the shortfalls; set by shutting
    double shutnetprev = 0.0;           // shutnet before the latest shutting; set by shutting
    bool active = true;                 // the deposit is still in the model; cleared by the end of the deposit
    double shuttotal = 0.0;             // count of mines shut so far; set by shutting
    double cumprodprev = 0.0;           // cumprod as the targets last saw it (next call's change is taken from it)
    double reserves = 0.0;              // booked reserves, read by the reserve-growth law; set with reservesbooked
    double thisyear = 0.0;              // production of this call's year, profile[trunc(yearindex) - 1]; not read back
    double newmineurr = 0.0;            // URR of a new standard mine; set when one is sized (targets, final push)
    double newminepeak = 0.0;           // peak rate of a new standard mine; set with newmineurr
    std::int32_t generated = 0;         // new standard mines generated so far, accepted or not; set by opening
    double developed = 0.0;             // URR committed to mines; set by shutting, bookkeeping, targets and final push
    double reservesbooked = 0.0;        // twin of reserves, written with the same value; the targets' tests read it
    bool finalpush = false;             // the final push is under way; set by the end of the deposit, never cleared
    int caprejections = 0;              // units the cap test rejected in this call (not carried over)
    long long workunits = 0;            // units of work of this call (models/workunits.h; not carried over)
};

// What the step takes besides the carried state and does not change from year to year. The run's
// set-up fills it from the deposit's input record; a change record replaces growthcoef,
// growthcoef2, capfactor, caplimit and growthcoefold in its year.
struct depositsettings {
    double growthcoef = 0.0;        // coefficient of the reserve-growth law, per share of totalurr produced
    double rampyears = 0.0;         // years of every mine's ramp-up (and ramp-down)
    double totalurr = 0.0;          // URR of the whole deposit
    std::int32_t yearoffset = 0;    // the run's year offset, truncated toward zero
    std::int32_t startbase = 0;     // the deposit's start base (start year + year offset), truncated toward zero
    double capfactor = 0.0;         // weight of peaktrial in the cap test; not above 0: the test is off
    double caplimit = 0.0;          // a unit is accepted while capfactor x peaktrial stays at or below it
    disruptionschedule disruptions;  // the deposit's disruptions, years in the deposit frame
    std::vector<double> minplateau;  // minimum plateau of a mine in years (first element; empty: none)
    double maxdisruptionend = 0.0;  // largest endyear of the disruptions, or 0; not read
    double growthcoef2 = 0.0;       // a second copy of growthcoef; not read
    double upgradeyears = 0.0;      // years of doubled output an upgrade must be able to sustain
    double growthcoefold = 0.0;     // growthcoef before the change record of this year (for the rescale)
    double peakearly = 0.0;         // new-mine peak rate long before peakmidyear
    double peaklate = 0.0;          // new-mine peak rate long after peakmidyear
    double peakmidyear = 0.0;       // middle of the new-mine peak curve: calendar year, deposit frame
    double peaksteep = 0.0;         // steepness of that curve, per year
    double lifeearly = 0.0;         // life in years of a new mine of peak peakearly
    double lifelate = 0.0;          // life in years of a new mine of peak peaklate
    double growthlevel = 0.0;       // level term of the reserve-growth law, fixed by the run's set-up
};

// What changes from call to call; the run fills it for every call.
struct depositpass {
    double yearindex = 1.0;      // this call's year index: yearnext - runstart, 1 in the deposit's first year
    double upgradefactor = 0.0;  // the run's upgrade rate (Interaction file), the same every call
    double excess = 0.0;         // weighted excess shortage of the pass: typefactor * selectedexcess
    bool rescale = false;        // a change record was applied to the deposit in this pass
    // shortage-driven growth of the reserve target: reservegrowthfactor * selectedshortage * typefactor
    double reservegrowth = 0.0;
    bool spareflag = false;      // not read
    // Lists the step fills and empties (the choosing of mines), kept by the caller from call to call
    // so that their room is found once; none: the step's own.
    choosingbuffers* buffers = nullptr;
};

// One year of one deposit. Messages go to out.
painful painfulmodelproc(painful state, const depositsettings& settings, const depositpass& pass, std::ostream& out);

}  // namespace supplysim
