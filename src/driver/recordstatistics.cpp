/*
 * Sums each series and finds its first highest positive value; statisticsofrecords does this for
 * each record and fills three parallel vectors in record order.
 */
#include "driver/recordstatistics.h"

namespace supplysim {

seriesstatistics computestatistics(const std::vector<mypair>& series)
{
    seriesstatistics s;
    for (const mypair& p : series) {
        s.urr += p.value;
        // Strict > keeps the first of equal peaks, and a value at or below 0 never replaces the
        // starting zero.
        if (p.value > s.peakrate) {
            s.peakrate = p.value;
            s.peakyear = p.year;
        }
    }
    return s;
}

recordstatistics statisticsofrecords(const std::vector<returningdata>& results)
{
    recordstatistics stats;
    for (const returningdata& r : results) {
        const seriesstatistics s = computestatistics(r.series);
        stats.urr.push_back(s.urr);
        stats.peakyear.push_back(s.peakyear);
        stats.peakrate.push_back(s.peakrate);
    }
    return stats;
}

}  // namespace supplysim
