#include "models/fields.h"

namespace supplysim {

wellpainfulfields fieldsmodel(wellpainfulfields state, const fieldsmodelsettings& /*settings*/, int /*yearnext*/,
                              bool /*rescale*/, double /*wellgrowth*/, double /*fieldgrowth*/,
                              std::ostream& /*out*/)
{
    state.setalive = false;
    return state;
}

}  // namespace supplysim
