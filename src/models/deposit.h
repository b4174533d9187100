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

#include "models/mines.h"
#include "models/disruptions.h"

namespace supplysim {

// The carried state of one deposit, as one yearly step returns it and the next one takes it.
struct painful {
    double peakaccepted = 0.0;          // peak of the trial totals the cap test accepted
    double peaktrial = 0.0;             // running peak of the trial totals
    std::vector<double> profile;        // production booked per year, profile frame
    double lastyear = 0.0;              // last calendar year covered by profile (whole)
    std::vector<cmines> prevonline;     // online as it was when depletion began
    std::vector<cmines> online;         // producing mines
    std::vector<cmines> waiting;        // mines not producing (rejected or shut)
    double minestarget = 0.0;           // mines wanted next year
    double minesprev = 0.0;             // mines of the year just modelled
    double cumprod = 0.0;               // cumulative production up to the year before
    bool indisruption = false;          // a disruption is in force
    bool indisruptionprev = false;      // indisruption at the start of the bookkeeping
    double disruptionindex = 0.0;       // 1-based position of the disruption in force
    bool disruptionflag = true;         // cleared when a disruption starts
    double reservesatdisruption = 0.0;  // reserves when the disruption started
    double targetatdisruption = 0.0;    // minestarget when the disruption started
    double onlineatdisruption = 0.0;    // online mines when the disruption started
    double shutnet = 0.0;               // net count of mines shut
    double shutnetprev = 0.0;           // shutnet before the latest shutting
    bool active = true;                 // the deposit is still in the model
    double shuttotal = 0.0;             // cumulative count of mines shut
    double cumprodprev = 0.0;           // cumprod of the previous call
    double reserves = 0.0;              // booked reserves
    double thisyear = 0.0;              // production of this call's year
    double newmineurr = 0.0;            // URR of a new standard mine
    double newminepeak = 0.0;           // peak rate of a new standard mine
    std::int32_t generated = 0;         // new standard mines generated so far
    double developed = 0.0;             // URR committed to mines
    double reservesbooked = 0.0;        // twin of reserves
    bool finalpush = false;             // the final push is under way
    int caprejections = 0;              // units the cap test rejected in this call (not carried over)
    long long workunits = 0;            // units of work done in this call (curve points, mines stepped; not carried over)
};

// What the step takes besides the carried state and does not change from year to year (the
// integrated run replaces growthcoef, growthcoef2, capfactor, caplimit and growthcoefold when a
// change record applies).
struct depositsettings {
    double growthcoef = 0.0;
    double rampyears = 0.0;
    double totalurr = 0.0;
    std::int32_t yearoffset = 0;   // the run's year offset, truncated toward zero
    std::int32_t startbase = 0;    // the deposit's start base, truncated toward zero
    double capfactor = 0.0;        // not above 0: the cap test is off
    double caplimit = 0.0;
    std::vector<disr> disruptions;
    std::vector<double> minplateau;
    double maxdisruptionend = 0.0;  // not read
    double growthcoef2 = 0.0;       // not read
    double upgradeyears = 0.0;
    double growthcoefold = 0.0;     // growthcoef before the change record of this year
    double peakearly = 0.0;
    double peaklate = 0.0;
    double peakmidyear = 0.0;
    double peaksteep = 0.0;
    double lifeearly = 0.0;
    double lifelate = 0.0;
    double growthlevel = 0.0;       // level term of the reserve-growth law, fixed at set-up
};

// What changes from call to call.
struct depositpass {
    double yearindex = 1.0;      // yearnext - runstart: 1 in the deposit's first year
    double upgradefactor = 0.0;  // the run's upgrade rate
    double excess = 0.0;         // typefactor * selectedexcess
    bool rescale = false;        // a change record was applied in this pass
    double reservegrowth = 0.0;  // reservegrowthfactor * selectedshortage * typefactor
    bool spareflag = false;      // not read
};

// One year of one deposit. Messages go to out.
painful painfulmodelproc(painful state, const depositsettings& settings, const depositpass& pass, std::ostream& out);

// New-mine sizing at year y: the peak follows a tanh curve from peakearly to peaklate around
// peakmidyear; the life is interpolated on the log of the peak between lifelate and lifeearly;
// the URR is that of the trapezoid (or, for short lives, of the ramps alone).
double newminepeak(double peakearly, double peaklate, double peakmidyear, double peaksteep, double y);
double newminelife(double newminepeak, double peakearly, double peaklate, double lifeearly, double lifelate);
double newmineurr(double newminelife, double newminepeak, double rampyears);

}  // namespace supplysim
