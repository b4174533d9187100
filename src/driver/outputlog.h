// The bookkeeping of the result files of one run: the files that could not be written, the
// folders and the temporary files being written, which an interruption removes.
#pragma once

#include <string>
#include <vector>

#include "driver/interruptguard.h"
#include "driver/openfolders.h"
#include "driver/outputhooks.h"
#include "driver/temporaryfiles.h"

namespace supplysim {

// The bookkeeping of the result files of one run: every file that could not be written, in the
// order the failures were met, the output folders and the temporary files now being written.
// While it exists the interrupting signals are held back; at each checkpoint (a file opened, a
// block of 64 KiB written) a pending one removes every temporary file and then ends the program,
// so that every result file is left as it was or written whole. One that comes after the last
// checkpoint ends the program when the log is destroyed, after the last file is put in place.
class outputlog {
public:
    outputlog() = default;
    outputlog(const outputlog&) = delete;
    outputlog& operator=(const outputlog&) = delete;

    std::vector<std::string> failed;
    outputhooks hooks;

    void checkpoint();
    interruptguard& guard() { return guard_; }
    temporaryfiles& temporaries() { return temporaries_; }
    openfolders& folders() { return folders_; }

private:
    interruptguard guard_;  // made first and released last: the signals are held over the others' life
    temporaryfiles temporaries_;
    openfolders folders_;
    unsigned long checkpoints_ = 0;  // met so far
};

}  // namespace supplysim
