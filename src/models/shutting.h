// Choosing the units to shut: wells, the most depleted first; mines, the young ones first (newest
// first), then the least remaining. The field step and the deposit step call these when their
// target falls below last year's count.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

#include "models/minecurve.h"
#include "models/sortorder.h"
#include "models/wellcurve.h"

namespace supplysim {

// ---- wells --------------------------------------------------------------------------------

// The result of choosing wells to shut.
struct wellpair {
    std::vector<cwells> shut;  // the wells chosen to shut: sorted, or all candidates in their order when too few
    std::vector<cwells> kept;  // the wells that stay on production, in sorted order
    double shortfall = 0.0;    // wells asked for but not available to shut: toshut less the wells in shut
};

// Shutting order: true when first's remaining share of its URR is strictly below second's.
bool splitterpercentremain(const cwells& first, const cwells& second);
// Chooses `toshut` wells of `candidates`, the most depleted first. The candidates' storage becomes
// the larger of the two lists: a caller that drops its list moves it in.
wellpair shuttingwells(std::vector<cwells> candidates, double toshut, std::ostream& out);
// Writes "number disagreement" and a line end to out when `shut` wells, as a double, differ from
// shutnet - shutnetprev (a difference that is not a number differs).
void checkshutcount(std::size_t shut, double shutnetprev, double shutnet, std::ostream& out);
// The candidates unchanged, after checking their number against shutnet - shutnetprev.
std::vector<cwells> ordershutwells(std::vector<cwells> candidates, double shutnetprev, double shutnet,
                                   std::ostream& out);

// ---- mines --------------------------------------------------------------------------------

// The result of choosing mines to shut.
struct shutty2 {
    double shortfall = 0.0;     // toshut less the mines selected (the one put back included)
    std::vector<cmines> shut;   // the mines to shut, in selection order
    double backreserves = 0.0;  // production in yearindex plus remaining of the mine put back; 0 when none
    std::vector<cmines> kept;   // the mines that go on producing, the one put back last
};

// Unused beside shutty2.
struct shutty {
    std::vector<cmines> minelist;  // a list of mines; nothing reads or writes it
};

// Oldest start first.
bool splitteronline(const cmines& first, const cmines& second);
// Least remaining first.
bool splitterremain(const cmines& first, const cmines& second);

// How many mines must go so that their URR passes surplus: young mines first, newest first,
// then the least remaining first; never all candidates.
double howmanyminestoremove(const std::vector<cmines>& candidates, double rampyears, double yearindex, double surplus,
                            const std::vector<double>& minplateau);
// A mine of a list as the count sees it: where it stands, and the remaining volume it is counted
// with.
struct minecandidate {
    std::size_t position = 0;  // its index in the list of mines
    double remaining = 0.0;    // its remaining volume in the year index tested
};
// The lists the choosing of mines fills and empties in every call. A caller that keeps one from
// call to call (the run, for all its deposits) has their room found once instead of in every call;
// nothing in them is read from one call to the next.
struct choosingbuffers {
    std::vector<sortkey> order;            // a stable order's entries
    std::vector<sortkey> spare;            // the second list of its sort
    std::vector<std::size_t> restlist;     // the mines a pass passed over, by position
    std::vector<std::size_t> passedover;   // the mines the second pass passed over, by position
    std::vector<std::size_t> taken;        // the mines taken, by position
    std::vector<minecandidate> alive;      // a deposit's mines alive next year
};
// The same count over the mines of `mines` at the positions of `candidates`, in that order, each
// with the remaining volume given there in place of its own: the mines are not copied.
double howmanyminestoremove(const std::vector<cmines>& mines, const std::vector<minecandidate>& candidates,
                            double rampyears, double yearindex, double surplus,
                            const std::vector<double>& minplateau, choosingbuffers& buffers);
// Chooses toshut mines to shut, in the same order, and puts the last one selected back. The
// candidates' storage becomes the larger of the two lists: a caller that drops its list moves it in.
// Writes "too many mines shutting down" and "warning too few mines removed ..." to out.
shutty2 shuttingmines2(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut,
                       const std::vector<double>& minplateau, std::ostream& out);
shutty2 shuttingmines2(std::vector<cmines> candidates, double rampyears, double yearindex, double toshut,
                       const std::vector<double>& minplateau, std::ostream& out, choosingbuffers& buffers);

}  // namespace supplysim
