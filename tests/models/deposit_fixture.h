// A small deposit for the tests of the yearly step: start base 2000, no year offset, ramp 2,
// new mines of peak 10 and URR 100 (life 12), cap off. With growthcoef 0 and growthlevel 0 the
// reserve target equals the booked reserves, so a state whose reserves, booked reserves and
// developed URR are equal leaves the targets alone: upgrades, depletion, opening, shutting and the
// bookkeeping can each be watched on their own.
//
// Such a mine books, from its first year index s on, 0.625, 5, 9.375, then 10 a year, and at the
// end 9.375, 5, 0.625: each year index t takes the cumulative curve from t - 0.5 to t + 0.5, and
// over the ramp the curve is 10 / (2 x 2) x (t - s)^2 (2.5 x 0.5^2 = 0.625, 2.5 x 1.5^2 - 0.625 = 5,
// 10 + 5 - 5.625 = 9.375).
#pragma once

#include <sstream>
#include <vector>

#include "models/deposit.h"

namespace supplysim::testsupport {

inline depositsettings quietsettings()
{
    depositsettings s;
    s.growthcoef = 0;
    s.rampyears = 2;
    s.totalurr = 10000;
    s.yearoffset = 0;
    s.startbase = 2000;
    s.capfactor = 0;
    s.caplimit = 0;
    s.upgradeyears = 1;
    s.peakearly = 10;
    s.peaklate = 10;
    s.peakmidyear = 2000;
    s.peaksteep = 0.1;
    s.lifeearly = 12;
    s.lifelate = 12;
    s.growthlevel = 0;
    return s;
}

// Reserves, booked reserves and developed URR all `booked`; profile zeros through 2029.
inline painful quietstate(double booked = 5000)
{
    painful st;
    st.profile.assign(30, 0.0);
    st.lastyear = 2029;
    st.reserves = booked;
    st.reservesbooked = booked;
    st.developed = booked;
    st.newminepeak = 10;
    st.newmineurr = 100;
    return st;
}

// A plain mine opened at year index `start` of the quiet deposit, nothing produced yet.
inline cmines plainmine(double start, double urr = 100, double peak = 10)
{
    cmines m;
    m.startindex = start;
    m.peak = peak;
    m.urr = urr;
    m.lifeyear = minelife(urr, peak, 2, 2000 + start - 1, {});
    m.endindex = m.lifeyear - 2000 + 1;
    m.initialurr = urr;
    m.remaining = urr;
    m.upgraded = -1;
    return m;
}

// Books the mine's plain production over its life into profile.
inline void book(painful& st, const cmines& m)
{
    for (double y = m.startindex; y <= m.endindex; y += 1) {
        st.profile.at(static_cast<std::size_t>(y - 1)) += prodmineattimet(m.urr, m.peak, 2, m.startindex, y, {});
    }
}

inline depositpass passat(double yearindex)
{
    depositpass p;
    p.yearindex = yearindex;
    return p;
}

}  // namespace supplysim::testsupport
