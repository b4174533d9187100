#include "runs/setup.h"

#include "models/wholenumbers.h"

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
    settings.disruptions = record.disruptions;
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

depositstart startdeposit(const reservdata& record, double yearoffset)
{
    depositstart start;
    const double startbase = record.startyear + yearoffset;
    const double runstart = startbase + yearoffset;

    depositsettings& settings = start.settings;
    settings.growthcoef = record.growthcoef;
    settings.rampyears = record.rampyears;
    settings.totalurr = record.totalurr;
    settings.yearoffset = truncatedint(yearoffset);
    settings.startbase = truncatedint(startbase);
    settings.capfactor = record.capfactor;
    settings.caplimit = record.caplimit;
    settings.disruptions = record.disruptions;
    settings.minplateau = record.minplateau;
    settings.maxdisruptionend = 0.0;
    for (const disr& d : record.disruptions) {
        if (d.endyear > settings.maxdisruptionend) {
            settings.maxdisruptionend = d.endyear;
        }
    }
    settings.growthcoef2 = record.growthcoef;
    settings.upgradeyears = record.upgradeyears;
    settings.growthcoefold = record.growthcoef;
    settings.peakearly = record.peakearly;
    settings.peaklate = record.peaklate;
    settings.peakmidyear = record.peakmidyear;
    settings.peaksteep = record.peaksteep;
    settings.lifeearly = record.lifeearly;
    settings.lifelate = record.lifelate;

    painful& state = start.state;
    state.peakaccepted = 0.0;
    state.peaktrial = 0.0;
    state.profile = {0.0};
    state.lastyear = static_cast<double>(truncatedint(std::ceil(runstart)));
    state.minestarget = 1.0;
    state.indisruption = false;
    state.disruptionflag = true;
    state.active = true;
    state.generated = 0;
    state.finalpush = false;
    state.newminepeak =
        newminepeak(record.peakearly, record.peaklate, record.peakmidyear, record.peaksteep, startbase);
    const double life =
        newminelife(state.newminepeak, record.peakearly, record.peaklate, record.lifeearly, record.lifelate);
    state.newmineurr = newmineurr(life, state.newminepeak, record.rampyears);
    if (state.newmineurr > record.totalurr) {
        state.newmineurr = record.totalurr;
    }
    state.reserves = state.newmineurr;
    state.developed = state.newmineurr;
    state.reservesbooked = state.newmineurr;
    settings.growthlevel = (std::exp(-record.growthcoef) * state.reservesbooked - record.totalurr) /
                           (std::exp(-record.growthcoef) - 1);
    return start;
}

}  // namespace supplysim
