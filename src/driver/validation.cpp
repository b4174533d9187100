/*
 * Gathers every input problem into one list, then sorts it against the tables. The table checks
 * always run. The other six groups run only once the interaction table is complete, each adding to
 * the same list in a fixed order.
 */
#include "driver/validation.h"

#include <utility>

#include "driver/fieldchecks.h"
#include "driver/horizonchecks.h"
#include "driver/memorychecks.h"
#include "driver/minechecks.h"
#include "driver/outputchecks.h"
#include "driver/runchecks.h"
#include "driver/tablechecks.h"

namespace supplysim {

std::vector<inputproblem> validateinputs(const inputtables& tables, outputshaper shapeof, const runlimits& limits)
{
    problemlist found;
    checktableinputs(tables, found);
    // Without all 24 parameters no further check has its values.
    if (tables.interactionlines >= interactionline::count) {
        checkfieldinputs(tables, found);
        checkmineinputs(tables, found);
        checkruninputs(tables, found);
        checkmemoryinputs(tables, limits.memorylimit, found);
        checkhorizoninputs(tables, limits.horizon, found);
        checkoutputinputs(tables, shapeof, limits, found);
    }
    std::vector<inputproblem> problems = std::move(found).take();
    // Sorting comes after all groups have run, so the order in which problems were found does not
    // reach the result.
    sortproblems(problems, tables);
    return problems;
}

}  // namespace supplysim
