// What the process sets up before it opens anything: the standard descriptors, the limit of open
// files, the signals that would end it on a failed write, the allocator's threshold and the C++
// streams.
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

// The settings of the program's whole process, made by main before anything is opened, and by the
// tests and the benchmark that run the program's entry (runmain) in a process of their own so
// that it runs as the program does: the standard descriptors (openstandarddescriptors), the
// limit of open files (raiseopenfileslimit), SIGPIPE and SIGXFSZ ignored, the allocator's threshold
// for pages of its own and the C++ streams untied from C's. Returns "" when all is set, or why
// the program cannot start (a standard descriptor that cannot be opened on /dev/null), in which
// case nothing after the descriptors is set. Calling it again sets nothing new.
std::string processsetup();

}  // namespace supplysim
