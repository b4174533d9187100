// Input and result records of the runs. Plain values: members in declaration order, deep copies,
// nothing shared. Numbers start at 0 so that a default-constructed record is never read
// uninitialised; every reader writes all of them.
#pragma once

#include <string>
#include <vector>

#include "models/disruptions.h"

namespace supplysim {

// Scheduled change of a well-based resource set, applied in the pass whose current year equals
// `year` exactly.
struct chprefwell {
    double year = 0.0;
    double drilledfrac = 0.0;
    double caplimit = 0.0;
    double capfactor = 0.0;
};

// Scheduled change of a mine deposit, laid out like chprefwell.
struct chpref {
    double year = 0.0;
    double growthcoef = 0.0;
    double caplimit = 0.0;
    double capfactor = 0.0;
};

// Scheduled change of the demand growth rate.
struct changer {
    double year = 0.0;
    double growthrate = 0.0;
};

// One well-based resource set (one line of the Field table).
struct reservwelldata {
    double startyear = 0.0;
    double numberwells = 0.0;
    double drilledfrac = 0.0;
    double rampyears = 0.0;
    double totalurr = 0.0;
    double capfactor = 0.0;
    double caplimit = 0.0;
    double peakfrac = 0.0;
    double declinefrac = 0.0;
    double spare = 0.0;
    double wellcurveexp = 0.0;
    double maxwellurr = 0.0;
    double numberfields = 0.0;
    double fieldsizeshape = 0.0;
    std::string title;
    std::string type;
    std::vector<disr> disruptions;
    std::vector<chprefwell> prefchanges;
};

// One mine deposit (one line of the Mine table).
struct reservdata {
    double startyear = 0.0;
    double peakearly = 0.0;
    double peaklate = 0.0;
    double peakmidyear = 0.0;
    double peaksteep = 0.0;
    double lifeearly = 0.0;
    double lifelate = 0.0;
    double growthcoef = 0.0;
    double rampyears = 0.0;
    double totalurr = 0.0;
    double capfactor = 0.0;
    double caplimit = 0.0;
    std::string title;
    std::string type;
    std::vector<disr> disruptions;
    std::vector<double> minplateau;
    double upgradeyears = 0.0;
    std::vector<chpref> prefchanges;
};

// One point of a yearly series.
struct mypair {
    float year = 0.0f;
    float value = 0.0f;
};

// One result series of the integrated run.
struct returningdata {
    std::vector<mypair> series;
    std::string title;
};

// One result series of the wells-only run.
struct returningwells {
    std::vector<mypair> series;
    std::string title;
};

// A series title is six parts joined by "+": continent, country, region, mineral, mineral type
// and number.
inline constexpr char titleseparator = '+';
inline constexpr std::size_t titleparts = 6;

// The title made of one word six times, as the demand and recycling series carry.
std::string repeatedtitle(const std::string& word);

}  // namespace supplysim
