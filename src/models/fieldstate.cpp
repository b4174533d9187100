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
    field.capwitness = 0;
    return field;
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
