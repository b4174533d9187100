// What the process sets up before it opens anything: the standard descriptors and the limit of
// open files.
#pragma once

#include <string>

namespace supplysim {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the run
// opens can take the place of standard input, output or error (and no message land in an output
// file). Returns "" when all three are open, or why one could not be opened.
std::string openstandarddescriptors();

// Raises the soft limit of open files to the hard limit; where that cannot be done the limit
// stays as it is, without a word.
void raiseopenfileslimit();

}  // namespace supplysim
