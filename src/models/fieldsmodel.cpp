#include <cmath>
#include <cstddef>
#include <ostream>
#include <utility>

#include "models/fields.h"
#include "models/librarymath.h"
#include "models/wholenumbers.h"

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

// Field k's elements, moved out of the set's lists into a field state, with the set's capprofile,
// which the field's step carries on.
wellpainful takefield(wellpainfulfields& state, std::size_t k)
{
    wellpainful field;
    field.peakaccepted = state.peakaccepted.at(k);
    field.peaktrial = state.peaktrial.at(k);
    field.profile = std::move(state.profile.at(k));
    field.lastyear = state.lastyear.at(k);
    field.prevonline = std::move(state.prevonline.at(k));
    field.online = std::move(state.online.at(k));
    field.waiting = std::move(state.waiting.at(k));
    field.wellstarget = state.wellstarget.at(k);
    field.wellsprev = state.wellsprev.at(k);
    field.cumprod = state.cumprod.at(k);
    field.indisruption = state.indisruption.at(k);
    field.indisruptionprev = state.indisruptionprev.at(k);
    field.disruptionindex = state.disruptionindex.at(k);
    field.disruptionflag = state.disruptionflag.at(k);
    field.targetatdisruption = state.targetatdisruption.at(k);
    field.shutnet = state.shutnet.at(k);
    field.shutnetprev = state.shutnetprev.at(k);
    field.active = state.active.at(k);
    field.shuttotal = state.shuttotal.at(k);
    field.cumprodprev = state.cumprodprev.at(k);
    field.wellscontinuous = state.wellscontinuous.at(k);
    field.generated = state.generated.at(k);
    field.generatedprev = state.generatedprev.at(k);
    field.generatedurr = state.generatedurr.at(k);
    field.finalpush = state.finalpush.at(k);
    field.capwitness = state.capwitness.at(k);
    field.capprofile = std::move(state.capprofile);
    return field;
}

// A field state into field k's elements (the set's capprofile is handed on by the caller).
void putfield(wellpainfulfields& state, std::size_t k, wellpainful&& field)
{
    state.peakaccepted.at(k) = field.peakaccepted;
    state.peaktrial.at(k) = field.peaktrial;
    state.profile.at(k) = std::move(field.profile);
    state.lastyear.at(k) = field.lastyear;
    state.prevonline.at(k) = std::move(field.prevonline);
    state.online.at(k) = std::move(field.online);
    state.waiting.at(k) = std::move(field.waiting);
    state.wellstarget.at(k) = field.wellstarget;
    state.wellsprev.at(k) = field.wellsprev;
    state.cumprod.at(k) = field.cumprod;
    state.indisruption.at(k) = field.indisruption;
    state.indisruptionprev.at(k) = field.indisruptionprev;
    state.disruptionindex.at(k) = field.disruptionindex;
    state.disruptionflag.at(k) = field.disruptionflag;
    state.targetatdisruption.at(k) = field.targetatdisruption;
    state.shutnet.at(k) = field.shutnet;
    state.shutnetprev.at(k) = field.shutnetprev;
    state.active.at(k) = field.active;
    state.shuttotal.at(k) = field.shuttotal;
    state.cumprodprev.at(k) = field.cumprodprev;
    state.wellscontinuous.at(k) = field.wellscontinuous;
    state.generated.at(k) = field.generated;
    state.generatedprev.at(k) = field.generatedprev;
    state.generatedurr.at(k) = field.generatedurr;
    state.finalpush.at(k) = field.finalpush;
    state.capwitness.at(k) = field.capwitness;
}

// Gives every per-field list that a field step returns `count` elements.
void growfieldlists(wellpainfulfields& state, std::size_t count)
{
    state.peakaccepted.resize(count);
    state.peaktrial.resize(count);
    state.profile.resize(count);
    state.lastyear.resize(count);
    state.prevonline.resize(count);
    state.online.resize(count);
    state.waiting.resize(count);
    state.wellstarget.resize(count);
    state.wellsprev.resize(count);
    state.cumprod.resize(count);
    state.indisruption.resize(count);
    state.indisruptionprev.resize(count);
    state.disruptionindex.resize(count);
    state.disruptionflag.resize(count);
    state.targetatdisruption.resize(count);
    state.shutnet.resize(count);
    state.shutnetprev.resize(count);
    state.active.resize(count);
    state.shuttotal.resize(count);
    state.cumprodprev.resize(count);
    state.wellscontinuous.resize(count);
    state.generated.resize(count);
    state.generatedprev.resize(count);
    state.generatedurr.resize(count);
    state.finalpush.resize(count);
    state.capwitness.resize(count);
}

