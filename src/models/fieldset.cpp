#include <cmath>
#include <cstddef>
#include <ostream>
#include <utility>

#include "models/fieldset.h"
#include "models/fieldstate.h"
#include "models/librarymath.h"
#include "models/wholenumbers.h"
#include "models/workunits.h"

namespace supplysim {

double fieldsizecurve(const fieldsmodelsettings& settings, double x)
{
    return settings.totalurr *
           (1 - std::exp(-settings.fieldsizeshape * librarypow(x / settings.numberfields, 2.0))) /
           (1 - std::exp(-settings.fieldsizeshape));
}

double fieldurrof(const fieldsmodelsettings& settings, int i)
{
    return fieldsizecurve(settings, i) - fieldsizecurve(settings, i - 1.0);
}

namespace {

// The set's first value of fieldscontinuous: the first year's production as a share of totalurr,
// at most 1.
double firstfieldscontinuous(double production, double totalurr)
{
    return production / totalurr > 1.0 ? 1.0 : production / totalurr;
}

}  // namespace

void countfields(wellpainfulfields& state, const fieldsmodelsettings& settings, double production,
                 double fieldgrowth)
{
    if (state.allfields) {
        return;
    }
    if (!(state.fieldscontinuous > 0.0)) {
        // Nothing produced so far (the first year produced nothing): the count waits, then grows
        // from the first year that produces as it would from a productive first year.
        if (!(production > 0.0)) {
            return;
        }
        state.fieldscontinuous = firstfieldscontinuous(production, settings.totalurr);
    }
    const double r = std::sqrt(
        (production / settings.totalurr) / librarypow(state.fieldscontinuous / settings.numberfields, 2.0) + 1);
    if (!std::isfinite(r)) {
        // A negative residue of shutting too large for the count: no growth this year.
        return;
    }
    // While the newest field is in a disruption the count grows by r alone and may also fall;
    // otherwise it grows by r + fieldgrowth, and a count below the target changes nothing.
    const bool newestdisrupted = !state.indisruption.empty() && state.indisruption.back();
    const double growth = newestdisrupted ? r : r + fieldgrowth;
    double n = std::ceil(growth * state.fieldscontinuous);
    if (n > settings.numberfields) {
        n = settings.numberfields;
    }
    if (newestdisrupted || n >= state.fieldstarget) {
        state.fieldstarget = n;
        state.fieldscontinuous = growth * state.fieldscontinuous;
    }
}

namespace {

// One call of the set step: the state being changed (it becomes the result), the fixed settings
// and what changes from call to call.
struct fieldsetstep {
    wellpainfulfields state;
    const fieldsmodelsettings& settings;
    const fieldsetpass& pass;
    std::ostream& out;

