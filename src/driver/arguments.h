// The arguments of the one integrated run, built from the tables as read.
#pragma once

#include "driver/inputtables.h"
#include "runs/modelparams.h"

namespace supplysim {

// The fixed values of the run that no table gives. The three resource-type factors scale each
// fuel's shortage feedback; at 1 they leave it as it is.
inline constexpr double resourcetypefactor = 1.0;
// The demand mode: one total demand, no split by fuel.
inline constexpr const char* rundemandtype = "all";

// The fuel-share curves, in percent of the total demand, by which the "components" demand mode
// splits demand into coal, gas and oil (oil takes what the other two leave). They are constants
// of this program, not read from the Interaction table, and since the run uses the "all" mode
// they change no result; with them the shares in 1966 are about 35.9 coal, 15.9 gas and 48.1 oil.
// The coal share falls from `coalearly` to `coallate` along a generalised logistic curve (rate,
// mid-year, Q and nu); the gas share rises from `gasearly` to `gaslate` along a tanh curve.
namespace fuelshare {
inline constexpr double coalearly = 100.0;
inline constexpr double coallate = 29.5;
inline constexpr double coalrate = 0.03;
inline constexpr double coalmidyear = 1966.0;
inline constexpr double coalq = 10.0;
inline constexpr double coalnu = 25.0;
inline constexpr double gaslate = 27.0;
inline constexpr double gasearly = 0.0;
inline constexpr double gasrate = 0.03;
inline constexpr double gasmidyear = 1960.0;
}  // namespace fuelshare

// The arguments of the integrated run from the tables: the records, the Interaction values,
// the fixed type factors and fuel-share constants, "all", no growth changes, the
// recycling parameters behind a leading 0.0. What the outputs will take (`outputs`) is left to the
// output side (driver/outputshape.h).
runarguments buildrunarguments(const inputtables& tables);

}  // namespace supplysim
