// The field step's candidates under the cap: the curve of the candidate being placed, traced from
// the step's year on and kept for the next candidate of the same curve (`tracedcurve`), and the cap
// test of that candidate, alone or as a run of candidates of its curve, against the set's
// capprofile and the field's carried peaks (`fieldcaptest`).
//
// The test gives the verdict of the plain rule, a candidate passing when caplimit stays at or
// above capfactor times the peak of peaktrial and every trial total of its life, with less work:
// it stops at the first total over the limit, looks first at the year where the field's last
// traced rejection was found (`capwitness`), and finds how many of a run of candidates pass by
// halving.
#pragma once

#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <vector>

#include "models/fieldstep.h"
#include "models/wellcurve.h"
#include "models/wholenumbers.h"
#include "models/workunits.h"

namespace supplysim {

// Production in the year centred on y of a well of the field's curve with URR u starting in s,
// one well point of `work`. A curve of URR 0 has no shape (it would divide 0 by 0): it produces
// nothing, and nothing is evaluated.
inline double fieldwellproduction(const wellmodelsettings& settings, double u, double s, double y, long long& work)
{
    if (u == 0.0) {
        return 0.0;
    }
    work += workof(workkind::wellpoint, 1);
    return prodwellattimet(u, u * settings.declinefrac, u * settings.peakfrac, s, y, settings.finalfrac,
                           settings.rampyears);
}

// The capprofile index of calendar year y (the list access truncates it).
inline double capprofileindex(const wellmodelsettings& settings, long long y)
{
    return static_cast<double>(y) - settings.startbase;
}

// A candidate of URR u and life L has a curve: a URR that is not 0 and a finite life.
inline bool candidatehascurve(double u, double life)
{
    return u != 0.0 && std::isfinite(life);
}

// The productions of the candidate being placed, a well starting in the step's year, one per year
// from that year on, as far as they have been needed: its cap test, its booking and its first
// year's take read them instead of evaluating the curve again, and so does the next candidate of
// the same curve. A cap test that finds the candidate over the cap stops there, so a rejected
// candidate's productions may stop short of its life.
class tracedcurve {
public:
    // `scratch` holds the productions; `work` counts the curve points evaluated.
    tracedcurve(const wellmodelsettings& settings, int startyear, std::pmr::memory_resource* scratch, long long& work);

    // Makes the candidate of URR u and life L the one traced; the productions are kept when the
    // curve held is that one already.
    void trace(double u, double life);

    // The curve held is the one of URR u and life L (to the bit).
    bool holds(double u, double life) const { return holdsacurve && samebits(heldurr, u) && samebits(heldlife, life); }

    // The traced candidate's production in year y (y at or after its start, within its life),
    // evaluated the first time it is asked for.
    double at(long long y)
    {
        const auto k = static_cast<std::size_t>(y - startyear);
        while (productions.size() <= k) {
            productions.push_back(fieldwellproduction(settings, heldurr, startyear,
                                                      static_cast<double>(startyear) + productions.size(), work));
        }
        return productions[k];
    }

    // The traced candidate's production in year y, without tracing the years before it.
    double once(long long y) const
    {
        const auto k = static_cast<std::size_t>(y - startyear);
        return k < productions.size() ? productions[k]
                                      : fieldwellproduction(settings, heldurr, startyear, static_cast<double>(y), work);
    }

    // The first year of the traced candidate, the step's year.
    long long first() const { return startyear; }
    // The last year of its life (before the first without a curve).
    long long last() const { return startyear + static_cast<long long>(lifeyears) - 1; }
    // The traced candidate has no curve: it produces nothing and the cap test reads no year of it.
    bool nocurve() const { return lifeyears == 0; }

private:
    const wellmodelsettings& settings;
    int startyear = 0;                     // the step's year, where every candidate starts
    long long& work;                       // the step's units of work
    bool holdsacurve = false;              // a candidate's curve has been traced in this call
    double heldurr = 0.0;                  // the URR of the curve held
    double heldlife = 0.0;                 // the life of the curve held
    std::pmr::vector<double> productions;  // its productions from startyear on, as far as traced
    std::size_t lifeyears = 0;             // years from startyear through its life; 0 without a curve
};

// The cap test of the field step's traced candidate against the set's capprofile and the field's
// carried peaks (peaktrial, peakaccepted) and witness year (capwitness), all in `state`. A verdict
// leaves the peaks as the plain rule does: an accepted candidate raises both to its peak, a
// rejected one puts peaktrial back at peakaccepted. The caller books what passes.
class fieldcaptest {
public:
    fieldcaptest(wellpainful& state, const wellmodelsettings& settings, tracedcurve& curve, long long& work)
        : state(state), settings(settings), curve(curve), work(work)
    {
    }

    // The traced candidate passes the test.
    bool passes();

    // How many of `count` candidates of the traced curve, tried one after another with each
    // accepted one booked before the next, pass: the first few, found by halving, the peaks left
    // as the last one's test leaves them. 0 decides nothing and changes nothing: each candidate is
    // then left to its own test (a run of fewer than 8, a first candidate that fails, a curve with
    // a production below 0 or not finite).
    std::size_t passingrun(std::size_t count);

private:
    bool passesafter(std::size_t booked, double& peak, long long* over = nullptr);
    bool overcapatwitness();
    bool overcap(double peak) const;
    bool reject();

    wellpainful& state;
    const wellmodelsettings& settings;
    tracedcurve& curve;
    long long& work;
};

}  // namespace supplysim
