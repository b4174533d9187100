// Choosing the units to shut: wells (the most depleted first) and mines (young ones first, newest
// first, then the least remaining).
#include "models/shutting.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <utility>


namespace supplysim {

bool splitterpercentremain(const cwells& first, const cwells& second)
{
    return first.remaining / first.urr < second.remaining / second.urr;
}

wellpair shuttingwells(std::vector<cwells> candidates, double toshut, std::ostream& out)
{
    wellpair choice;
    const double available = static_cast<double>(candidates.size());
    if (available >= toshut) {
        // The ratio splitterpercentremain compares, computed once a well.
        const std::vector<sortkey> sorted =
            stableorder(candidates.size(), [&](std::size_t i) { return candidates[i].remaining / candidates[i].urr; });
        std::vector<std::size_t> order;
        order.reserve(sorted.size());
        for (const sortkey& e : sorted) {
            order.push_back(e.rank);
        }
        // toshut is a whole number no larger than the list here; a negative one shuts nothing.
        const std::size_t count = toshut > 0.0 ? static_cast<std::size_t>(toshut) : 0;
        auto [shut, kept] = splitinorder(std::move(candidates), order, count);
        choice.shut = std::move(shut);
        choice.kept = std::move(kept);
        choice.shortfall = toshut - static_cast<double>(choice.shut.size());
    } else {
        out << "you want to shut too many wells " << candidates.size() << " " << toshut << "\n";
        choice.shut = std::move(candidates);
        choice.shortfall = toshut - available;
    }
    return choice;
}

void checkshutcount(std::size_t shut, double shutnetprev, double shutnet, std::ostream& out)
{
    if (static_cast<double>(shut) != shutnet - shutnetprev) {
        out << "number disagreement\n";
    }
}

std::vector<cwells> ordershutwells(std::vector<cwells> candidates, double shutnetprev, double shutnet,
                                   std::ostream& out)
{
    checkshutcount(candidates.size(), shutnetprev, shutnet, out);
    std::vector<cwells> ordered;
    ordered.reserve(candidates.size());
    for (const cwells& well : candidates) {
        ordered.push_back(well);
    }
    return ordered;
}

bool splitteronline(const cmines& first, const cmines& second)
{
    return first.startindex < second.startindex;
}

bool splitterremain(const cmines& first, const cmines& second)
{
    return first.remaining < second.remaining;
}

namespace {

// A mine still in its ramp-up in year index yearindex that still produces then.
bool youngandproducing(const cmines& mine, double rampyears, double yearindex)
{
    return mine.startindex + rampyears > yearindex && mine.endindex > yearindex;
}

// A mine that still produces in year index yearindex and has reserves: its remaining volume, as
// counted, above 0.
bool producingwithreserves(const cmines& mine, double remaining, double yearindex)
{
    return mine.endindex > yearindex && remaining > 0;
}

// The count of howmanyminestoremove over `count` candidates, candidate i being mineat(i) with the
// remaining volume remainingat(i).
template <typename Mineat, typename Remainingat>
double countremovals(std::size_t count, Mineat mineat, Remainingat remainingat, double rampyears, double yearindex,
                     double surplus, choosingbuffers& buffers)
{
    double removecount = 0;
    double urrsum = 0;
    bool covered = false;
    // Pass 1 visits the candidates by their start, oldest first, from the last.
    std::vector<sortkey>& order = buffers.order;
    stableorder(order, buffers.spare, count, [&](std::size_t i) { return mineat(i).startindex; });
    std::vector<std::size_t>& restlist = buffers.restlist;  // candidates, in visiting order
    restlist.clear();
    restlist.reserve(count);
    for (auto it = order.rbegin(); it != order.rend() && !covered; ++it) {
        const cmines& mine = mineat(it->rank);
        if (youngandproducing(mine, rampyears, yearindex)) {
            removecount += 1;
            urrsum += mine.urr;
            covered = urrsum > surplus;
        } else {
            restlist.push_back(it->rank);
        }
    }
    if (!covered && !restlist.empty()) {
        // Pass 2 visits them by their remaining volume, least first, as a stable sort of the rest
        // list leaves them: entry i names restlist[rank].
        stableorder(order, buffers.spare, restlist.size(), [&](std::size_t i) { return remainingat(restlist[i]); });
        for (auto it = order.begin(); it != order.end() && !covered; ++it) {
            const std::size_t candidate = restlist[it->rank];
            const cmines& mine = mineat(candidate);
            if (producingwithreserves(mine, remainingat(candidate), yearindex)) {
                removecount += 1;
                urrsum += mine.urr;
                covered = urrsum > surplus;
            }
        }
    }
    if (removecount == static_cast<double>(count)) {
        removecount -= 1;
    }
    return removecount;
}

}  // namespace

double howmanyminestoremove(const std::vector<cmines>& candidates, double rampyears, double yearindex, double surplus,
                            const std::vector<double>& /*minplateau*/)
{
    choosingbuffers buffers;
    return countremovals(
        candidates.size(), [&](std::size_t i) -> const cmines& { return candidates[i]; },
        [&](std::size_t i) { return candidates[i].remaining; }, rampyears, yearindex, surplus, buffers);
}

double howmanyminestoremove(const std::vector<cmines>& mines, const std::vector<minecandidate>& candidates,
                            double rampyears, double yearindex, double surplus,
                            const std::vector<double>& /*minplateau*/, choosingbuffers& buffers)
{
    return countremovals(
        candidates.size(), [&](std::size_t i) -> const cmines& { return mines.at(candidates[i].position); },
        [&](std::size_t i) { return candidates[i].remaining; }, rampyears, yearindex, surplus, buffers);
}

shutty2 shuttingmines2(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut,
                       const std::vector<double>& minplateau, std::ostream& out)
{
    choosingbuffers buffers;
    return shuttingmines2(std::move(candidates), rampyears, yearindex, toshut, minplateau, out, buffers);
}

shutty2 shuttingmines2(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut,
                       const std::vector<double>& minplateau, std::ostream& out, choosingbuffers& buffers)
{
    const std::size_t count = candidates.size();
    double selected = 0;
    shutty2 result;
    // The choice is made on positions in candidates; the mines move once, into the two lists.
    std::vector<std::size_t>& shut = buffers.taken;         // the mines taken, in selection order
    std::vector<std::size_t>& restlist = buffers.restlist;  // the mines the last pass passed over, in visiting order
    shut.clear();
    restlist.clear();
    restlist.reserve(count);
    // Pass 1 visits the mines by their start, oldest first, from the last.
    std::vector<sortkey>& order = buffers.order;
    stableorder(order, buffers.spare, count, [&](std::size_t i) { return candidates[i].startindex; });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (toshut > selected && youngandproducing(candidates[it->rank], rampyears, yearindex)) {
            selected += 1;
            shut.push_back(it->rank);
        } else {
            restlist.push_back(it->rank);
        }
    }
    if (toshut > selected && !restlist.empty()) {
        // Pass 2 visits the rest by their remaining volume, least first, as a stable sort of the
        // rest list leaves them: entry i names restlist[rank].
        stableorder(order, buffers.spare, restlist.size(),
                    [&](std::size_t i) { return candidates[restlist[i]].remaining; });
        std::vector<std::size_t>& passedover = buffers.passedover;
        passedover.clear();
        passedover.reserve(restlist.size());
        for (const sortkey& e : order) {
            const std::size_t position = restlist[e.rank];
            const cmines& mine = candidates[position];
            if (toshut > selected && producingwithreserves(mine, mine.remaining, yearindex)) {
                selected += 1;
                shut.push_back(position);
            } else {
                passedover.push_back(position);
            }
        }
        restlist.swap(passedover);
    }
    if (toshut > static_cast<double>(count)) {
        out << "too many mines shutting down" << '\n';
    }
    if (toshut > selected) {
        out << "warning too few mines removed " << selected << " " << toshut << " " << count << '\n';
    }
    result.backreserves = 0;
    if (selected >= 1) {
        const std::size_t putback = shut.back();
        shut.pop_back();
        const cmines& mine = candidates[putback];
        result.backreserves = mineproduction(mine, rampyears, yearindex, minplateau, out) + mine.remaining;
        restlist.push_back(putback);
    }
    result.shortfall = toshut - selected;
    const std::size_t kept = restlist.size();
    restlist.insert(restlist.end(), shut.begin(), shut.end());
    auto [keptmines, shutmines] = splitinorder(std::move(candidates), restlist, kept);
    result.kept = std::move(keptmines);
    result.shut = std::move(shutmines);
    return result;
}

}  // namespace supplysim
