#include "models/fields.h"

namespace supplysim {

wellpainful newfieldstate(int fieldstart)
{
    wellpainful field;
    field.peakaccepted = 0.0;
    field.peaktrial = 0.0;
    field.profile = {0.0};
    field.lastyear = fieldstart;
    field.wellstarget = 1.0;
    field.wellsprev = 0.0;
    field.cumprod = 0.0;
    field.indisruption = false;
    field.indisruptionprev = false;
    field.disruptionindex = 0.0;
    field.disruptionflag = true;
    field.targetatdisruption = 1.0;
    field.shutnet = 0.0;
    field.shutnetprev = 0.0;
    field.active = true;
    field.shuttotal = 0.0;
    field.cumprodprev = 0.0;
    field.wellscontinuous = 1.0;
    field.thisyear = 0.0;
    field.generated = 0;
    field.generatedprev = 0;
    field.generatedurr = 0.0;
    field.finalpush = false;
    return field;
}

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

wellpainfulfields startfieldsstate()
{
    wellpainfulfields state;
    state.setalive = true;
    state.thisyear = 0.0;
    state.fieldsprev = 0.0;
    state.fieldstarget = 1.0;
    state.setcumprod = 0.0;
    state.fieldscontinuous = 0.0;  // assigned by the first step before it is read
    state.allfields = false;
    return state;
}

}  // namespace supplysim
