// The production models a run steps: the real ones unless a test puts scripted ones in their
// place.
#pragma once

#include <functional>
#include <iosfwd>

#include "models/deposit.h"
#include "models/fieldset.h"

namespace supplysim {

struct productionmodels {
    std::function<wellpainfulfields(wellpainfulfields, const fieldsmodelsettings&, const fieldsetpass&, std::ostream&)>
        fields = fieldsmodel;
    std::function<painful(painful, const depositsettings&, const depositpass&, std::ostream&)> deposits =
        painfulmodelproc;
};

}  // namespace supplysim
