// The bookkeeping of the result files of one run: the files that could not be written and the
// temporary files being written, which an interruption removes; and the removal of those that
// runs killed before they could remove them left behind.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/interruptguard.h"
#include "driver/temporarywriters.h"

namespace supplysim {

// Tests only: calls the output side makes at moments a test chooses. The program sets none.
struct outputhooks {
    // Run in each open just after the temporary file is made. An error number it returns is taken
    // as the temporary file's creation failing for that reason (the file is removed); what it
    // throws comes out of the open as running out of memory there does.
    std::function<int()> temporary;
    // Run at each checkpoint with its number (from 1, in the log's life), before a pending signal
    // is looked for.
    std::function<void(unsigned long)> checkpoint;
};

// The bookkeeping of the result files of one run: every file that could not be written, in the
// order the failures were met, and the temporary files now being written. While it exists the
// interrupting signals are held back; at each checkpoint (a file opened, a block of 64 KiB
// written) a pending one removes every temporary file and then ends the program, so that every
// result file is left as it was or written whole. One that comes after the last checkpoint ends
// the program when the log is destroyed, after the last file is put in place.
class outputlog {
public:
    outputlog();
    ~outputlog();
    outputlog(const outputlog&) = delete;
    outputlog& operator=(const outputlog&) = delete;

    std::vector<std::string> failed;

    // The folder part of `path` (up to its last "/"), opened once for the calls made relative
    // to it; -1 when it cannot be opened.
    int folder(const std::string& path);
    // Creates a new file in the folder under a short temporary name, the prefix of this process
    // (temporaryprefix) and a running number, so that a final name that fits the name limit
    // never makes a temporary name that does not; without ".csv", it is never the name of a
    // result file. Returns its descriptor and sets `name`, or returns -1 with errno set when no
    // file can be created there. Nothing it does after the file exists can fail.
    int createtemporary(int folder, std::string& name);
    // The temporary file has been renamed or removed. Allocates nothing.
    void endtemporary(std::string_view name);
    void checkpoint();
    // Removes from the folder the temporary files that runs no longer alive left there (killed
    // before they could remove them), as temporaryjudge judges them: what the system shows is
    // read once for all the folders of the log's life.
    void removestale(const std::string& folder) { removestaletemporaries(folder, judge_); }
    interruptguard& guard() { return guard_; }
    // The permissions a new file gets (0666 less the process's mask).
    unsigned newfilemode() const { return newfilemode_; }

    outputhooks hooks;

private:
    interruptguard guard_;
    systemprocesses processes_;         // what the names and the judging read of the system
    temporaryjudge judge_{processes_};  // of the temporary files that other runs left
    std::map<std::string, int> folders_;
    std::map<std::string, int, std::less<>> temporaries_;  // name (unique in the run) to folder
    std::string prefix_;                                   // temporaryprefix of this process
    unsigned long next_ = 0;
    unsigned long checkpoints_ = 0;  // met so far
    unsigned newfilemode_ = 0666;
};

}  // namespace supplysim
