#include "driver/validation.h"

namespace supplysim {

void checkruninputs(const inputtables& /*tables*/, std::vector<inputproblem>& /*problems*/) {}

}  // namespace supplysim
