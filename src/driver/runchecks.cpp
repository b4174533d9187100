/*
 * Adds the whole-run problems: no field set or deposit record while neither table was refused, and
 * a negative recycling lag.
 */
#include "driver/runchecks.h"

namespace supplysim {

void checkruninputs(const inputtables& tables, problemlist& problems)
{
    // A refused table is reported by checktableinputs, so an empty table counts here only when
    // neither was refused.
    if (tables.fieldsets.empty() && tables.deposits.empty() && !tables.minerefusal.refused() &&
        !tables.fieldrefusal.refused()) {
        // Without a record the run has no first year.
        inputproblem p;
        p.file = tables.fieldpath;
        p.reason = "no record in this table nor in " + tables.minepath + "; the run needs at least one";
        problems.push_back(std::move(p));
    }
    if (tables.interactionvalue(interactionline::recyclelag) < 0.0) {
        problems.push_back(interactionproblem(tables, interactionline::recyclelag,
                                              "the recycling lag may not be negative (0 switches recycling off)"));
    }
}

}  // namespace supplysim