// Appends field number i, born in `year`, to every per-field list.
void createfield(wellpainfulfields& state, const fieldsmodelsettings& settings, int i, int year, std::ostream& out)
{
    const double fieldurr = fieldurrof(settings, i);
    wellpainful field = newfieldstate(year);

    const double m = std::ceil(fieldurr / settings.totalurr * settings.numberwells);
    double maximwells = m;
    if (!(m > fieldurr / settings.maxwellurr)) {
        maximwells = std::ceil(fieldurr / settings.maxwellurr);
        out << "I have had to change the number of wells by, " << m << " " << maximwells
            << " Maximwells too low or numberwells too low\n";
    }
    const double wellratefactor = (maximwells - 1) / settings.drilledfrac;

    // Born in a disruption: the last disruption of the list that covers the year of birth.
    bool indisruption = false;
    double disruptionindex = 0.0;
    for (std::size_t j = 0; j < settings.disruptions.size(); ++j) {
        const disr& d = settings.disruptions[j];
        if (d.startyear <= year && d.endyear > year) {
            indisruption = true;
            disruptionindex = static_cast<double>(j + 1);
        }
    }

    field.indisruption = indisruption;
    field.disruptionindex = disruptionindex;
    field.disruptionflag = !indisruption;
    const std::size_t k = state.active.size();
    growfieldlists(state, k + 1);
    putfield(state, k, std::move(field));
    state.fieldstart.push_back(year);
    state.fieldurr.push_back(fieldurr);
    state.maximwells.push_back(maximwells);
    state.wellratefactor.push_back(wellratefactor);
    state.wellratefactorold.push_back(wellratefactor);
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
        state.fieldscontinuous = production / settings.totalurr > 1.0 ? 1.0 : production / settings.totalurr;
    }
    const double r = std::sqrt(
        (production / settings.totalurr) / librarypow(state.fieldscontinuous / settings.numberfields, 2.0) + 1);
    if (!std::isfinite(r)) {
        // A negative residue of shutting too large for the count: no growth this year.
        return;
    }
    const bool newestdisrupted = !state.indisruption.empty() && state.indisruption.back();
    if (!newestdisrupted) {
        double n = std::ceil((r + fieldgrowth) * state.fieldscontinuous);
        if (n > settings.numberfields) {
            n = settings.numberfields;
        }
        if (n >= state.fieldstarget) {
            state.fieldstarget = n;
            state.fieldscontinuous = (r + fieldgrowth) * state.fieldscontinuous;
        }
    } else {
        double n = std::ceil(r * state.fieldscontinuous);
        if (n > settings.numberfields) {
            n = settings.numberfields;
        }
        state.fieldstarget = n;
        state.fieldscontinuous = r * state.fieldscontinuous;
    }
}

namespace {

// A change record applied to the set: every field so far takes its wellratefactor from the new
// drilledfrac and keeps the one before.
void rescalefields(wellpainfulfields& state, const fieldsmodelsettings& settings)
{
    for (std::size_t k = 0; k < state.wellratefactor.size(); ++k) {
        state.wellratefactorold.at(k) = state.wellratefactor.at(k);
        state.wellratefactor.at(k) = (state.maximwells.at(k) - 1) / settings.drilledfrac;
    }
}

// The field step's settings that every field of the set shares; the field's own are set by
// `forfield`.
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
bool stepfields(wellpainfulfields& state, const fieldsmodelsettings& settings, int yearnext, bool rescale,
                double wellgrowth, std::ostream& out)
{
    wellmodelsettings fieldsettings = sharedfieldsettings(settings);
    state.thisyear = 0.0;
    state.caprejections = 0;
    bool anyactive = false;
    for (std::size_t k = 0; k < state.active.size() && static_cast<double>(k + 1) <= state.fieldstarget; ++k) {
        ++state.workunits;
        if (!state.active.at(k)) {
            continue;
        }
        anyactive = true;
        forfield(fieldsettings, state, k);
        const int yearindex = yearnext - fieldsettings.fieldstart - settings.yearoffset;
        // The field's state is built in place as the step's argument, and the stepped state goes
        // straight back into the lists: each element moves once each way.
        wellpainful field = wellmodelproc(takefield(state, k), fieldsettings, yearindex, rescale, wellgrowth,
                                          state.thisyear, out);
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
void setbookkeeping(wellpainfulfields& state, const fieldsmodelsettings& settings, double fieldgrowth,
                    bool anyactive)
{
    const double production = state.thisyear;
    state.prodhistory.push_back(production);
    state.setcumprod += production;
    if (state.fieldsprev == 0) {
        state.fieldscontinuous = production / settings.totalurr > 1.0 ? 1.0 : production / settings.totalurr;
    }
    state.fieldsprev = state.fieldstarget;
    countfields(state, settings, production, fieldgrowth);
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

wellpainfulfields fieldsmodel(wellpainfulfields state, const fieldsmodelsettings& settings, int yearnext,
                              bool rescale, double wellgrowth, double fieldgrowth, std::ostream& out)
{
    state.workunits = 1;
    if (rescale) {
        rescalefields(state, settings);
        state.workunits += static_cast<long long>(state.wellratefactor.size());
    }
    // The fields the set has grown into, born in the year of the call.
    for (long long i = static_cast<long long>(truncatedint(state.fieldsprev)) + 1; i <= state.fieldstarget; ++i) {
        ++state.workunits;
        createfield(state, settings, static_cast<int>(i), yearnext - 1, out);
    }
    const bool anyactive = stepfields(state, settings, yearnext, rescale, wellgrowth, out);
    setbookkeeping(state, settings, fieldgrowth, anyactive);
    return state;
}

}  // namespace supplysim
