/*
 * Computes the demand side of the yearly run: each kind's unit demand, grown year by year and
 * scaled by a curve of the year; the demand series points; the banded and excess shortages the
 * records read; and the shortages recomputed from the supply the records add. completemodel calls
 * firstyeardemand once, then in every pass yearlydemand, startsupplies, the records' steps and
 * updateshortages, in that order. The demandstate carries values from call to call: the scale and
 * the fuel shares that appendpoints writes are what updateshortages reads in the same pass. For a
 * demand type of neither mode, each entry point reports it and changes no values of that mode.
 */
#include "runs/demand.h"

#include <cmath>
#include <ostream>

#include "runs/scheduledchange.h"

namespace supplysim {

std::string demandtitleword(demandkind kind)
{
    switch (kind) {
    case demandkind::all:
        return "demandall";
    case demandkind::oil:
        return "demandoil";
    case demandkind::gas:
        return "demandgas";
    case demandkind::coal:
        return "demandcoal";
    }
    return "demandall";
}

// The match is exact and case-sensitive, so "oil" gives no kind, and its record neither selects
// shortages nor adds supply in the components mode.
std::optional<demandkind> kindoftype(const std::string& type)
{
    if (type == "Oil") {
        return demandkind::oil;
    }
    if (type == "Gas") {
        return demandkind::gas;
    }
    if (type == "Coal") {
        return demandkind::coal;
    }
    return std::nullopt;
}

// The text is kept beside the mode so that later reports can quote what was given.
demandtypereading readdemandtype(const std::string& demandtype)
{
    demandmode mode = demandmode::unknown;
    if (demandtype == "all") {
        mode = demandmode::all;
    } else if (demandtype == "components") {
        mode = demandmode::components;
    }
    return demandtypereading{demandtype, mode};
}

void reportdemandtype(std::ostream& out, demandtypesite site, const std::string& demandtype)
{
    out << "yo what demand type " << static_cast<int>(site) << " ?? " << demandtype << "\n";
}

// A generalized logistic curve: at y = midyear it gives early + (late - early) / (1 + q)^(1/nu),
// and with a positive rate and nu it tends to late as y grows.
double demandscalecurve(const modelparams& p, double y)
{
    const double e = std::exp((-p.demandscalerate * p.demandscalenu) * (y - p.demandscalemidyear));
    return p.demandscaleearly +
           (p.demandscalelate - p.demandscaleearly) / std::pow(1.0 + p.demandscaleq * e, 1.0 / p.demandscalenu);
}

// Algebraically the same curve as demandscalecurve, written with the difference reversed; it also
// tends to late.
double fraccoalcurve(const modelparams& p, double y)
{
    const double e = std::exp((-p.fraccoalrate * p.fraccoalnu) * (y - p.fraccoalmidyear));
    return p.fraccoalearly - (p.fraccoalearly - p.fraccoallate) / std::pow(1.0 + p.fraccoalq * e, 1.0 / p.fraccoalnu);
}

// With a positive rate it runs from early to late, passing their mean at midyear.
double fracgascurve(const modelparams& p, double y)
{
    return (p.fracgaslate - p.fracgasearly) / 2.0 * std::tanh((y - p.fracgasmidyear) * p.fracgasrate) +
           (p.fracgaslate + p.fracgasearly) / 2.0;
}

// A NaN share fails both comparisons and is returned unchanged, with no message.
double clampshare(double share, const char* name, std::ostream& out)
{
    if (share > 100.0 || share < 0.0) {
        out << "shoot " << name << " is wrong " << share << "\n";
        return share > 100.0 ? 100.0 : 0.0;
    }
    return share;
}

// With no shortage, unitdemand 10, maxunitdemand 10.5 and growthrate 0.1 give a candidate of
// 11.05, so the result is held at 10.5. A demand already above the maximum does not grow, but it
// still falls with the shortage. A NaN candidate returns 0.
double grownunitdemand(double unitdemand, double shortage, double growthrate, const modelparams& p)
{
    const double candidate = (std::exp(growthrate) - p.demandresponse * shortage) * unitdemand;
    if (candidate > p.maxunitdemand) {
        const double base = unitdemand > p.maxunitdemand ? unitdemand : p.maxunitdemand;
        const double lowered = base - unitdemand * p.demandresponse * shortage;
        // A large shortage would drive the demand below 0 here; it stops at 0 as below.
        return lowered > 0.0 ? lowered : 0.0;
    }
    return candidate > 0.0 ? candidate : 0.0;
}

// A symmetric dead band around 0. With width 0.1, a shortage of 0.3 gives 0.2 and a shortage of
// -0.05 gives 0. A NaN shortage gives 0.
double bandedof(double shortage, double deadbandwidth)
{
    if (shortage > 0.0) {
        const double lowered = shortage - deadbandwidth;
        return lowered > 0.0 ? lowered : 0.0;
    }
    const double raised = shortage + deadbandwidth;
    return raised < 0.0 ? raised : 0.0;
}

double excessof(double shortage, double excessthreshold)
{
    const double over = shortage - excessthreshold;
    return over > 0.0 ? over : 0.0;
}

// Without positive supply (0, negative or NaN) the previous shortage stands. Otherwise it is
// relative to supply: demand 12 and supply 10 give 0.2. It is held at 0 through the spin-up
// passes.
double updatedshortage(double shortage, double demand, double supply, int passindex, double spinupyears)
{
    if (!(supply > 0.0)) {
        return shortage;
    }
    const double updated = (demand - supply) / supply;
    return static_cast<double>(passindex) <= spinupyears ? 0.0 : updated;
}

demandstate startdemand(const modelparams& p)
{
    demandstate d;
    for (kinddemand& k : d.kinds) {
        k.unitdemand = p.initialunitdemand;
        k.shortage = 0.0;
    }
    d.growthrate = p.growthrate;
    return d;
}

namespace {

// Both values are narrowed to float, the series' precision.
mypair point(double year, double value)
{
    return mypair{static_cast<float>(year), static_cast<float>(value)};
}

// The share is a percentage of the kind's scaled unit demand.
double componentdemand(double share, const kinddemand& k, double demandscale)
{
    return share * k.unitdemand * demandscale / 100.0;
}

// The points of year y; demandscale is already that of y. A demand type of neither mode is
// reported at `site`.
void appendpoints(demandstate& d, const modelparams& p, const demandtypereading& demandtype, double y, demandtypesite site,
                  std::ostream& out)
{
    switch (demandtype.mode) {
    case demandmode::all: {
        kinddemand& all = d.of(demandkind::all);
        all.series.push_back(point(y, all.unitdemand * d.demandscale));
        break;
    }
    case demandmode::components: {
        d.fraccoal = clampshare(fraccoalcurve(p, y), "fraccoal", out);
        kinddemand& coal = d.of(demandkind::coal);
        coal.series.push_back(point(y, componentdemand(d.fraccoal, coal, d.demandscale)));
        d.fracgas = clampshare(fracgascurve(p, y), "fracgas", out);
        kinddemand& gas = d.of(demandkind::gas);
        gas.series.push_back(point(y, componentdemand(d.fracgas, gas, d.demandscale)));
        // The oil share is what remains of 100 after the clamped coal and gas shares, so those two
        // must be computed first. The shares stay in d for updateshortages.
        d.fracoil = clampshare(100.0 - d.fraccoal - d.fracgas, "fracoil", out);
        kinddemand& oil = d.of(demandkind::oil);
        oil.series.push_back(point(y, componentdemand(d.fracoil, oil, d.demandscale)));
        // The kind all's point is the float sum of the three points just added, not its own
        // unitdemand.
        const float coalgas = coal.series.back().value + gas.series.back().value;
        const float total = coalgas + oil.series.back().value;
        d.of(demandkind::all).series.push_back(mypair{static_cast<float>(y), total});
        break;
    }
    case demandmode::unknown:
        reportdemandtype(out, site, demandtype.text);
        break;
    }
}

void bandandexcess(kinddemand& k, const modelparams& p)
{
    k.bandedshortage = bandedof(k.shortage, p.deadbandwidth);
    k.excessshortage = excessof(k.shortage, p.excessthreshold);
}

void updateshortage(kinddemand& k, double demand, const modelparams& p, int passindex)
{
    k.shortage = updatedshortage(k.shortage, demand, k.supply, passindex, p.spinupyears);
}

}  // namespace

void firstyeardemand(demandstate& d, const modelparams& p, const demandtypereading& demandtype, double firstyear,
                     std::ostream& out)
{
    // The first year's unit demand is not grown; only the scale is set before the points are
    // added.
    d.demandscale = demandscalecurve(p, firstyear);
    appendpoints(d, p, demandtype, firstyear, demandtypesite::firstyeardemand, out);
}

void yearlydemand(demandstate& d, const modelparams& p, const demandtypereading& demandtype, double yearnext,
                  std::ostream& out)
{
    // The scale must be set before appendpoints, which reads it for this year's points.
    d.demandscale = demandscalecurve(p, yearnext);
    for (kinddemand& k : d.kinds) {
        // Each kind grows with the shortage left by the previous pass's updateshortages.
        k.unitdemand = grownunitdemand(k.unitdemand, k.shortage, d.growthrate, p);
    }
    appendpoints(d, p, demandtype, yearnext, demandtypesite::yearlydemand, out);
}

void startsupplies(demandstate& d, const modelparams& p, const demandtypereading& demandtype, std::ostream& out)
{
    // Supply restarts at 0 each pass. The banded and excess values come from the previous pass's
    // shortage, and the records read them while adding supply.
    for (kinddemand& k : d.kinds) {
        k.supply = 0.0;
    }
    switch (demandtype.mode) {
    case demandmode::all:
        bandandexcess(d.of(demandkind::all), p);
        break;
    case demandmode::components:
        bandandexcess(d.of(demandkind::oil), p);
        bandandexcess(d.of(demandkind::gas), p);
        bandandexcess(d.of(demandkind::coal), p);
        break;
    case demandmode::unknown:
        reportdemandtype(out, demandtypesite::startsupplies, demandtype.text);
        break;
    }
}

void applygrowthchange(double& growthrate, const std::vector<changer>& growthchanges, double currentyear)
{
    if (const changer* change = changeinyear(growthchanges, currentyear)) {
        growthrate = change->growthrate;
    }
}

void updateshortages(demandstate& d, const modelparams& p, const demandtypereading& demandtype, int passindex,
                     std::ostream& out)
{
    const demandmode mode = demandtype.mode;
    if (mode == demandmode::unknown) {
        reportdemandtype(out, demandtypesite::updateshortages, demandtype.text);
        return;
    }
    kinddemand& all = d.of(demandkind::all);
    // The kind all compares its own unitdemand times the scale with its supply, even in the
    // components mode, where its series point is the sum of the components.
    updateshortage(all, all.unitdemand * d.demandscale, p, passindex);
    if (mode == demandmode::components) {
        kinddemand& oil = d.of(demandkind::oil);
        updateshortage(oil, componentdemand(d.fracoil, oil, d.demandscale), p, passindex);
        kinddemand& gas = d.of(demandkind::gas);
        updateshortage(gas, componentdemand(d.fracgas, gas, d.demandscale), p, passindex);
        kinddemand& coal = d.of(demandkind::coal);
        updateshortage(coal, componentdemand(d.fraccoal, coal, d.demandscale), p, passindex);
    }
}

}  // namespace supplysim
