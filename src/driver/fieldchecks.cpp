// The well side: values for which the well curve, the field step or the resource-set step have
// no defined outcome (divisions by zero, infinite or undefined well counts and field sizes, curves
// too long to book, fields that would start before their first year).
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "driver/fieldchecks.h"

#include "driver/cells.h"
#include "driver/columns.h"
#include "driver/memorychecks.h"
#include "driver/numberfits.h"
#include "models/fieldset.h"
#include "models/wellcurve.h"
#include "models/wholenumbers.h"
#include "runs/runlimits.h"
#include "runs/setup.h"

namespace supplysim {

namespace {

// Every field the set can create (1 to numberfields) must get a finite URR above 0 from the
// field-size curve. A field's share is smallest at an end of the curve, but rounding can leave a
// field inside it with nothing while both ends get something (70 fields of fieldsizeshape 38.5:
// field 69), so every field is tried, at one evaluation of the curve each, as the run makes when
// it creates them. As C(0) is 0, finite shares mean a finite curve at every field: the product
// totalurr x (1 - exp(...)) that overflows for a fieldsizeshape far below 0 (at the last field
// first, the terms being monotone in the field number) is caught with them.
void checkfieldsizes(const fieldsmodelsettings& sizes, const std::string& file, const inputrow& row,
                     problemlist& problems)
{
    const int last = std::max(1, truncatedint(sizes.numberfields));
    double below = fieldsizecurve(sizes, 0.0);
    for (int field = 1; field <= last; ++field) {
        const double upto = fieldsizecurve(sizes, field);
        const double urr = upto - below;  // fieldurrof(sizes, field) to the bit: field - 1.0 is exact
        below = upto;
        if (std::isfinite(urr) && urr > 0.0) {
            continue;
        }
        std::ostringstream text;
        text << "the field-size curve gives field " << field << " a URR of " << urr;
        if (std::isfinite(urr)) {
            text << ", not above 0 (fieldsizeshape too close to 0 or too steep for numberfields)";
        } else {
            text << ", not a finite number (totalurr x (1 - exp(-fieldsizeshape)) overflows)";
        }
        problems.push_back(cellproblem(file, row, fieldcolumn::fieldsizeshape, text.str()));
        return;
    }
}

// The Interaction values a run with field sets needs.
void checkfieldinteraction(const inputtables& tables, problemlist& problems)
{
    const double finalfrac = tables.interactionvalue(interactionline::finalfrac);
    if (!(finalfrac > 0.0 && finalfrac < 1.0)) {
        problems.push_back(interactionproblem(tables, interactionline::finalfrac,
                                              "finalfrac must lie strictly between 0 and 1 in a run with field sets"));
    }
    if (std::trunc(tables.interactionvalue(interactionline::yearoffset)) != 0.0) {
        problems.push_back(interactionproblem(tables, interactionline::yearoffset,
                                              "the year offset must truncate to 0 in a run with field sets (their "
                                              "fields would start before their first year)"));
    }
}

// The set's own values, each on its own: drilledfrac to fieldsizeshape.
void checkfieldvalues(const reservwelldata& f, const std::string& file, const inputrow& row, problemlist& problems)
{
    const auto positive = [&](double value, std::size_t column, const char* name) {
        if (!(value > 0.0)) {
            problems.push_back(cellproblem(file, row, column, std::string(name) + " must be above 0"));
        }
    };
    positive(f.drilledfrac, fieldcolumn::drilledfrac, "drilledfrac");
    positive(f.peakfrac, fieldcolumn::peakfrac, "peakfrac");
    if (!(f.declinefrac > 0.0 && f.declinefrac <= 1.0)) {
        problems.push_back(cellproblem(file, row, fieldcolumn::declinefrac, "declinefrac must be above 0 and at most 1"));
    }
    if (f.wellcurveexp < 0.0) {
        problems.push_back(cellproblem(file, row, fieldcolumn::wellcurveexp,
                                       "wellcurveexp may not be negative (later wells would get negative URRs)"));
    }
    positive(f.maxwellurr, fieldcolumn::maxwellurr, "maxwellurr");
    positive(f.numberfields, fieldcolumn::numberfields, "numberfields");
    if (f.numberfields > 0.0 && f.numberfields < 1.0) {
        problems.push_back(cellproblem(file, row, fieldcolumn::numberfields,
                                       "numberfields must be at least 1 (the first year creates field 1, which "
                                       "would get more than totalurr)"));
    }
    positive(f.totalurr, fieldcolumn::totalurr, "totalurr");
    if (!roundstofinitefloat(f.totalurr)) {
        problems.push_back(cellproblem(file, row, fieldcolumn::totalurr, totalurrfloatreason()));
    }
    const double sizedivisor = 1 - std::exp(-f.fieldsizeshape);
    if (sizedivisor == 0.0 || !std::isfinite(sizedivisor)) {
        problems.push_back(cellproblem(file, row, fieldcolumn::fieldsizeshape,
                                       "fieldsizeshape may not be 0 (the field-size curve divides by "
                                       "1 - exp(-fieldsizeshape), which must be a number other than 0)"));
    }
}

// A well's curve (ramp, plateau and decline) must end within `longestwellcurve` years.
void checkwellcurvelength(const reservwelldata& f, double finalfrac, const std::string& file, const inputrow& row,
                          problemlist& problems)
{
    const double length = wellcurvelength(f.peakfrac, f.declinefrac, finalfrac, f.rampyears);
    if (!(length <= longestwellcurve)) {
        problems.push_back(cellproblem(file, row, fieldcolumn::peakfrac,
                                       "a well's curve would last " + numbertext(length) +
                                           " years (ramp, plateau and decline), more than " +
                                           numbertext(longestwellcurve)));
    }
}

// Every check of one field set; a check whose values another has refused is not made.
void checkfieldset(const inputtables& tables, std::size_t i, double finalfrac, problemlist& problems)
{
    const std::string& file = tables.fieldpath;
    const reservwelldata& f = tables.fieldsets[i];
    const inputrow& row = tables.fieldsetrows.at(i);
    checkfieldvalues(f, file, row, problems);
    // A set of more fields than the memory checks allow is refused there; its last field is not
    // looked at here.
    if (!problems.refused(file, row, {fieldcolumn::numberfields, fieldcolumn::fieldsizeshape, fieldcolumn::totalurr}) &&
        f.numberfields <= maxfieldsperset) {
        checkfieldsizes(fieldsmodelsettingsfor(f, finalfrac, 0, 0), file, row, problems);
    }
    if (!(f.rampyears >= 0.0)) {
        problems.push_back(cellproblem(file, row, fieldcolumn::rampyears, "rampyears may not be negative"));
    }
    if (!f.prefchanges.empty() && cellgiven(row.cells, column::changevalue) &&
        !(f.prefchanges.front().drilledfrac > 0.0)) {
        problems.push_back(cellproblem(file, row, column::changevalue, "the changed drilledfrac must be above 0"));
    }
    if (!problems.refused(tables, {interactionline::finalfrac}) &&
        !problems.refused(file, row, {fieldcolumn::peakfrac, fieldcolumn::declinefrac, fieldcolumn::rampyears})) {
        checkwellcurvelength(f, finalfrac, file, row, problems);
    }
}

}  // namespace

void checkfieldinputs(const inputtables& tables, problemlist& problems)
{
    if (tables.fieldsets.empty()) {
        return;
    }
    checkfieldinteraction(tables, problems);
    const double finalfrac = tables.interactionvalue(interactionline::finalfrac);
    for (std::size_t i = 0; i < tables.fieldsets.size(); ++i) {
        checkfieldset(tables, i, finalfrac, problems);
    }
}

}  // namespace supplysim
