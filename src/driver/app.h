// The whole program behind main: echo the base directory, read the input tables, refuse input
// the model cannot run, run the model and write the results.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "driver/outputhooks.h"
#include "runs/runlimits.h"

namespace supplysim {

// args as main receives them (args[0] the program name, args[1] the base directory; further
// arguments are ignored with a warning). "-h" or "--help" in place of the base directory prints
// the usage on out.
// Returns the exit status: 0 success or the usage asked for, 1 a base directory that is not a
// folder, refused input, a failed output, a record the run stopped (one that never produced, or
// one still going at one of the run's limits: its horizon, its memory limit, its work budget, its
// output limit), a
// result series holding values that are not finite, or a run that an exception ended (out of
// memory, say: one line on err), 2 no argument or an empty one.
int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same run held within other limits than the program's (runs/runlimits.h), and with the output
// side's hooks (outputhooks.h) set, as the tests give them; the checks before the run refuse what is
// sure to pass the horizon, the work budget or the output limit given, and hold the memory to the
// program's.
int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const runlimits& limits,
            const outputhooks& hooks = {});

}  // namespace supplysim
