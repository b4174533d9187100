#include "models/disruptions.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace supplysim {

// The list and its years. `points` holds, sorted and each once (-0.0 and 0.0 are one point),
// every start year that is a number and the end year of every disruption that covers a year
// (startyear < endyear); point i stands for the years from points[i] up to below points[i + 1]
// (the last for every year from it on). `starting[i]` is the 1-based position of the last
// disruption starting in points[i], `covering[i]` that of the last one covering every year of
// point i; 0 for none.
struct disruptionschedule::index {
    std::vector<disr> list;             // the disruptions in their order
    std::vector<double> points;         // their years that may change an answer, sorted, each once
    std::vector<std::size_t> starting;  // per point: the last disruption starting in it (1-based), or 0
    std::vector<std::size_t> covering;  // per point: the last disruption covering its years (1-based), or 0

    // The point of a year that is one of the points.
    std::size_t pointof(double year) const
    {
        return static_cast<std::size_t>(std::lower_bound(points.begin(), points.end(), year) - points.begin());
    }
    // The number of points at or below a year: the point of the year is the one before, none when 0
    // (a year below every point, or not a number).
    std::size_t pointsupto(double year) const
    {
        if (std::isnan(year)) {
            return 0;
        }
        return static_cast<std::size_t>(std::upper_bound(points.begin(), points.end(), year) - points.begin());
    }
};

namespace {

// A disruption that covers some year: the years from its start year up to below its end year.
bool coversayear(const disr& d)
{
    return d.startyear < d.endyear;
}

// The first point at or after `point` that no later disruption has covered yet (`next` maps a
// covered point to one after it), the steps it took halved for the next search.
std::size_t firstuncovered(std::vector<std::size_t>& next, std::size_t point)
{
    while (next[point] != point) {
        next[point] = next[next[point]];
        point = next[point];
    }
    return point;
}

}  // namespace

disruptionschedule::disruptionschedule(std::vector<disr> list)
{
    if (list.empty()) {
        return;
    }
    auto built = std::make_shared<index>();
    built->list = std::move(list);
    const std::vector<disr>& disruptions = built->list;
    const std::size_t n = disruptions.size();

    std::vector<double>& points = built->points;
    points.reserve(2 * n);
    for (const disr& d : disruptions) {
        if (!std::isnan(d.startyear)) {
            points.push_back(d.startyear);
        }
        if (coversayear(d)) {
            points.push_back(d.endyear);
        }
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const std::size_t count = points.size();

    built->starting.assign(count, 0);
    for (std::size_t j = 0; j < n; ++j) {
        if (!std::isnan(disruptions[j].startyear)) {
            built->starting[built->pointof(disruptions[j].startyear)] = j + 1;
        }
    }

    // From the last disruption of the list back, each takes the points of its years that no later
    // one has taken: every point is visited once, whatever the overlaps.
    built->covering.assign(count, 0);
    std::vector<std::size_t> next(count + 1);
    std::iota(next.begin(), next.end(), std::size_t{0});
    for (std::size_t j = n; j > 0; --j) {
        const disr& d = disruptions[j - 1];
        if (!coversayear(d)) {
            continue;
        }
        const std::size_t end = built->pointof(d.endyear);
        for (std::size_t point = firstuncovered(next, built->pointof(d.startyear)); point < end;
             point = firstuncovered(next, point)) {
            built->covering[point] = j;
            next[point] = point + 1;
        }
    }
    shared = std::move(built);
}

disruptionschedule::disruptionschedule(std::initializer_list<disr> list) : disruptionschedule(std::vector<disr>(list))
{
}

std::size_t disruptionschedule::size() const
{
    return shared ? shared->list.size() : 0;
}

const disr* disruptionschedule::at(double disruptionindex) const
{
    return shared ? disruptionat(shared->list, disruptionindex) : nullptr;
}

std::size_t disruptionschedule::laststarting(double year) const
{
    if (!shared) {
        return 0;
    }
    const std::size_t upto = shared->pointsupto(year);
    return upto > 0 && shared->points[upto - 1] == year ? shared->starting[upto - 1] : 0;
}

std::size_t disruptionschedule::lastcovering(double year) const
{
    if (!shared) {
        return 0;
    }
    const std::size_t upto = shared->pointsupto(year);
    return upto > 0 ? shared->covering[upto - 1] : 0;
}

}  // namespace supplysim
