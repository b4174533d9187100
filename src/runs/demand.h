// The demand side of the integrated run: per demand kind a unit demand that grows every year,
// less a penalty for shortage; the demand of a year through the demand-scale curve and, in the
// fuel-component mode, the three fuel-share curves; the demand series; and after the records of
// a pass have produced, the shortage of each kind with its dead-banded and excess signals.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "runs/modelparams.h"
#include "runs/records.h"

namespace supplysim {

enum class demandkind : std::size_t { all = 0, oil = 1, gas = 2, coal = 3 };
inline constexpr std::size_t demandkindcount = 4;

// "demandall", "demandoil", "demandgas", "demandcoal".
std::string demandtitleword(demandkind kind);

// The kind a record of resource type `type` supplies and takes its shortage from in the
// fuel-component mode: "Oil", "Gas" or "Coal" (exact), else none.
std::optional<demandkind> kindoftype(const std::string& type);

// How the demand type string reads: "all", "components" or anything else.
enum class demandmode { all, components, unknown };

// The run's demand type, read once for the whole run.
struct demandtypereading {
    std::string text;                       // as given: the message of a type of neither mode shows it
    demandmode mode = demandmode::unknown;  // how it reads
};
demandtypereading readdemandtype(const std::string& demandtype);

// The places of a run that find the demand type neither "all" nor "components", each with the
// number its message shows.
enum class demandtypesite : int {
    firstyeardemand = 1,   // the demand points of the first year
    yearlydemand = 2,      // the demand points of a pass
    startsupplies = 3,     // the banded and excess shortages at the start of a pass
    fieldsetshortage = 4,  // the shortage selection of a running field set
    fieldsetsupply = 5,    // the addition of a field set's production to the supply
    depositshortage = 6,   // the shortage selection of a running deposit
    depositsupply = 7,     // the addition of a deposit's production to the supply
    updateshortages = 8,   // the shortages at the end of a pass
    demandseries = 9,      // the demand series among the results
};

// The message of `site` for a demand type that is neither "all" nor "components": "yo what
// demand type N ?? ", the demand type and a line end.
void reportdemandtype(std::ostream& out, demandtypesite site, const std::string& demandtype);

struct kinddemand {
    double unitdemand = 0.0;      // demand per unit of demandscale, grown each pass by rate and shortage
    double shortage = 0.0;        // (demand - supply) / supply after the last pass; 0 through the spin-up
    double supply = 0.0;          // the records' production summed in this pass, volume/year; 0 at its start
    double bandedshortage = 0.0;  // shortage moved toward 0 by deadbandwidth
    double excessshortage = 0.0;  // the part of shortage above excessthreshold
    std::vector<mypair> series;   // the kind's demand: a point at the run's first year, then one a pass at its yearnext
};

struct demandstate {
    std::array<kinddemand, demandkindcount> kinds{};
    double growthrate = 0.0;   // the demand's growth rate a year, replaced by a growth-rate change in its year
    double demandscale = 0.0;  // the demand-scale curve at the year whose demand was last computed
    double fraccoal = 0.0;     // the coal share there in percent, clamped to 0..100 (component mode only)
    double fracgas = 0.0;      // the gas share, likewise
    double fracoil = 0.0;      // 100 - fraccoal - fracgas, clamped likewise

    kinddemand& of(demandkind kind) { return kinds.at(static_cast<std::size_t>(kind)); }
    const kinddemand& of(demandkind kind) const { return kinds.at(static_cast<std::size_t>(kind)); }
};

// The curves, at year y.
double demandscalecurve(const modelparams& p, double y);
double fraccoalcurve(const modelparams& p, double y);
double fracgascurve(const modelparams& p, double y);

// A share above 100 or below 0 prints "shoot NAME is wrong " and the share, then becomes 100 or
// 0; `name` is "fraccoal", "fracgas" or "fracoil".
double clampshare(double share, const char* name, std::ostream& out);

// One growth step of a unit demand with shortage s and growth rate g; never below 0.
double grownunitdemand(double unitdemand, double shortage, double growthrate, const modelparams& p);

// The dead-banded shortage: moved toward 0 by the half-width, 0 inside the band (and for NaN).
double bandedof(double shortage, double deadbandwidth);
// The part of the shortage above the threshold, else 0.
double excessof(double shortage, double excessthreshold);
// The shortage after a pass: (demand - supply) / supply when the supply is above 0, held at 0
// in the passes up to spinupyears; a supply not above 0 keeps the old value.
double updatedshortage(double shortage, double demand, double supply, int passindex, double spinupyears);

// Every unitdemand at initialunitdemand, every shortage 0, the running growth rate at its
// parameter, the series empty.
demandstate startdemand(const modelparams& p);

// The demand points of firstyear (reported at `demandtypesite::firstyeardemand`); the unit demands are not grown.
void firstyeardemand(demandstate& d, const modelparams& p, const demandtypereading& demandtype, double firstyear,
                     std::ostream& out);

// The demand of yearnext, first thing in a pass: demandscale, the four unit demands grown, then
// the points (reported at `demandtypesite::yearlydemand`).
void yearlydemand(demandstate& d, const modelparams& p, const demandtypereading& demandtype, double yearnext,
                  std::ostream& out);

// Every supply back to 0, then the banded and excess shortages of the kinds in use (reported at
// `demandtypesite::startsupplies`).
void startsupplies(demandstate& d, const modelparams& p, const demandtypereading& demandtype, std::ostream& out);

// The scheduled growth-rate change: the first element alone, in the pass whose current year
// equals its year exactly.
void applygrowthchange(double& growthrate, const std::vector<changer>& growthchanges, double currentyear);

// At the end of a pass: next year's demand against this year's supply, held at 0 during the
// spin-up passes (reported at `demandtypesite::updateshortages`).
void updateshortages(demandstate& d, const modelparams& p, const demandtypereading& demandtype, int passindex,
                     std::ostream& out);

}  // namespace supplysim
