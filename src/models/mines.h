// One mine and its production curve, and the choice of mines to shut.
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

// One mine of a deposit.
struct cmines {
    double startindex = 0.0;    // year index at which the current curve starts
    double peak = 0.0;          // plateau rate of one unit of the mine
    double urr = 0.0;           // URR of the current curve
    double lifeyear = 0.0;      // minelife when opened or reopened (calendar year)
    double urratupgrade = 0.0;  // remaining at the upgrade; 0 when never upgraded
    double upgradeage = 0.0;    // age at the upgrade; 0 when not upgraded and after reopening
    double initialurr = 0.0;    // URR at creation
    double endindex = 0.0;      // year index of lifeyear
    double remaining = 0.0;     // resource not yet produced
    std::int32_t upgraded = -1;  // -1: not upgraded; else the age at the upgrade, truncated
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
double numberminesreally_ds(double maxmines, double exponent);
double numberminesonline_ds(double amount, double maxmines, double rate, double scale);

// The production of a mine in year index time from its own curve: the plain curve when it was
// never upgraded, else the upgraded one.
double mineproduction(const cmines& mine, double rampyears, double time, const std::vector<double>& minplateau,
                      std::ostream& out);

// The result of choosing mines to shut.
struct shutty2 {
    double shortfall = 0.0;         // toshut less the mines selected (the one put back included)
    std::vector<cmines> shut;       // the mines to shut, in selection order
    double backreserves = 0.0;      // production in yearindex plus remaining of the mine put back
    std::vector<cmines> kept;       // the mines that go on producing, the one put back last
};

// Unused beside shutty2.
struct shutty {
    std::vector<cmines> minelist;
};

// Oldest start first.
bool splitteronline(const cmines& first, const cmines& second);
// Least remaining first.
bool splitterremain(const cmines& first, const cmines& second);

// How many mines must go so that their URR passes surplus: young mines first, newest first,
// then the least remaining first; never all candidates.
double howmanyminestoremove(std::vector<cmines> candidates, double rampyears, double yearindex, double surplus,
                            const std::vector<double>& minplateau);
// Chooses toshut mines to shut, in the same order, and puts the last one selected back.
// Writes "too many mines shutting down" and "warning too few mines removed ..." to out.
shutty2 shuttingmines2(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut,
                       const std::vector<double>& minplateau, std::ostream& out);

}  // namespace supplysim
