// The yearly step of one field of wells (`wellmodelproc`) and of one well-based resource set, a
// population of fields (`fieldsmodel`). Both take their carried state by value and return the new
// state; the caller stores it and passes it back the next year.
#pragma once

#include <iosfwd>
#include <vector>

#include "models/wells.h"
#include "models/disruptions.h"

namespace supplysim {

// The carried state of one field.
struct wellpainful {
    double peakaccepted = 0.0;
    double peaktrial = 0.0;
    std::vector<double> profile;  // booked production by profile index (0 = the field's first year)
    double lastyear = 0.0;
    std::vector<cwells> prevonline;
    std::vector<cwells> online;
    std::vector<cwells> waiting;
    std::vector<double> capprofile;  // the whole set's booked production by year since startbase
    double wellstarget = 0.0;
    double wellsprev = 0.0;
    double cumprod = 0.0;
    bool indisruption = false;
    bool indisruptionprev = false;
    double disruptionindex = 0.0;
    bool disruptionflag = false;
    double targetatdisruption = 0.0;
    double shutnet = 0.0;
    double shutnetprev = 0.0;
    bool active = false;
    double shuttotal = 0.0;
    double cumprodprev = 0.0;
    double wellscontinuous = 0.0;
    double thisyear = 0.0;
    int generated = 0;
    int generatedprev = 0;
    double generatedurr = 0.0;
    bool finalpush = false;
    int capwitness = 0;  // years from a candidate's start to where the last traced rejection passed the cap (looked at first)
    int caprejections = 0;  // candidates the cap test rejected in this call (not carried over)
    long long workunits = 0;  // units of work done in this call (curve points, units stepped; not carried over)
};

// What one field step reads and never changes: the set's well-curve, cap and disruption settings,
// and the field's own sizing, which belongs to the set's state.
struct wellmodelsettings {
    int fieldstart = 0;
    int yearoffset = 0;
    double declinefrac = 0.0;
    double peakfrac = 0.0;
    double finalfrac = 0.0;
    double rampyears = 0.0;
    double capfactor = 0.0;
    double caplimit = 0.0;
    std::vector<disr> disruptions;
    double maximwells = 0.0;
    double wellratefactorold = 0.0;
    double wellratefactor = 0.0;
    double wellcurvescale = 0.0;
    double fieldurr = 0.0;
    double wellcurveexp = 0.0;
    double spare = 0.0;
    double startbase = 0.0;
    double maxwellurr = 0.0;
};

// One year of one field. `state.capprofile` is the set's list as the fields before this one left
// it; `state.lastyear` is read truncated. `prodsofar` and `settings.spare` are not read.
wellpainful wellmodelproc(wellpainful state, const wellmodelsettings& settings, int yearindex, bool rescale,
                          double wellgrowth, double prodsofar, std::ostream& out);

// The state of a field on its first step: one well to reach, nothing booked, not in a disruption
// unless the caller marks it so.
wellpainful newfieldstate(int fieldstart);

// The carried state of one well-based resource set; the per-field lists hold one element per field
// created so far, in creation order.
struct wellpainfulfields {
    std::vector<double> peakaccepted;
    std::vector<double> peaktrial;
    std::vector<double> prodhistory;
    std::vector<std::vector<cwells>> prevonline;
    std::vector<std::vector<cwells>> online;
    std::vector<std::vector<cwells>> waiting;
    std::vector<double> wellstarget;
    std::vector<double> wellsprev;
    std::vector<double> capprofile;
    std::vector<double> cumprod;
    std::vector<bool> indisruption;
    std::vector<bool> indisruptionprev;
    std::vector<double> disruptionindex;
    std::vector<bool> disruptionflag;
    std::vector<double> targetatdisruption;
    std::vector<double> shutnet;
    std::vector<double> shutnetprev;
    bool setalive = false;
    std::vector<bool> active;
    std::vector<double> shuttotal;
    std::vector<double> cumprodprev;
    std::vector<double> wellscontinuous;
    double thisyear = 0.0;
    std::vector<int> generated;
    std::vector<int> generatedprev;
    double fieldsprev = 0.0;
    double fieldstarget = 0.0;
    double setcumprod = 0.0;
    std::vector<int> fieldstart;
    std::vector<double> fieldurr;
    std::vector<std::vector<double>> profile;
    std::vector<double> lastyear;
    std::vector<double> generatedurr;
    double fieldscontinuous = 0.0;
    std::vector<double> maximwells;
    std::vector<double> wellratefactor;
    std::vector<double> wellratefactorold;
    std::vector<bool> finalpush;
    std::vector<int> capwitness;  // per field: where its cap test looks first for a year over the cap
    bool allfields = false;
    int caprejections = 0;  // candidates the cap tests of the fields rejected in this call (not carried over)
    long long workunits = 0;  // units of work the fields' steps and the set's own step did in this call (not carried over)
};

// The fixed values of one resource set for its yearly step. `drilledfrac`, `capfactor` and
// `caplimit` are the ones a change record replaces; the caller updates them in that year and
// passes `rescale` true in that call.
struct fieldsmodelsettings {
    int startbase = 0;  // (int)startyear + (int)yearoffset: calendar year of capprofile index 0
    int yearoffset = 0;  // the run's year offset, truncated
    double declinefrac = 0.0;
    double peakfrac = 0.0;
    double finalfrac = 0.0;
    double rampyears = 0.0;
    double capfactor = 0.0;
    double caplimit = 0.0;
    std::vector<disr> disruptions;
    double numberwells2 = 0.0;  // not read
    double numberwells = 0.0;
    double totalurr = 0.0;
    double wellcurveexp = 0.0;
    double spare = 0.0;  // handed on, not read
    double numberfields = 0.0;
    double fieldsizeshape = 0.0;
    double drilledfrac = 0.0;
    double maxwellurr = 0.0;
};

// The field-size curve: the URR of the first x fields of a set.
double fieldsizecurve(const fieldsmodelsettings& settings, double x);
// The URR of field number i of a set: its share of the field-size curve, C(i) - C(i - 1).
double fieldurrof(const fieldsmodelsettings& settings, int i);

// The field-count rule, after a call's bookkeeping: from the call's `production`, how many fields
// the set should have in the next call (`fieldstarget`, with `fieldscontinuous`).
void countfields(wellpainfulfields& state, const fieldsmodelsettings& settings, double production,
                 double fieldgrowth);

// The state a resource set starts from before its first step: every list empty, `setalive` set,
// `allfields` clear, `fieldsprev` 0, `fieldstarget` 1, `setcumprod` 0.
wellpainfulfields startfieldsstate();

// One year of one resource set. The year of the call is `yearnext` - 1. `rescale` is true only in
// the call of the pass in which the set's change record is applied.
wellpainfulfields fieldsmodel(wellpainfulfields state, const fieldsmodelsettings& settings, int yearnext,
                              bool rescale, double wellgrowth, double fieldgrowth, std::ostream& out);

}  // namespace supplysim
