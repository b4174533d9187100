// Bounds on how many wells, fields and mines one record can ask for, and on the memory that all
// of them can take together, so that an input that would need more memory than a machine has is
// refused with a message instead of ending in a crash.
#include <cmath>
#include <string>

#include "driver/memorychecks.h"

#include "driver/columns.h"
#include "runs/runlimits.h"

namespace supplysim {

namespace {

// A whole count or size for a message; one past the range of a 64-bit integer in the default
// number format.
std::string bound(double value)
{
    if (!(std::fabs(value) < 9.0e18)) {
        return numbertext(value);
    }
    return std::to_string(static_cast<long long>(value));
}

// The run's wells, fields and mines, and the bytes they may take at most.
struct runcount {
    double wells = 0.0;
    double fields = 0.0;
    double mines = 0.0;
    double setbytes = 0.0;
    double depositbytes = 0.0;
};

void countset(runcount& count, const reservwelldata& f, double finalfrac)
{
    const fieldsetcount set = countfieldset(f, finalfrac);
    count.wells += set.wells;
    count.fields += set.fields;
    count.setbytes += beforerunbytes(set);
}

std::string counting(double n, const char* unit)
{
    return bound(n) + " " + unit + (n == 1.0 ? "" : "s");
}

// The limit in bytes, and in GiB where it is a whole number of them.
std::string limitbytes(double memorylimit)
{
    const double gibibyte = 1024.0 * 1024 * 1024;
    const double gib = memorylimit / gibibyte;
    return bound(memorylimit) + " bytes" + (gib >= 1 && std::trunc(gib) == gib ? " (" + bound(gib) + " GiB)" : "");
}

std::string runmemoryreason(const runcount& count, double memorylimit)
{
    return "the field sets and deposits together may hold " + counting(count.wells, "well") + ", " +
           counting(count.fields, "field") + " and " + counting(count.mines, "mine") + ", an estimated " +
           bound(count.setbytes + count.depositbytes) + " bytes; a run may take at most " + limitbytes(memorylimit) +
           ", taking " + bound(bytesperwell) + " bytes a well, " +
           bound(bytesperfield) + " a field and " + bound(bytesperfieldyear) + " a year of its profile (" +
           bound(fieldspanwellcurves) + " times its well curve), " + bound(bytespermine) + " a mine";
}

// Each set's wells and fields within their bounds; the sets' counts added to the run's.
void checksetcounts(const inputtables& tables, problemlist& problems, runcount& count)
{
    const double finalfrac = tables.interactionvalue(interactionline::finalfrac);
    for (std::size_t i = 0; i < tables.fieldsets.size(); ++i) {
        const reservwelldata& f = tables.fieldsets[i];
        const inputrow& row = tables.fieldsetrows.at(i);
        if (f.numberwells > maxwellsperset) {
            problems.push_back(cellproblem(tables.fieldpath, row, fieldcolumn::numberwells,
                                           "more than " + bound(maxwellsperset) + " wells in one set"));
        }
        if (!problems.refused(tables.fieldpath, row, {fieldcolumn::maxwellurr, fieldcolumn::totalurr}) && f.maxwellurr > 0.0 &&
            f.totalurr / f.maxwellurr > maxwellsperset) {
            problems.push_back(cellproblem(tables.fieldpath, row, fieldcolumn::maxwellurr,
                                           "totalurr / maxwellurr asks for more than " + bound(maxwellsperset) +
                                               " wells in one set"));
        }
        if (f.numberfields > maxfieldsperset) {
            problems.push_back(cellproblem(tables.fieldpath, row, fieldcolumn::numberfields,
                                           "more than " + bound(maxfieldsperset) + " fields in one set"));
        }
        // A set whose counts another check refused (a totalurr past the largest float, say) is
        // named there; its counts would only swell the total.
        if (!problems.refused(tables.fieldpath, row,
                              {fieldcolumn::numberwells, fieldcolumn::maxwellurr, fieldcolumn::numberfields,
                               fieldcolumn::totalurr})) {
            countset(count, f, finalfrac);
        }
    }
}

// Each deposit's mines within their bound; the deposits' counts added to the run's.
void checkdepositcounts(const inputtables& tables, problemlist& problems, runcount& count)
{
    for (std::size_t i = 0; i < tables.deposits.size(); ++i) {
        const reservdata& d = tables.deposits[i];
        const inputrow& row = tables.depositrows.at(i);
        // peakearly, peaklate, lifeearly, lifelate, rampyears, totalurr: each refused by the mine
        // checks unless above 0.
        if (problems.refused(tables.minepath, row,
                              {minecolumn::peakearly, minecolumn::peaklate, minecolumn::lifeearly, minecolumn::lifelate,
                               minecolumn::rampyears, minecolumn::totalurr}) ||
            !(d.peakearly > 0.0 && d.peaklate > 0.0 && d.lifeearly > 0.0 && d.lifelate > 0.0 && d.rampyears > 0.0 &&
              d.totalurr > 0.0)) {
            continue;
        }
        const double mines = d.totalurr / smallestnewmineurr(d);
        if (!(mines <= maxminesperdeposit)) {
            problems.push_back(cellproblem(tables.minepath, row, minecolumn::totalurr,
                                           "the deposit could need more than " + bound(maxminesperdeposit) +
                                               " mines (totalurr over the smallest new-mine URR)"));
        }
        // The mines the run's meter charges the deposit for, by the same rule.
        const double charged = depositmines(d);
        count.mines += charged;
        count.depositbytes += charged * bytespermine;
    }
}

}  // namespace

void checkmemoryinputs(const inputtables& tables, long long memorylimit, problemlist& problems)
{
    const double limit = static_cast<double>(memorylimit);
    const std::size_t before = problems.size();
    runcount count;
    checksetcounts(tables, problems, count);
    checkdepositcounts(tables, problems, count);
    // A record over its own bound is named above; the run's total would only repeat it.
    if (problems.size() == before && count.setbytes + count.depositbytes > limit) {
        inputproblem p;
        p.file = count.setbytes >= count.depositbytes ? tables.fieldpath : tables.minepath;
        p.reason = runmemoryreason(count, limit);
        problems.push_back(std::move(p));
    }
}

}  // namespace supplysim
