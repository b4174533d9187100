// The choice of wells to shut.
#pragma once

#include <iosfwd>
#include <vector>

#include "models/wellcurve.h"

namespace supplysim {

// The result of choosing wells to shut.
struct wellpair {
    std::vector<cwells> shut;
    std::vector<cwells> kept;
    double shortfall = 0.0;  // wells asked for but not available to shut
};

// Shutting order: true when first's remaining share of its URR is strictly below second's.
bool splitterpercentremain(const cwells& first, const cwells& second);
// Chooses `toshut` wells of `candidates`, the most depleted first.
wellpair shuttingwells(std::vector<cwells> candidates, double toshut, std::ostream& out);
// The candidates unchanged, after checking their number against shutnet - shutnetprev.
std::vector<cwells> ordershutwells(std::vector<cwells> candidates, double shutnetprev, double shutnet,
                                   std::ostream& out);

}  // namespace supplysim
