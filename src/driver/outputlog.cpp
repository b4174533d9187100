#include "driver/outputlog.h"

namespace supplysim {

void outputlog::checkpoint()
{
    ++checkpoints_;
    if (hooks.checkpoint) {
        hooks.checkpoint(checkpoints_);
    }
    if (!guard_.pending()) {
        return;
    }
    temporaries_.removeall();
    // The pending signal ends the program here. Were it to return, the files whose temporary
    // file is gone fail when they are put in place.
    guard_.release();
}

}  // namespace supplysim
