/*
 * Warns and zeroes remaining in place only when it is below 0; other values pass with nothing
 * written.
 */
#include "models/negativeremaining.h"

#include <ostream>

namespace supplysim {

void clearnegativeremaining(double& remaining, const char* tail, std::ostream& out)
{
    if (remaining < 0) {
        out << "warning remaining reserves are negative, panic if the following is smaller than -1" << tail << remaining
            << '\n';
        remaining = 0;
    }
}

}  // namespace supplysim
