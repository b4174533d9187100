/*
 * Holds the set-up checks and a stopped record's supply for each pass. checkdisruptions only
 * writes warnings to out. stoppedproduction reads the booked list at the year's distance from
 * runstart.
 */
#include "runs/recordslot.h"

#include <ostream>

#include "models/wholenumbers.h"

namespace supplysim {

void checkdisruptions(const std::vector<disr>& disruptions, int recordnumber, std::ostream& out)
{
    for (const disr& d : disruptions) {
        if (d.startyear >= d.endyear) {
            out << "your disruptions make no sense" << "\n";
        }
    }
    // Only neighbours are compared, so overlaps are checked in list order.
    for (std::size_t j = 0; j + 1 < disruptions.size(); ++j) {
        const disr& first = disruptions[j];
        const disr& second = disruptions[j + 1];
        if (first.endyear > second.startyear) {
            out << "the disruptions overlap incorrectly " << recordnumber << " " << first.endyear << " "
                << second.startyear << "\n";
        }
    }
}

double typefactorof(const std::string& type, double oilfactor, double coalfactor, double gasfactor)
{
    if (type == "Oil") {
        return oilfactor;
    }
    if (type == "Coal") {
        return coalfactor;
    }
    if (type == "Gas") {
        return gasfactor;
    }
    // Any other type is left unscaled.
    return 1.0;
}

double entryofstoppedrecord(const std::vector<double>& values, double k)
{
    std::size_t index = 0;
    // Checking size against k first keeps k - 1 inside the list; a shorter list gives 0.
    if (static_cast<double>(values.size()) >= k && wholeindex(k - 1.0, values.size(), index)) {
        return values[index];
    }
    return 0.0;
}

double stoppedproduction(const std::vector<double>& booked, const idlewatch& watch, const passframe& frame,
                         double runstart)
{
    // Once the run stopped it, the record supplies 0 even if its booked list holds more.
    if (watch.stopped) {
        return 0.0;
    }
    return entryofstoppedrecord(booked, frame.yearnext - runstart);
}

}  // namespace supplysim
