/*
 * Adds yearly series point by point over the union of their years, after checking that each holds
 * consecutive, finite, exactly representable years. combinetwosets merges two series, and
 * combinesets folds a list into a running total from left to right; any failing check yields an
 * empty result with status notconsecutive. The status pointer may be null.
 */
#include "runs/merging.h"

#include <cmath>
#include <cstddef>

namespace supplysim {

namespace {

// Above this magnitude a float year plus 1 is no longer exact.
constexpr float exactyearlimit = 16777216.0f;

void setstatus(mergestatus* status, mergestatus value)
{
    if (status != nullptr) {
        *status = value;
    }
}

// Position of year y in a series starting at first: the float difference truncated toward zero.
std::size_t position(float y, float first)
{
    // Assumes y is not before first; below 2^24 the difference is exact.
    return static_cast<std::size_t>(static_cast<int>(y - first));
}

// Both series hold points and have the consecutive form.
std::vector<mypair> merge(const std::vector<mypair>& seriesone, const std::vector<mypair>& seriestwo)
{
    const float a0 = seriesone.front().year;
    const float a1 = seriesone.back().year;
    const float b0 = seriestwo.front().year;
    const float b1 = seriestwo.back().year;
    const float last = a1 > b1 ? a1 : b1;
    std::vector<mypair> result;
    // Walks whole years from the earlier start to the later end, e.g. 1950..1952 with 1951..1955
    // gives 1950..1955 with 1951 and 1952 summed; years in a gap between the two series get no
    // point.
    for (float y = a0 < b0 ? a0 : b0; !(y > last); y += 1.0f) {
        const bool inone = a0 <= y && y <= a1;
        const bool intwo = b0 <= y && y <= b1;
        if (inone && intwo) {
            result.push_back({y, seriesone.at(position(y, a0)).value + seriestwo.at(position(y, b0)).value});
        } else if (inone) {
            result.push_back({y, seriesone.at(position(y, a0)).value});
        } else if (intwo) {
            result.push_back({y, seriestwo.at(position(y, b0)).value});
        }
    }
    return result;
}

}  // namespace

bool consecutiveyears(const std::vector<mypair>& series)
{
    for (std::size_t i = 0; i < series.size(); ++i) {
        const float y = series[i].year;
        // Years at 2^24 or beyond are refused because adding 1 there is no longer exact.
        if (!std::isfinite(y) || !(std::fabs(y) < exactyearlimit)) {
            return false;
        }
        // Each year must be exactly one more than the one before; an empty or single-point series
        // passes.
        if (i > 0 && y - series[i - 1].year != 1.0f) {
            return false;
        }
    }
    return true;
}

std::vector<mypair> combinetwo(std::vector<mypair> seriesone, std::vector<mypair> seriestwo, mergestatus* status)
{
    return combinetwosets(std::move(seriesone), std::move(seriestwo), status);
}

std::vector<mypair> combinetwosets(std::vector<mypair> seriesone, std::vector<mypair> seriestwo,
                                   mergestatus* status)
{
    // Both series are checked before the empty cases, so an empty series never lets a bad one
    // through.
    if (!consecutiveyears(seriesone) || !consecutiveyears(seriestwo)) {
        setstatus(status, mergestatus::notconsecutive);
        return {};
    }
    setstatus(status, mergestatus::ok);
    if (seriesone.empty()) {
        return seriestwo;
    }
    if (seriestwo.empty()) {
        return seriesone;
    }
    return merge(seriesone, seriestwo);
}

std::vector<mypair> combinesets(std::vector<std::vector<mypair>> serieslist, mergestatus* status)
{
    // Set to ok first, then overwritten only by a failing step.
    setstatus(status, mergestatus::ok);
    if (serieslist.empty()) {
        return {};
    }
    if (serieslist.size() == 1) {
        // A lone series is returned as it is, without the consecutive check.
        return std::move(serieslist.front());
    }
    std::vector<mypair> total = std::move(serieslist.front());
    for (std::size_t i = 1; i < serieslist.size(); ++i) {
        mergestatus step = mergestatus::ok;
        total = combinetwosets(std::move(total), std::move(serieslist[i]), &step);
        if (step != mergestatus::ok) {
            setstatus(status, step);
            return {};
        }
    }
    return total;
}

}  // namespace supplysim
