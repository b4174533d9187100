// The temporary files one run writes its result files under before it puts them in place, and
// the removal of those that killed runs left behind.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "driver/temporarywriters.h"

namespace supplysim {

// The temporary files of this run now being written, each in its folder, and the permissions
// they get.
class temporaryfiles {
public:
    temporaryfiles();
    temporaryfiles(const temporaryfiles&) = delete;
    temporaryfiles& operator=(const temporaryfiles&) = delete;

    // Creates a new file in the folder under a short temporary name, the prefix of this process
    // (temporaryprefix) and a running number, so that a final name that fits the name limit
    // never makes a temporary name that does not; without ".csv", it is never the name of a
    // result file. Returns its descriptor and sets `name`, or returns -1 with errno set when no
    // file can be created there. Nothing it does after the file exists can fail.
    int create(int folder, std::string& name);
    // The temporary file has been renamed or removed. Allocates nothing.
    void end(std::string_view name);
    // Removes every temporary file now being written (the run is interrupted).
    void removeall();
    // Removes from the folder the temporary files that runs no longer alive left there (killed
    // before they could remove them), as temporaryjudge judges them: what the system shows is
    // read once for all the folders of the run.
    void removestale(const std::string& folder) { removestaletemporaries(folder, judge_); }
    // The permissions a new file gets (0666 less the process's mask).
    unsigned newfilemode() const { return newfilemode_; }

private:
    systemprocesses processes_;         // what the names and the judging read of the system
    temporaryjudge judge_{processes_};  // of the temporary files that other runs left
    std::map<std::string, int, std::less<>> temporaries_;  // name (unique in the run) to folder
    std::string prefix_;                                   // temporaryprefix of this process
    unsigned long next_ = 0;
    unsigned newfilemode_ = 0666;
};

}  // namespace supplysim
