/*
 * Translates input records into the settings and starting state the yearly steps use. Field-set
 * settings are a field-by-field copy plus a disruption schedule. A deposit's start first computes
 * its start years, then builds the fixed settings and sizes the first mine into its first state.
 * Only after that does it derive growthlevel, which needs the booked reserves of that state.
 */
#include "runs/setup.h"

#include "models/newmine.h"
#include "models/wholenumbers.h"
#include "runs/yearframe.h"

#include <cmath>

namespace supplysim {

fieldsmodelsettings fieldsmodelsettingsfor(const reservwelldata& record, double finalfrac, int startbase,
                                           int yearoffset)
{
    fieldsmodelsettings settings;
    settings.startbase = startbase;
    settings.yearoffset = yearoffset;
    settings.declinefrac = record.declinefrac;
    settings.peakfrac = record.peakfrac;
    settings.finalfrac = finalfrac;
    settings.rampyears = record.rampyears;
    settings.capfactor = record.capfactor;
    settings.caplimit = record.caplimit;
    settings.disruptions = disruptionschedule(record.disruptions);
    // Both well counts begin at the record's count.
    settings.numberwells2 = record.numberwells;
    settings.numberwells = record.numberwells;
    settings.totalurr = record.totalurr;
    settings.wellcurveexp = record.wellcurveexp;
    settings.spare = record.spare;
    settings.numberfields = record.numberfields;
    settings.fieldsizeshape = record.fieldsizeshape;
    settings.drilledfrac = record.drilledfrac;
    settings.maxwellurr = record.maxwellurr;
    return settings;
}

namespace {

// The fixed settings of a deposit, all but growthlevel, which follows from its first state.
depositsettings depositsettingsfor(const reservdata& record, double yearoffset, double startbase)
{
    depositsettings settings;
    settings.growthcoef = record.growthcoef;
    settings.rampyears = record.rampyears;
    settings.totalurr = record.totalurr;
    // The settings keep whole years while the mine is sized from the untruncated startbase, so a
    // startbase of 2010.6 is stored here as 2010.
    settings.yearoffset = truncatedint(yearoffset);
    settings.startbase = truncatedint(startbase);
    settings.capfactor = record.capfactor;
    settings.caplimit = record.caplimit;
    settings.disruptions = disruptionschedule(record.disruptions);
    settings.minplateau = record.minplateau;
    // Starting from 0, the largest endyear wins; with no disruptions, or only end years at or
    // below 0, it stays 0.
    settings.maxdisruptionend = 0.0;
    for (const disr& d : record.disruptions) {
        if (d.endyear > settings.maxdisruptionend) {
            settings.maxdisruptionend = d.endyear;
        }
    }
    // growthcoef2 and growthcoefold both begin equal to growthcoef.
    settings.growthcoef2 = record.growthcoef;
    settings.upgradeyears = record.upgradeyears;
    settings.growthcoefold = record.growthcoef;
    settings.peakearly = record.peakearly;
    settings.peaklate = record.peaklate;
    settings.peakmidyear = record.peakmidyear;
    settings.peaksteep = record.peaksteep;
    settings.lifeearly = record.lifeearly;
    settings.lifelate = record.lifelate;
    return settings;
}

// The state of the deposit's first call: the first mine sized at startbase.
painful firstdepositstate(const reservdata& record, double startbase, double runstart)
{
    painful state;
    state.peakaccepted = 0.0;
    state.peaktrial = 0.0;
    state.profile = {0.0};
    // lastyear is the ceiling of runstart as a whole number: a runstart of 2010.4 gives 2011,
    // while a whole 2010 stays 2010.
    state.lastyear = static_cast<double>(truncatedint(std::ceil(runstart)));
    state.minestarget = 1.0;
    state.indisruption = false;
    state.disruptionflag = true;
    state.active = true;
    state.generated = 0;
    state.finalpush = false;
    const newminesize size = sizenewmine(record, startbase);
    state.newminepeak = size.peak;
    state.newmineurr = size.urr;
    // A first mine larger than the deposit is cut to totalurr, so reserves, developed and booked
    // never start above the whole deposit.
    if (state.newmineurr > record.totalurr) {
        state.newmineurr = record.totalurr;
    }
    state.reserves = state.newmineurr;
    state.developed = state.newmineurr;
    state.reservesbooked = state.newmineurr;
    return state;
}

}  // namespace

depositstart startdeposit(const reservdata& record, double yearoffset)
{
    depositstart start;
    // Its start base keeps its fraction: its first mine is sized at that year.
    const startyears years = startyearsof(record.startyear, yearoffset, startbaserule::untruncated);
    start.settings = depositsettingsfor(record, yearoffset, years.startbase);
    start.state = firstdepositstate(record, years.startbase, years.runstart);
    // With e = exp(-growthcoef), growthlevel is the L for which L + (reservesbooked - L)·e equals
    // totalurr; e.g. growthcoef = ln 2 (e = 0.5), booked 100 and totalurr 500 give (50 -
    // 500)/(-0.5) = 900, and 900 - 800·0.5 = 500.
    start.settings.growthlevel = (std::exp(-record.growthcoef) * start.state.reservesbooked - record.totalurr) /
                                 (std::exp(-record.growthcoef) - 1);
    return start;
}

}  // namespace supplysim
