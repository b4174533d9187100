// Result series that hold values which are not finite (inf or nan): the run's numbers left the
// range of the series' floats, or stopped being numbers. The outputs are written from them as they
// are; the run names each such series and fails.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runs/records.h"

namespace supplysim {

struct nonfiniteseries {
    std::string title;
    std::size_t count = 0;  // values that are not finite
    float firstyear = 0.0f;  // the year of the first of them
};

// Every series of the result list with a value that is not finite, in result order.
std::vector<nonfiniteseries> nonfiniteresults(const std::vector<returningdata>& results);

// "supplysim: TITLE: 3 values are not finite, the first in year 2031" (one value: "1 value is not
// finite, in year 2031"), without a line end.
std::string nonfinitemessage(const nonfiniteseries& series);

}  // namespace supplysim
