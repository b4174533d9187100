#include "models/fieldcaptest.h"

#include "models/caprule.h"
#include "models/repeatedsum.h"

namespace supplysim {

tracedcurve::tracedcurve(const wellmodelsettings& settings, int startyear, std::pmr::memory_resource* scratch,
                         long long& work)
    : settings(settings), startyear(startyear), work(work), productions(scratch)
{
    // Room for the productions of the usual lives.
    productions.reserve(256);
}

void tracedcurve::trace(double u, double life)
{
    if (holds(u, life)) {
        return;
    }
    holdsacurve = true;
    heldurr = u;
    heldlife = life;
    productions.clear();
    const long long years = static_cast<long long>(truncatedint(life)) - startyear + 1;
    lifeyears = candidatehascurve(u, life) && years > 0 ? static_cast<std::size_t>(years) : 0;
}

// One total above the limit decides a rejection, whatever the other years hold: the test stops at
// the first, and looks first at the year (counted from the candidate's start) where the field's
// last rejection was found, since that year usually holds one again. An acceptance needs every
// year.
bool fieldcaptest::passes()
{
    if (!curve.nocurve() && !overcap(state.peaktrial)) {
        if (overcapatwitness()) {
            return reject();
        }
        double peak = 0.0;
        long long over = curve.first();
        if (!passesafter(0, peak, &over)) {
            state.capwitness = static_cast<int>(over - curve.first());
            return reject();
        }
        state.peaktrial = peak;
    }
    if (passesatpeak(state, settings.caplimit, settings.capfactor)) {
        return true;
    }
    return reject();
}

// Candidate i of the run meets the booked totals with i productions added, which repeatedsum gives
// without booking them. With productions of at least 0 those totals, the trial totals and the peak
// only grow from candidate to candidate, so the ones that pass are the first few.
std::size_t fieldcaptest::passingrun(std::size_t count)
{
    if (count < 8 || curve.nocurve() || overcap(state.peaktrial) || overcapatwitness()) {
        return 0;  // a few are tried as quickly one by one, a rejection at once by the test
    }
    double peak = 0.0;
    if (!passesafter(0, peak)) {
        return 0;
    }
    for (long long y = curve.first(); y <= curve.last(); ++y) {
        const double v = curve.at(y);
        if (!(v >= 0.0) || !std::isfinite(v)) {
            return 0;
        }
    }
    std::size_t good = 0;  // a candidate known to pass, and one known to fail
    double goodpeak = peak;
    std::size_t passing = count;
    if (passesafter(count - 1, peak)) {
        goodpeak = peak;
    } else {
        std::size_t bad = count - 1;
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            if (passesafter(middle, peak)) {
                good = middle;
                goodpeak = peak;
            } else {
                bad = middle;
            }
        }
        passing = good + 1;
    }
    state.peaktrial = goodpeak;
    state.peakaccepted = goodpeak;
    return passing;
}

// Whether the traced candidate passes after `booked` others of its curve have been booked, and the
// peak it leaves (the test stops at the first total over the cap, whose year goes to `over` when
// given).
bool fieldcaptest::passesafter(std::size_t booked, double& peak, long long* over)
{
    peak = state.peaktrial;
    if (overcap(peak)) {
        return false;
    }
    for (long long y = curve.first(); y <= curve.last(); ++y) {
        const double v = curve.at(y);
        work += workof(workkind::step, 1);
        const double* entry = entryat(state.capprofile, capprofileindex(settings, y));
        const double total = entry == nullptr ? 0.0
                             : booked == 0    ? *entry
                                              : repeatedsum(*entry, v, static_cast<long long>(booked), work);
        const double trial = total + v;
        if (trial > peak) {
            peak = trial;
            if (overcap(peak)) {
                if (over != nullptr) {
                    *over = y;
                }
                return false;
            }
        }
    }
    return true;
}

// The traced candidate's trial total in the year where the field's last traced rejection was found
// passes the cap: the candidate is rejected.
bool fieldcaptest::overcapatwitness()
{
    const long long witness = curve.first() + state.capwitness;
    if (state.capwitness <= 0 || witness > curve.last()) {
        return false;
    }
    work += workof(workkind::step, 2);
    const double trial = entryor0(state.capprofile, capprofileindex(settings, witness)) + curve.once(witness);
    return trial > state.peaktrial && overcap(trial);
}

// A peak whose weight passes the cap limit: no candidate is accepted with it.
bool fieldcaptest::overcap(double peak) const
{
    return supplysim::overcap(settings.caplimit, settings.capfactor, peak);
}

// Unlike the deposit step, a rejection puts the accepted peak back at once, whatever the unit; the
// callers count it.
bool fieldcaptest::reject()
{
    restoreacceptedpeak(state);
    return false;
}

}  // namespace supplysim
