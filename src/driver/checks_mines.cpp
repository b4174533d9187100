#include "driver/validation.h"

namespace supplysim {

void checkmineinputs(const inputtables& /*tables*/, std::vector<inputproblem>& /*problems*/) {}

}  // namespace supplysim
