// Input the model has no defined outcome for is refused before the run starts. Every check runs
// on the tables as read; each problem found is one line on standard error.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "driver/inputs.h"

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

// Every check, in a fixed order.
std::vector<inputproblem> validateinputs(const inputtables& tables);

// The groups of checks: the tables themselves, the well side, the mine side, the whole run,
// the memory a record can need.
void checktableinputs(const inputtables& tables, std::vector<inputproblem>& problems);
void checkfieldinputs(const inputtables& tables, std::vector<inputproblem>& problems);
void checkmineinputs(const inputtables& tables, std::vector<inputproblem>& problems);
void checkruninputs(const inputtables& tables, std::vector<inputproblem>& problems);
// How many wells, fields and mines one record may ask for, and how much memory they may take
// together in the whole run.
void checkmemoryinputs(const inputtables& tables, std::vector<inputproblem>& problems);
inline constexpr double maxwellsperset = 10000000.0;
inline constexpr double maxfieldsperset = 100000.0;
inline constexpr double maxminesperdeposit = 1000000.0;

// What the run's wells, fields and mines may take at most, as measured at their worst: a well
// (on line, its copy from the year before, and both again while the whole field shuts), a field
// (its lists, and its profile: one value a year, over a span taken as four times its set's well
// curve), a mine (its lists, and their copies while the deposit shuts).
inline constexpr double bytesperwell = 160.0;
inline constexpr double bytesperfield = 1024.0;
inline constexpr double bytesperfieldyear = 8.0;
inline constexpr double fieldspanwellcurves = 4.0;
inline constexpr double bytespermine = 640.0;
// The wells, fields and mines of a run together, leaving room within 4 GiB for the tables and
// the result series.
inline constexpr double runmemorylimit = 3.0 * 1024 * 1024 * 1024;

// Years from the start of a well's curve to the end of its decline: ramp, plateau and decline.
double wellcurvelength(double peakfrac, double declinefrac, double finalfrac, double rampyears);
inline constexpr double longestwellcurve = 10000.0;

// Truncation toward zero of v fits a 32-bit signed integer (false for NaN and infinities).
bool truncationfitsint(double v);

}  // namespace supplysim
