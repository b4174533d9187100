// The whole program behind main: echo the base directory, read the input tables, refuse input
// the model cannot run, run the model and write the results.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace supplysim {

// args as main receives them (args[0] the program name, args[1] the base directory).
// Returns the exit status: 0 success, 1 refused input, a failed output or a record the run
// stopped (one that never produced, or one still going at the run's horizon), 2 no argument.
int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace supplysim
