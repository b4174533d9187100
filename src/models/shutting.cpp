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
        std::stable_sort(candidates.begin(), candidates.end(), splitterpercentremain);
        // toshut is a whole number no larger than the list here; a negative one shuts nothing.
        const std::size_t count = toshut > 0.0 ? static_cast<std::size_t>(toshut) : 0;
        const auto split = candidates.begin() + static_cast<std::ptrdiff_t>(count);
        choice.shut.assign(candidates.begin(), split);
        // The kept wells stay in the candidates' storage, which keeps its room to grow.
        candidates.erase(candidates.begin(), split);
        choice.kept = std::move(candidates);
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

bool producingwithreserves(const cmines& mine, double yearindex)
{
    return mine.endindex > yearindex && mine.remaining > 0;
}

}  // namespace

double howmanyminestoremove(std::vector<cmines> candidates, double rampyears, double yearindex, double surplus,
                            const std::vector<double>& /*minplateau*/)
{
    const std::size_t count = candidates.size();
    double removecount = 0;
    double urrsum = 0;
    bool covered = false;
    std::stable_sort(candidates.begin(), candidates.end(), splitteronline);
    std::vector<cmines> restlist;
    for (auto it = candidates.rbegin(); it != candidates.rend() && !covered; ++it) {
        if (youngandproducing(*it, rampyears, yearindex)) {
            removecount += 1;
            urrsum += it->urr;
            covered = urrsum > surplus;
        } else {
            restlist.push_back(*it);
        }
    }
    if (!covered && !restlist.empty()) {
        std::stable_sort(restlist.begin(), restlist.end(), splitterremain);
        for (auto it = restlist.begin(); it != restlist.end() && !covered; ++it) {
            if (producingwithreserves(*it, yearindex)) {
                removecount += 1;
                urrsum += it->urr;
                covered = urrsum > surplus;
            }
        }
    }
    if (removecount == static_cast<double>(count)) {
        removecount -= 1;
    }
    return removecount;
}

shutty2 shuttingmines2(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut,
                       const std::vector<double>& minplateau, std::ostream& out)
{
    const std::size_t count = candidates.size();
    double selected = 0;
    shutty2 result;
    std::stable_sort(candidates.begin(), candidates.end(), splitteronline);
    std::vector<cmines> restlist;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (toshut > selected && youngandproducing(*it, rampyears, yearindex)) {
            selected += 1;
            result.shut.push_back(*it);
        } else {
            restlist.push_back(*it);
        }
    }
    if (toshut > selected && !restlist.empty()) {
        std::stable_sort(restlist.begin(), restlist.end(), splitterremain);
        std::vector<cmines> passedover;
        for (const cmines& mine : restlist) {
            if (toshut > selected && producingwithreserves(mine, yearindex)) {
                selected += 1;
                result.shut.push_back(mine);
            } else {
                passedover.push_back(mine);
            }
        }
        restlist = std::move(passedover);
    }
    result.kept = std::move(restlist);
    if (toshut > static_cast<double>(count)) {
        out << "too many mines shutting down" << '\n';
    }
    if (toshut > selected) {
        out << "warning too few mines removed " << selected << " " << toshut << " " << count << '\n';
    }
    result.backreserves = 0;
    if (selected >= 1) {
        const cmines putback = result.shut.back();
        result.shut.pop_back();
        result.backreserves = mineproduction(putback, rampyears, yearindex, minplateau, out) + putback.remaining;
        result.kept.push_back(putback);
    }
    result.shortfall = toshut - selected;
    return result;
}

}  // namespace supplysim
