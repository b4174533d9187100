// What one field set carries through a yearly run, and its step in a pass (the integrated run
// and the wells-only run step field sets alike). Its counterpart is runs/depositslot.h; what the
// two share is in runs/recordslot.h.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "models/fieldset.h"
#include "runs/productionmodels.h"
#include "runs/recordslot.h"
#include "runs/records.h"

namespace supplysim {

struct fieldsetslot {
    fieldsmodelsettings settings;  // its drilledfrac, caplimit and capfactor are the ones a change replaces
    std::string title;                    // the record's series title, copied at set-up
    std::string type;                     // its resource type, which picks the demand kind it supplies
    std::vector<chprefwell> prefchanges;  // its change record; only the first element is applied
    int startbase = 0;      // (int)startyear + (int)yearoffset: the calendar year of capprofile index 0
    double runstart = 0.0;  // startbase + yearoffset (the offset counts twice)
    double typefactor = 1.0;         // the type's factor on the growth arguments (typefactor in recordslot.h)
    bool rescale = false;            // the change record applied in this pass; what the model call receives
    double recordproduction = 0.0;   // production in the pass's currentyear, volume/year; 0 while pending
    wellpainfulfields state;         // the set's carried state, as the last model call returned it
    idlewatch watch;                 // its idle passes and whether and why the run stopped it
    long long passwork = 0;    // units of work of the model call in this pass
    long long grownbytes = 0;  // what the lists that grow with the years are charged, as of the last call
    recordoutput output;       // the rows of the outputs that hold its series
    outputcost outputcharged;  // what those rows were charged as of its last pass
};

// Copies of the record, startbase, runstart, the start state, then the disruption checks.
// `typefactor` is left at 1.0.
fieldsetslot setupfieldset(const reservwelldata& record, int recordnumber, double finalfrac, double yearoffset,
                           std::ostream& out);

// How a field set differs in a pass: a change replaces drilledfrac, caplimit and capfactor and
// sets rescale; the model keeps it going while `setalive`; once ended it goes on supplying its
// production history.
void applychange(fieldsetslot& slot, double currentyear);
inline bool isalive(const fieldsetslot& slot)
{
    return slot.state.setalive;
}
inline const std::vector<double>& bookedproduction(const fieldsetslot& slot)
{
    return slot.state.prodhistory;
}
// Each field's profile and the wells its lists hold beyond its maximwells' fixed part, the set's
// cap profile, and its production history twice over (the history and the series made from it).
long long grownbytes(const fieldsetslot& slot);

// Its series: one value a production history entry, from runstart (a runstart with a fraction
// puts its first value one grid column further, since the grid's columns are whole years).
seriesextent seriesextentof(const fieldsetslot& slot, const outputmeter& output);

// The two growth arguments of a field-set call.
struct fieldgrowtharguments {
    double wellgrowth = 0.0;   // wellgrowthfactor × the selected shortage × typefactor
    double fieldgrowth = 0.0;  // fieldgrowthfactor × the selected banded shortage × typefactor
};

// The model call of a running field set for year yearnext, then `bookrun`. The profile of a field
// that has ended goes: the field is never stepped again, and nothing else reads it.
void runfieldset(fieldsetslot& slot, const passframe& frame, const fieldgrowtharguments& growth,
                 const productionmodels& models, std::ostream& out);

// `steprecord` for a field set: a running set gets its growth arguments from `growth(slot)`
// (where the integrated run makes its shortage selection) and is stepped.
template <typename Growth>
bool stepfieldset(fieldsetslot& slot, const passframe& frame, double& growthrate,
                  const std::vector<changer>& growthchanges, Growth growth, const productionmodels& models,
                  std::ostream& out)
{
    return steprecord(slot, frame, growthrate, growthchanges, [&](fieldsetslot& s) {
        runfieldset(s, frame, growth(s), models, out);
    });
}

// The series of a field set whose years are runstart + j, fraction kept.
std::vector<mypair> fieldsetseries(const fieldsetslot& slot);

}  // namespace supplysim
