#include "driver/finiteresults.h"

#include <cmath>
#include <sstream>

namespace supplysim {

std::vector<nonfiniteseries> nonfiniteresults(const std::vector<returningdata>& results)
{
    std::vector<nonfiniteseries> found;
    for (const returningdata& r : results) {
        nonfiniteseries s;
        for (const mypair& point : r.series) {
            if (!std::isfinite(point.value)) {
                if (s.count == 0) {
                    s.firstyear = point.year;
                }
                ++s.count;
            }
        }
        if (s.count > 0) {
            s.title = r.title;
            found.push_back(std::move(s));
        }
    }
    return found;
}

std::string nonfinitemessage(const nonfiniteseries& series)
{
    std::ostringstream text;
    // Nine digits show every year a float holds exactly (2031, 1950.5).
    text.precision(9);
    text << "supplysim: " << series.title << ": " << series.count;
    if (series.count == 1) {
        text << " value is not finite, in year ";
    } else {
        text << " values are not finite, the first in year ";
    }
    text << series.firstyear;
    return text.str();
}

}  // namespace supplysim
