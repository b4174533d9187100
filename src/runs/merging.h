// Sums of yearly series over the union of their years. A series holds one point per year, each
// year one more than the one before; the merge finds a year's value by its distance from the
// series' first year.
#pragma once

#include <vector>

#include "runs/records.h"

namespace supplysim {

enum class mergestatus {
    ok,
    // A series did not hold one point per consecutive year (finite years below 2^24 in
    // magnitude, each exactly 1 above the one before): nothing was merged and the result is empty.
    notconsecutive,
};

// True when the series has the form the merge relies on (an empty series has it).
bool consecutiveyears(const std::vector<mypair>& series);

// The merge of two series; an empty series leaves the other one as the result.
std::vector<mypair> combinetwo(std::vector<mypair> seriesone, std::vector<mypair> seriestwo,
                               mergestatus* status = nullptr);
// The same merge; either series may be empty.
std::vector<mypair> combinetwosets(std::vector<mypair> seriesone, std::vector<mypair> seriestwo,
                                   mergestatus* status = nullptr);
// The sum of all series, merged from the left; an empty list gives an empty series.
std::vector<mypair> combinesets(std::vector<std::vector<mypair>> serieslist, mergestatus* status = nullptr);

}  // namespace supplysim