    void run();
    void rescalefields();
    void createfield(int i);
    double maximwellsof(double fieldurr);
    bool stepfields();
    void setbookkeeping(bool anyactive);
};

void fieldsetstep::run()
{
    state.workunits = workof(workkind::fieldvisit, 1);
    if (pass.rescale) {
        rescalefields();
        state.workunits += workof(workkind::fieldvisit, static_cast<long long>(state.wellratefactor.size()));
    }
    // The fields the set has grown into, born in the year of the call.
    for (long long i = static_cast<long long>(truncatedint(state.fieldsprev)) + 1; i <= state.fieldstarget; ++i) {
        state.workunits += workof(workkind::fieldvisit, 1);
        createfield(static_cast<int>(i));
    }
    const bool anyactive = stepfields();
    setbookkeeping(anyactive);
}

// A change record applied to the set: every field so far takes its wellratefactor from the new
// drilledfrac and keeps the one before.
void fieldsetstep::rescalefields()
{
    for (std::size_t k = 0; k < state.wellratefactor.size(); ++k) {
        state.wellratefactorold.at(k) = state.wellratefactor.at(k);
        state.wellratefactor.at(k) = (state.maximwells.at(k) - 1) / settings.drilledfrac;
    }
}

// The largest number of wells of a field of URR `fieldurr`: its share of the set's wells, or, with
// a message, as many as maxwellurr needs when that share is not above them.
double fieldsetstep::maximwellsof(double fieldurr)
{
    const double m = std::ceil(fieldurr / settings.totalurr * settings.numberwells);
    if (m > fieldurr / settings.maxwellurr) {
        return m;
    }
    const double maximwells = std::ceil(fieldurr / settings.maxwellurr);
    out << "I have had to change the number of wells by, " << m << " " << maximwells
        << " Maximwells too low or numberwells too low\n";
    return maximwells;
}

// Appends field number i, born in the year of the call, to every per-field list.
void fieldsetstep::createfield(int i)
{
    const int year = pass.yearnext - 1;
    const double fieldurr = fieldurrof(settings, i);
    wellpainful field = newfieldstate(year);
    const double maximwells = maximwellsof(fieldurr);
    const double wellratefactor = (maximwells - 1) / settings.drilledfrac;

    // Born in a disruption: the last disruption of the list that covers the year of birth, its end
    // year left out, where a running field stays in one through its end year (turndisruptions); the
    // year is the calendar year, where a running field's disruption year has the offset taken off.
    const std::size_t covering = settings.disruptions.lastcovering(static_cast<double>(year));
    field.indisruption = covering != 0;
    field.disruptionindex = static_cast<double>(covering);
    field.disruptionflag = covering == 0;
    const std::size_t k = state.active.size();
    growfieldlists(state, k + 1);
    putfield(state, k, std::move(field));
    state.fieldstart.push_back(year);
    state.fieldurr.push_back(fieldurr);
    state.maximwells.push_back(maximwells);
    state.wellratefactor.push_back(wellratefactor);
    state.wellratefactorold.push_back(wellratefactor);
}

// The field step's settings that every field of the set shares (the disruptions are the set's,
// shared, not copied); the field's own are set by `forfield`.
wellmodelsettings sharedfieldsettings(const fieldsmodelsettings& settings)
{
    wellmodelsettings fieldsettings;
    fieldsettings.yearoffset = settings.yearoffset;
    fieldsettings.declinefrac = settings.declinefrac;
    fieldsettings.peakfrac = settings.peakfrac;
    fieldsettings.finalfrac = settings.finalfrac;
    fieldsettings.rampyears = settings.rampyears;
    fieldsettings.capfactor = settings.capfactor;
    fieldsettings.caplimit = settings.caplimit;
    fieldsettings.disruptions = settings.disruptions;
    fieldsettings.wellcurveexp = settings.wellcurveexp;
    fieldsettings.spare = settings.spare;
    fieldsettings.startbase = settings.startbase;
    fieldsettings.maxwellurr = settings.maxwellurr;
    return fieldsettings;
}

// The settings of field k, from the set's state.
void forfield(wellmodelsettings& fieldsettings, const wellpainfulfields& state, std::size_t k)
{
    fieldsettings.fieldstart = state.fieldstart.at(k);
    fieldsettings.maximwells = state.maximwells.at(k);
    fieldsettings.wellratefactorold = state.wellratefactorold.at(k);
    fieldsettings.wellratefactor = state.wellratefactor.at(k);
    fieldsettings.wellcurvescale = state.maximwells.at(k);
    fieldsettings.fieldurr = state.fieldurr.at(k);
}

// Steps every active field among the first fieldstarget, in creation order, handing capprofile
// from each field's step to the next; thisyear becomes the set's production of the year. False
// when no field was active.
bool fieldsetstep::stepfields()
{
    wellmodelsettings fieldsettings = sharedfieldsettings(settings);
    fieldpass fieldcall;
    fieldcall.rescale = pass.rescale;
    fieldcall.wellgrowth = pass.wellgrowth;
    state.thisyear = 0.0;
    state.caprejections = 0;
    bool anyactive = false;
    for (std::size_t k = 0; k < state.active.size() && static_cast<double>(k + 1) <= state.fieldstarget; ++k) {
        state.workunits += workof(workkind::fieldvisit, 1);
        if (!state.active.at(k)) {
            continue;
        }
        anyactive = true;
        forfield(fieldsettings, state, k);
        fieldcall.yearindex = pass.yearnext - fieldsettings.fieldstart - settings.yearoffset;
        fieldcall.prodsofar = state.thisyear;
        // The field's state is built in place as the step's argument, and the stepped state goes
        // straight back into the lists: each element moves once each way.
        wellpainful field = wellmodelproc(takefield(state, k), fieldsettings, fieldcall, out);
        state.capprofile = std::move(field.capprofile);
        state.thisyear += field.thisyear;
        state.caprejections += field.caprejections;
        state.workunits += field.workunits;
        putfield(state, k, std::move(field));
    }
    return anyactive;
}

// The set's bookkeeping after its fields have stepped: its production history and cumulative
// production, the field count of the next call, and, once no field is active, the end of the set,
// or with fields still to create, all of them in the next call.
void fieldsetstep::setbookkeeping(bool anyactive)
{
    const double production = state.thisyear;
    state.prodhistory.push_back(production);
    state.setcumprod += production;
    if (state.fieldsprev == 0) {
        state.fieldscontinuous = firstfieldscontinuous(production, settings.totalurr);
    }
    state.fieldsprev = state.fieldstarget;
    countfields(state, settings, production, pass.fieldgrowth);
    state.setalive = true;
    if (!anyactive) {
        if (state.fieldstarget == settings.numberfields) {
            state.setalive = false;
        } else {
            state.fieldstarget = settings.numberfields;
            state.allfields = true;
        }
    }
}

}  // namespace

wellpainfulfields fieldsmodel(wellpainfulfields state, const fieldsmodelsettings& settings, const fieldsetpass& pass,
                              std::ostream& out)
{
    fieldsetstep step{std::move(state), settings, pass, out};
    step.run();
    return std::move(step.state);
}

}  // namespace supplysim
