// Production models with scripted results for the tests of the yearly runs.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runs/productionmodels.h"
#include "runs/recordphase.h"

namespace supplysim::testsupport {

// Production models with scripted results, keyed by the record's totalurr, that note what each
// call received.
struct fieldcall {
    double key = 0.0;
    int startbase = 0;
    int yearoffset = 0;
    int yearnext = 0;
    bool rescale = false;
    double wellgrowth = 0.0;
    double fieldgrowth = 0.0;
    double drilledfrac = 0.0;
    double caplimit = 0.0;
};

struct depositcall {
    double key = 0.0;
    int startbase = 0;
    int yearoffset = 0;
    double yearindex = 0.0;
    bool rescale = false;
    double growthcoef = 0.0;
    double growthcoefold = 0.0;
    double caplimit = 0.0;
    double excess = 0.0;
    double reservegrowth = 0.0;
};

// Call i of a field set produces script[i]; the last call of the script returns setalive false.
// An empty script produces 0 and stays alive for ever.
// A deposit's profile is its script; call with year index y produces profile[y - 1] and the
// call with year index `ends` returns active false.
// Every call of a record whose key is in `caprejecting` reports one unit its cap test rejected,
// and every call reports `workpercall` units of work.
struct scriptedmodels {
    std::map<double, std::vector<double>> fieldscripts;
    std::map<double, std::pair<std::vector<double>, double>> depositscripts;
    std::set<double> caprejecting;
    long long workpercall = 0;
    std::vector<fieldcall> fieldcalls;
    std::vector<depositcall> depositcalls;

    productionmodels models()
    {
        productionmodels m;
        m.fields = [this](wellpainfulfields state, const fieldsmodelsettings& s, const fieldsetpass& pass,
                          std::ostream&) {
            fieldcalls.push_back({s.totalurr, s.startbase, s.yearoffset, pass.yearnext, pass.rescale, pass.wellgrowth,
                                  pass.fieldgrowth, s.drilledfrac, s.caplimit});
            const std::vector<double>& script = fieldscripts.at(s.totalurr);
            const std::size_t n = state.prodhistory.size();
            state.thisyear = script.empty() ? 0.0 : script.at(n);
            state.prodhistory.push_back(state.thisyear);
            state.setalive = script.empty() || n + 1 < script.size();
            state.caprejections = caprejecting.count(s.totalurr) > 0 ? 1 : 0;
            state.workunits = workpercall;
            return state;
        };
        m.deposits = [this](painful state, const depositsettings& s, const depositpass& pass, std::ostream&) {
            depositcalls.push_back({s.totalurr, s.startbase, s.yearoffset, pass.yearindex, pass.rescale, s.growthcoef,
                                    s.growthcoefold, s.caplimit, pass.excess, pass.reservegrowth});
            const auto& [profile, ends] = depositscripts.at(s.totalurr);
            state.profile = profile;
            state.lastyear = s.yearoffset + s.startbase + static_cast<double>(profile.size()) - 1;
            const auto i = static_cast<std::size_t>(pass.yearindex) - 1;
            state.thisyear = i < profile.size() ? profile[i] : 0.0;
            state.active = pass.yearindex < ends;
            state.caprejections = caprejecting.count(s.totalurr) > 0 ? 1 : 0;
            state.workunits = workpercall;
            return state;
        };
        return m;
    }
};

inline reservwelldata fieldset(double startyear, double key, const std::string& name)
{
    reservwelldata r;
    r.startyear = startyear;
    r.totalurr = key;
    r.drilledfrac = 0.5;
    r.caplimit = 1.0;
    r.title = name + "+b+c+d+e+f";
    r.type = "unused";
    return r;
}

// A deposit of mines of peak 1 and life 10, keyed by its totalurr.
inline reservdata deposit(double startyear, double key, const std::string& name)
{
    reservdata r;
    r.startyear = startyear;
    r.totalurr = key;
    r.peakearly = 1.0;
    r.peaklate = 1.0;
    r.lifeearly = 10.0;
    r.lifelate = 10.0;
    r.rampyears = 1.0;
    r.growthcoef = 5.0;
    r.caplimit = 1.0;
    r.title = name + "+b+c+d+e+f";
    r.type = "unused";
    return r;
}

}  // namespace supplysim::testsupport
