#include "driver/validation.h"

namespace supplysim {

void checkfieldinputs(const inputtables& /*tables*/, std::vector<inputproblem>& /*problems*/) {}

}  // namespace supplysim
