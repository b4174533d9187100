// The yearly step of one well-based resource set, a population of fields (`fieldsmodel`): it
// creates the fields the set has grown into, sizes them from the field-size curve, steps every
// active field with the field step (models/fieldstep.h), and sets how many fields the set should
// have in its next call and whether it is still alive.
//
// The carried state goes in by value as a `wellpainfulfields` and comes back as the new one; the
// caller stores it and passes it back the next year. Year frames: the call's calendar year is
// yearnext - 1; capprofile index i is the calendar year startbase + i; prodhistory index i is the
// set's i-th call.
#pragma once

#include <iosfwd>
#include <vector>

#include "models/disruptions.h"
#include "models/fieldstep.h"
#include "models/wellcurve.h"

namespace supplysim {

// The carried state of one well-based resource set, as one yearly step returns it and the next one
// takes it. A per-field list holds one element per field created so far, element k for field
// number k + 1 (fields are numbered from 1 in creation order); the elements of the members of the
// same name as a `wellpainful` member are that field's value of it (listed once in
// models/fieldstate.h), set by the field step. Set by the set step unless said otherwise.
struct wellpainfulfields {
    std::vector<double> peakaccepted;             // per field: peak of the set's totals at its last accepted cap test
    std::vector<double> peaktrial;                // per field: running peak of its cap test's trial totals
    std::vector<double> prodhistory;              // the set's production, one value a call; index 0 is its first call
    std::vector<std::vector<cwells>> prevonline;  // per field: its online as it stood when its last depletion began
    std::vector<std::vector<cwells>> online;      // per field: its producing wells
    std::vector<std::vector<cwells>> waiting;     // per field: its wells not producing, reopened from the back
    std::vector<double> wellstarget;              // per field: wells it should have in the next call (whole)
    std::vector<double> wellsprev;                // per field: wells of the year just modelled (whole)
    std::vector<double> capprofile;               // the set's booked production a year from startbase (fields' steps)
    std::vector<double> cumprod;                  // per field: its production up to the year before the call
    std::vector<bool> indisruption;               // per field: a disruption is in force (first set at its birth)
    std::vector<bool> indisruptionprev;           // per field: indisruption at the start of its last bookkeeping
    std::vector<double> disruptionindex;          // per field: 1-based position of the disruption in force (0: none)
    std::vector<bool> disruptionflag;             // per field: cleared when a disruption starts for it
    std::vector<double> targetatdisruption;       // per field: wellstarget when the disruption in force started
    std::vector<double> shutnet;                  // per field: net count of wells shut
    std::vector<double> shutnetprev;              // per field: shutnet before its latest shutting
    bool setalive = false;                        // the set is still to be stepped
    std::vector<bool> active;                     // per field: the field is still stepped
    std::vector<double> shuttotal;                // per field: cumulative count of wells shut
    std::vector<double> cumprodprev;              // per field: cumprod after its last bookkeeping
    std::vector<double> wellscontinuous;          // per field: unrounded well count of the well-count rule
    double thisyear = 0.0;                        // the set's production in the year of this call
    std::vector<int> generated;                   // per field: wells generated so far
    std::vector<int> generatedprev;               // per field: generated before its latest generation
    double fieldsprev = 0.0;                      // the fieldstarget with which this call created its fields
    double fieldstarget = 0.0;                    // fields the set should have after the next call's creation
    double setcumprod = 0.0;                      // the set's production so far (sum of thisyear); decides nothing
    std::vector<int> fieldstart;                  // per field: calendar year of the call that created it
    std::vector<double> fieldurr;                 // per field: its URR, its share of the field-size curve
    std::vector<std::vector<double>> profile;     // per field: booked production a year from fieldstart + yearoffset
    std::vector<double> lastyear;                 // per field: last calendar year its profile was extended to
    std::vector<double> generatedurr;             // per field: URR given to its generated wells so far
    double fieldscontinuous = 0.0;                // unrounded field count; first the first year's share of totalurr
    std::vector<double> maximwells;               // per field: its largest number of wells, fixed at its birth
    std::vector<double> wellratefactor;           // per field: (maximwells - 1) / drilledfrac; a change recomputes it
    std::vector<double> wellratefactorold;        // per field: wellratefactor before its latest recomputation
    std::vector<bool> finalpush;                  // per field: it is in its final push
    std::vector<int> capwitness;                  // per field: where its cap test looks first for a year over the cap
    bool allfields = false;                       // all fields called in at once; the field-count rule no longer runs
    int caprejections = 0;                        // candidates the fields' cap tests rejected (not carried over)
    long long workunits = 0;                      // units of work of the call and its fields' steps (not carried)
};

// What the step takes besides the carried state and does not change from year to year (the caller
// replaces `drilledfrac`, `capfactor` and `caplimit` in the year of a change record and passes
// `rescale` true in that call).
struct fieldsmodelsettings {
    int startbase = 0;              // (int)startyear + (int)yearoffset: calendar year of capprofile index 0
    int yearoffset = 0;             // the run's year offset, truncated
    double declinefrac = 0.0;       // a well's decline volume, as a share of its URR
    double peakfrac = 0.0;          // a well's plateau rate, as a share of its URR a year
    double finalfrac = 0.0;         // the run's rate at the end of a well's decline, as a share of its peak
    double rampyears = 0.0;         // years of a well's linear ramp up to its peak
    double capfactor = 0.0;         // weight of the peak in the cap test; not above 0: the cap test is off
    double caplimit = 0.0;          // what capfactor times the peak of the set's totals may reach
    disruptionschedule disruptions;  // the set's disruptions, built once; the fields' settings share it
    double numberwells2 = 0.0;      // not read
    double numberwells = 0.0;       // wells of the whole set, shared out to its fields by URR
    double totalurr = 0.0;          // the set's URR
    double wellcurveexp = 0.0;      // exponent of the generated wells' URR curve
    double spare = 0.0;             // handed on, not read
    double numberfields = 0.0;      // fields of the whole set
    double fieldsizeshape = 0.0;    // shape of the field-size curve
    double drilledfrac = 0.0;       // share of a field's URR produced by the time it has maximwells wells
    double maxwellurr = 0.0;        // the largest URR of a generated well
};

// What changes from call to call.
struct fieldsetpass {
    int yearnext = 0;          // the pass's current year + 1, truncated: the call's year is yearnext - 1
    bool rescale = false;      // the set's change record was applied in this pass
    double wellgrowth = 0.0;   // shortage-driven yearly growth rate of a field's well count
    double fieldgrowth = 0.0;  // addition to the yearly growth factor of fieldscontinuous
};

// The field-size curve: the URR of the first x fields of a set.
double fieldsizecurve(const fieldsmodelsettings& settings, double x);
// The URR of field number i of a set: its share of the field-size curve, C(i) - C(i - 1).
double fieldurrof(const fieldsmodelsettings& settings, int i);

// The field-count rule, after a call's bookkeeping: from the call's `production`, how many fields
// the set should have in the next call (`fieldstarget`, with `fieldscontinuous`).
void countfields(wellpainfulfields& state, const fieldsmodelsettings& settings, double production,
                 double fieldgrowth);

// One year of one resource set. Messages go to out.
wellpainfulfields fieldsmodel(wellpainfulfields state, const fieldsmodelsettings& settings, const fieldsetpass& pass,
                              std::ostream& out);

}  // namespace supplysim
