// Result series and records for tests: values one year apart from a first year.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runs/records.h"

namespace supplysim::testsupport {

// The points (firstyear + k, values[k]), the year added in float.
inline std::vector<mypair> yearly(float firstyear, const std::vector<float>& values)
{
    std::vector<mypair> points;
    for (std::size_t k = 0; k < values.size(); ++k) {
        points.push_back({firstyear + static_cast<float>(k), values[k]});
    }
    return points;
}

// A result record with the given title and yearly series.
inline returningdata record(std::string title, float firstyear, const std::vector<float>& values)
{
    returningdata r;
    r.title = std::move(title);
    r.series = yearly(firstyear, values);
    return r;
}

}  // namespace supplysim::testsupport
