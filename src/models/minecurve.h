// One mine and its production curve.
//
// Every mine follows a linear ramp-up, a plateau at its peak rate and a linear ramp-down of the
// ramp-up's length; the area under the curve is the mine's URR. Times are year indices of the
// deposit (or calendar years for minelife); the year booked under a time t runs from t - 0.5 to
// t + 0.5. minplateau is an optional minimum plateau length: only its first element is read, an
// empty list means no minimum.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace supplysim {

// One mine of a deposit, as the deposit step keeps it in its lists (online, waiting, prevonline).
struct cmines {
    double startindex = 0.0;    // year index at which the current curve starts; set by opening and reopening
    double peak = 0.0;          // plateau rate per year of one unit of the mine; set at opening, kept after
    double urr = 0.0;           // URR of the current curve; set at opening, replaced by shutting (the reserves left)
    double lifeyear = 0.0;      // minelife at opening or reopening: calendar year, profile frame; carried, not read
    double urratupgrade = 0.0;  // remaining when upgraded; 0 when never upgraded; urr on reopening an upgraded one
    double upgradeage = 0.0;    // yearindex - startindex + 1 when upgraded; 0 when not upgraded and after reopening
    double initialurr = 0.0;    // URR the mine was created with; copied ever after, not read
    double endindex = 0.0;      // year index of lifeyear: the last year index the step visits the mine in
    double remaining = 0.0;     // volume not yet produced; lowered by depletion each year, set by opening and shutting
    std::int32_t upgraded = -1;  // -1: not upgraded; else the age at the upgrade, truncated; set by an upgrade
};

// Volume produced from starttime up to time.
double cumm_mine(double urr, double peak, double rampyears, double starttime, double time,
                 const std::vector<double>& minplateau);
// The end of the curve plus one, rounded up.
double minelife(double urr, double peak, double rampyears, double starttime, const std::vector<double>& minplateau);
// Production of the year centred on time.
double prodmineattimet(double urr, double peak, double rampyears, double starttime, double time,
                       const std::vector<double>& minplateau);
// Production of an upgraded mine (its capacity doubled by a second unit starting upgradeage
// years after starttime; upgradeage 0: one curve at twice the peak). endindex is not read.
// Writes "error remaining reserves too low " and the added unit's plateau volume to out when
// urratupgrade is below five ramp volumes.
double upgradprodattimet(double urr, double urratupgrade, double peak, double rampyears, double starttime,
                         double time, const std::vector<double>& minplateau, double upgradeage,
                         double endindex, std::ostream& out);
// The mine's production year by year from starttime on.
std::vector<double> prodminemodel(double urr, double peak, double rampyears, double starttime,
                                  const std::vector<double>& minplateau);
// Counts of mines that start at 1 and approach maxmines from below as exponent (or
// rate * amount / scale) grows, rounded up; nothing in the model calls them.
double numberminesreally_ds(double maxmines, double exponent);
double numberminesonline_ds(double amount, double maxmines, double rate, double scale);

// The production of a mine in year index time from its own curve: the plain curve when it was
// never upgraded, else the upgraded one.
double mineproduction(const cmines& mine, double rampyears, double time, const std::vector<double>& minplateau,
                      std::ostream& out);

}  // namespace supplysim
