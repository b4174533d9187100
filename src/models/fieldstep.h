// The yearly step of one field of wells (`wellmodelproc`): depletion of its producing wells,
// reopening and generating wells (each through the cap test when the cap is on), shutting, and
// the year's bookkeeping with next year's well target.
//
// The carried state goes in by value as a `wellpainful` and comes back as the new one; the
// field-set step (models/fieldset.h) keeps it between calls, per field. Year frames: the step's
// calendar year is fieldstart + yearoffset + yearindex - 1; the profile frame, where index i is
// the calendar year fieldstart + yearoffset + i (so profile[yearindex - 1] is the step's year);
// the capprofile frame, where index i is the calendar year startbase + i; and the disruption year,
// the step's year less yearoffset.
#pragma once

#include <iosfwd>
#include <vector>

#include "models/disruptions.h"
#include "models/wellcurve.h"

namespace supplysim {

// The carried state of one field, as one yearly step returns it and the next one takes it. The
// members a set keeps per field are listed once in models/fieldstate.h. Set by the step unless
// said otherwise; volumes in the input files' unit, rates in volume a year.
struct wellpainful {
    double peakaccepted = 0.0;        // peak of the set's booked totals at the last accepted cap test
    double peaktrial = 0.0;           // running peak of the cap test's trial totals (peakaccepted after a rejection)
    std::vector<double> profile;      // the field's booked production a year, profile frame
    double lastyear = 0.0;            // last calendar year profile was extended to for a well's life (whole)
    std::vector<cwells> prevonline;   // online as it stood when the last depletion with wells on line began
    std::vector<cwells> online;       // producing wells; wells put on line are appended
    std::vector<cwells> waiting;      // wells not producing (shut or rejected by the cap test), reopened from the back
    std::vector<double> capprofile;   // the whole set's booked production a year, capprofile frame
    double wellstarget = 0.0;         // wells the field should have in its next step (whole)
    double wellsprev = 0.0;           // wells of the step just computed (whole)
    double cumprod = 0.0;             // production up to the year before the step, carried over by a change's rescale
    bool indisruption = false;        // a disruption is in force (also set by the set step at the field's birth)
    bool indisruptionprev = false;    // indisruption as it was at the start of this step's bookkeeping
    double disruptionindex = 0.0;     // 1-based position in the set's disruptions of the one in force; 0 before any
    bool disruptionflag = false;      // cleared when a disruption starts; otherwise only carried
    double targetatdisruption = 0.0;  // wellstarget when the disruption in force started
    double shutnet = 0.0;             // net count of wells shut (a shortfall taken off)
    double shutnetprev = 0.0;         // shutnet before the latest shutting
    bool active = false;              // the field is still stepped; cleared when it ends
    double shuttotal = 0.0;           // cumulative count of wells shut
    double cumprodprev = 0.0;         // cumprod after the last step's bookkeeping
    double wellscontinuous = 0.0;     // unrounded well count of the normal well-count rule
    double thisyear = 0.0;            // production in the step's year: profile[yearindex - 1], or 0
    int generated = 0;                // wells generated so far, wherever they are now
    int generatedprev = 0;            // generated before the latest generation
    double generatedurr = 0.0;        // URR given to the generated wells so far
    bool finalpush = false;           // final push: the target stays at maximwells, the normal rule no longer runs
    int capwitness = 0;               // years from a candidate's start to the last rejection's year over the cap
    int caprejections = 0;            // candidates the cap test rejected in this call (not carried over)
    long long workunits = 0;          // units of work done in this call (curve points, wells moved; not carried over)
};

// What the step takes besides the carried state and does not change from year to year: the set's
// well-curve, cap and disruption settings and the field's own sizing, which the set step keeps in
// its state per field.
struct wellmodelsettings {
    int fieldstart = 0;              // calendar year the field was created in
    int yearoffset = 0;              // the run's year offset, truncated toward zero
    double declinefrac = 0.0;        // a well's decline volume, as a share of its URR
    double peakfrac = 0.0;           // a well's plateau rate, as a share of its URR a year
    double finalfrac = 0.0;          // the rate at the end of a well's decline, as a share of its peak
    double rampyears = 0.0;          // years of a well's linear ramp up to its peak
    double capfactor = 0.0;          // weight of the peak in the cap test; not above 0: the cap test is off
    double caplimit = 0.0;           // what capfactor times the peak of the set's totals may reach
    disruptionschedule disruptions;  // the set's disruptions (shared), matched against the disruption year
    double maximwells = 0.0;         // the field's largest number of wells, fixed at its birth
    double wellratefactorold = 0.0;  // wellratefactor before the change record of this year
    double wellratefactor = 0.0;     // (maximwells - 1) / drilledfrac: wells added per share of fieldurr produced
    double wellcurvescale = 0.0;     // the well count at which the generated wells' URR reaches fieldurr (maximwells)
    double fieldurr = 0.0;           // the field's URR
    double wellcurveexp = 0.0;       // exponent of the generated wells' URR curve
    double spare = 0.0;              // not read
    double startbase = 0.0;          // calendar year of capprofile index 0
    double maxwellurr = 0.0;         // the largest URR of a generated well
};

// What changes from call to call.
struct fieldpass {
    int yearindex = 1;        // yearnext - fieldstart - yearoffset: 1 in the field's first step
    bool rescale = false;     // a change record was applied to the set in this pass
    double wellgrowth = 0.0;  // shortage-driven yearly growth rate of the well count
    double prodsofar = 0.0;   // this pass's production of the set's fields stepped before this one; not read
};

// One year of one field. `state.capprofile` is the set's list as the fields before this one left
// it; `state.lastyear` is read truncated. Messages go to out.
wellpainful wellmodelproc(wellpainful state, const wellmodelsettings& settings, const fieldpass& pass,
                          std::ostream& out);

}  // namespace supplysim
