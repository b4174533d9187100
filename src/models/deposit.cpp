#include "models/deposit.h"

#include "models/wholenumbers.h"

#include <cmath>
#include <ostream>

namespace supplysim {


double newminepeak(double peakearly, double peaklate, double peakmidyear, double peaksteep, double y)
{
    return (peakearly + peaklate) / 2 + (peaklate - peakearly) / 2 * std::tanh((y - peakmidyear) * peaksteep);
}

double newminelife(double newminepeak, double peakearly, double peaklate, double lifeearly, double lifelate)
{
    if (peakearly == peaklate) {
        return (lifeearly + lifelate) / 2;
    }
    return std::log10(newminepeak / peaklate) / std::log10(peakearly / peaklate) * (lifeearly - lifelate) + lifelate;
}

double newmineurr(double newminelife, double newminepeak, double rampyears)
{
    if (newminelife > 2 * rampyears) {
        return (newminelife - rampyears) * newminepeak;
    }
    return newminepeak * newminelife / (2 * rampyears);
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
