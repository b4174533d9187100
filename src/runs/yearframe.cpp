#include "runs/yearframe.h"

#include <cmath>
#include <cstdint>
#include <ostream>

#include "models/wholenumbers.h"

namespace supplysim {

passframe passframeof(double firstyear, int passindex)
{
    passframe frame;
    frame.passindex = passindex;
    frame.currentyear = passindex + firstyear - 1;
    frame.yearnext = passindex + firstyear;
    return frame;
}

void printprogress(std::ostream& out, const passframe& frame)
{
    out << frame.currentyear << "\n";
}

double fieldsetrunstart(double startyear, double yearoffset)
{
    const std::int64_t startbase = std::int64_t{truncatedint(startyear)} + truncatedint(yearoffset);
    return truncatedint(static_cast<double>(startbase)) + yearoffset;
}

double depositrunstart(double startyear, double yearoffset)
{
    return startyear + yearoffset + yearoffset;
}

runyears runyearsof(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                    double yearoffset)
{
    runyears years;
    bool found = false;
    lowerfirstyear(fieldsets, years.firstyear, found);
    lowerfirstyear(deposits, years.firstyear, found);
    years.earlieststart = years.firstyear;
    for (const reservwelldata& f : fieldsets) {
        years.earlieststart = std::fmin(years.earlieststart, fieldsetrunstart(f.startyear, yearoffset));
    }
    for (const reservdata& d : deposits) {
        years.earlieststart = std::fmin(years.earlieststart, std::trunc(depositrunstart(d.startyear, yearoffset)));
    }
    return years;
}

}  // namespace supplysim
