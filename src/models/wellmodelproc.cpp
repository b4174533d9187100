#include "models/fields.h"

namespace supplysim {

wellpainful wellmodelproc(wellpainful state, const wellmodelsettings& /*settings*/, int /*yearindex*/,
                          bool /*rescale*/, double /*wellgrowth*/, double /*prodsofar*/, std::ostream& /*out*/)
{
    return state;
}

}  // namespace supplysim
