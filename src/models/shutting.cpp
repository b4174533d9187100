#include <algorithm>
#include <cstddef>
#include <ostream>
#include <utility>

#include "models/wells.h"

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

std::vector<cwells> ordershutwells(std::vector<cwells> candidates, double shutnetprev, double shutnet,
                                   std::ostream& out)
{
    if (static_cast<double>(candidates.size()) != shutnet - shutnetprev) {
        out << "number disagreement\n";
    }
    std::vector<cwells> ordered;
    ordered.reserve(candidates.size());
    for (const cwells& well : candidates) {
        ordered.push_back(well);
    }
    return ordered;
}

}  // namespace supplysim
