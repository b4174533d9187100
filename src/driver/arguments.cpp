/*
 * Turns the tables as read into the arguments of the integrated run. The Field and Mine records
 * are copied across, each parameter the Interaction table gives is taken by its line, and the rest
 * come from this program's fixed factors and fuel-share constants. The result still lacks its
 * output shape, which runfolder sets with outputshapeof before calling completemodel.
 */
#include "driver/arguments.h"

namespace supplysim {

runarguments buildrunarguments(const inputtables& tables)
{
    namespace il = interactionline;
    // args.outputs stays default here; runfolder computes it from the finished arguments.
    runarguments args;
    args.fieldsets = tables.fieldsets;
    args.deposits = tables.deposits;
    modelparams& p = args.params;
    p.finalfrac = tables.interactionvalue(il::finalfrac);
    p.yearoffset = tables.interactionvalue(il::yearoffset);
    p.initialunitdemand = tables.interactionvalue(il::initialunitdemand);
    p.growthrate = tables.interactionvalue(il::growthrate);
    p.maxunitdemand = tables.interactionvalue(il::maxunitdemand);
    p.demandresponse = tables.interactionvalue(il::demandresponse);
    p.wellgrowthfactor = tables.interactionvalue(il::wellgrowthfactor);
    p.reservegrowthfactor = tables.interactionvalue(il::reservegrowthfactor);
    p.fieldgrowthfactor = tables.interactionvalue(il::fieldgrowthfactor);
    p.deadbandwidth = tables.interactionvalue(il::deadbandwidth);
    p.upgradefactor = tables.interactionvalue(il::upgradefactor);
    p.excessthreshold = tables.interactionvalue(il::excessthreshold);
    p.spinupyears = tables.interactionvalue(il::spinupyears);
    // No table gives these three; at 1 each fuel's shortage feedback is left unscaled.
    p.oilfactor = resourcetypefactor;
    p.coalfactor = resourcetypefactor;
    p.gasfactor = resourcetypefactor;
    p.demandscalelate = tables.interactionvalue(il::demandscalelate);
    p.demandscaleearly = tables.interactionvalue(il::demandscaleearly);
    p.demandscalerate = tables.interactionvalue(il::demandscalerate);
    p.demandscalemidyear = tables.interactionvalue(il::demandscalemidyear);
    p.demandscaleq = tables.interactionvalue(il::demandscaleq);
    p.demandscalenu = tables.interactionvalue(il::demandscalenu);
    // These shape only the components demand mode, so with rundemandtype "all" they change no
    // result.
    p.fraccoalearly = fuelshare::coalearly;
    p.fraccoallate = fuelshare::coallate;
    p.fraccoalrate = fuelshare::coalrate;
    p.fraccoalmidyear = fuelshare::coalmidyear;
    p.fraccoalq = fuelshare::coalq;
    p.fraccoalnu = fuelshare::coalnu;
    p.fracgaslate = fuelshare::gaslate;
    p.fracgasearly = fuelshare::gasearly;
    p.fracgasrate = fuelshare::gasrate;
    p.fracgasmidyear = fuelshare::gasmidyear;
    args.demandtype = rundemandtype;
    // The leading 0.0 is fixed rather than read; the five values after it come from the
    // Interaction table in this order.
    args.recycleparams = {0.0,
                          tables.interactionvalue(il::recyclelag),
                          tables.interactionvalue(il::recycleearly),
                          tables.interactionvalue(il::recyclelate),
                          tables.interactionvalue(il::recyclerate),
                          tables.interactionvalue(il::recyclemidyear)};
    return args;
}

}  // namespace supplysim
