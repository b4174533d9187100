// Input the model has no defined outcome for is refused before the run starts. Every check runs
// on the tables as read; each problem found is one line on standard error.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "driver/inputs.h"
#include "runs/horizon.h"

namespace supplysim {

struct inputproblem {
    std::string file;
    std::size_t line = 0;    // 0: the problem concerns no single line
    std::size_t column = 0;  // 0: the problem concerns no single cell
    bool hasvalue = false;
    std::string value;
    std::string reason;
};

// FILE:LINE:COLUMN: value 'V': reason (the parts a problem does not concern are left out).
std::string formatproblem(const inputproblem& problem);

// A problem with cell `column` (1-based) of an accepted Mine or Field line.
inputproblem cellproblem(const std::string& file, const inputrow& row, std::size_t column, std::string reason);
// A problem with the value of Interaction line `line`.
inputproblem interactionproblem(const inputtables& tables, std::size_t line, std::string reason);

// Every check, in a fixed order, for a run of at most `horizon` years.
std::vector<inputproblem> validateinputs(const inputtables& tables, int horizon = runhorizon);

// The groups of checks: the tables themselves, the well side, the mine side, the whole run,
// the memory a record can need.
void checktableinputs(const inputtables& tables, std::vector<inputproblem>& problems);
void checkfieldinputs(const inputtables& tables, std::vector<inputproblem>& problems);
void checkmineinputs(const inputtables& tables, std::vector<inputproblem>& problems);
void checkruninputs(const inputtables& tables, std::vector<inputproblem>& problems);
// How many wells, fields and mines one record may ask for.
void checkmemoryinputs(const inputtables& tables, std::vector<inputproblem>& problems);
// What is sure to take the run past its horizon of `horizon` year columns or out of the years
// that 32-bit floats hold whole; values that an earlier check refused are not checked again.
void checkhorizoninputs(const inputtables& tables, int horizon, std::vector<inputproblem>& problems);
inline constexpr double maxwellsperset = 10000000.0;
inline constexpr double maxfieldsperset = 100000.0;
inline constexpr double maxminesperdeposit = 1000000.0;

// Truncation toward zero of v fits a 32-bit signed integer (false for NaN and infinities).
bool truncationfitsint(double v);

}  // namespace supplysim
