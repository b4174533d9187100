// Tests only: calls the output side makes at moments a test chooses. The program sets none.
#pragma once

#include <functional>

namespace supplysim {

struct outputhooks {
    // Run in each open just after the temporary file is made. An error number it returns is taken
    // as the temporary file's creation failing for that reason (the file is removed); what it
    // throws comes out of the open as running out of memory there does.
    std::function<int()> temporary;
    // Run at each checkpoint with its number (from 1, in the log's life), before a pending signal
    // is looked for.
    std::function<void(unsigned long)> checkpoint;
};

}  // namespace supplysim
