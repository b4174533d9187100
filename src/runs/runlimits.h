// The limits a run is held within, besides its horizon (runs/horizon.h): the memory it is charged
// and the work it does. Both are counted from the run's own lists and the models' work counts, never
// read from the allocator or the clock, so a run stops in the same year on every machine.
//
// Memory. Before the run, every well, field and mine a record may hold is charged what it was
// measured to take at its worst, and a field its profile as an estimate (the input checks refuse a
// run whose total passes `runmemorylimit`). While the run goes, the estimate gives way to what has
// grown: the run is charged the fixed part of its wells, fields and mines from the start, plus,
// every year, the lists that grow with the simulated years (each field's profile, the set's cap
// profile and production history, each deposit's profile, the series the run builds, the ones it
// makes at the end and the report sums the outputs will add up). When that passes the limit the run
// stops, as at the horizon.
//
// Work. Every model call reports the units of work it did (curve points traced, units stepped);
// the run adds them up, with a record's turn for every record in every pass, and the work of writing its
// outputs as they stand after the pass (runs/outputcharge.h), and stops, as at the horizon, once
// the sum passes the budget.
//
// Output. The bytes the outputs would take as they stand after a pass, each cell counted as wide
// as it can be, may not pass the output limit.
#pragma once

#include <cstddef>
#include <vector>

#include "runs/horizon.h"
#include "runs/outputcharge.h"
#include "runs/records.h"

namespace supplysim {

// What a run may take: its year columns, the bytes it is charged and the units of work it does.
inline constexpr double runmemorylimit = 3.0 * 1024 * 1024 * 1024;
// The budget of work is set from measurement. With the units weighed by what each kind costs
// (models/workunits.h), the runs measured that go on long enough to reach it do 0.9 to 1.05 billion
// units a second, so they stop after 5 to 6 minutes; the largest base of the benchmark, with every
// record capped at a 3000th of its URR, does 306.7 billion units in about 5 minutes and ends by
// itself.
inline constexpr long long runworkbudget = 320000000000LL;

// The work of a record's turn in a pass of the run, whatever its phase (its slot read and written,
// its production added), in the units of the models' work (models/workunits.h).
inline constexpr long long recordturnunits = 100;

// The bytes the outputs of a run may take: far above what the largest bench base writes (39 MB,
// charged 48 MB), far below what fills a disk.
inline constexpr long long runoutputlimit = 4LL * 1024 * 1024 * 1024;

struct runlimits {
    int horizon = runhorizon;                // year columns, from the earliest first year of any series
    long long memorylimit = static_cast<long long>(runmemorylimit);  // bytes the run may be charged
    long long workbudget = runworkbudget;    // units of work the run may do, its outputs' included
    long long outputlimit = runoutputlimit;  // bytes its outputs may take
};

// What the wells, fields and mines of a run are charged, as measured at their worst: a well (on line
// or waiting, its copy from the year before, and both again while the whole field shuts), a field
// (its lists; before the run also its profile, one value a year, over a span taken as four times its
// set's well curve), a mine (its lists, and their copies while the deposit shuts).
inline constexpr double bytesperwell = 160.0;
inline constexpr double bytesperfield = 1024.0;
inline constexpr double bytesperfieldyear = 8.0;
inline constexpr double fieldspanwellcurves = 4.0;
inline constexpr double bytespermine = 640.0;

// The longest well curve a run takes, in years (wellcurvelength, models/wellcurve.h).
inline constexpr double longestwellcurve = 10000.0;

// A field set's count: its wells (the larger of numberwells and totalurr / maxwellurr, plus one
// a field, since each field rounds its share up), its fields and its well curve in years (0 when
// the curve's values are refused). A value that is not a count above 0 counts 0.
struct fieldsetcount {
    double wells = 0.0;
    double fields = 0.0;
    double curve = 0.0;
};
fieldsetcount countfieldset(const reservwelldata& set, double finalfrac);
// What the check before the run charges the set: its wells and fields, and its fields' profiles
// as the estimate (bytesperfieldyear over fieldspanwellcurves times the curve).
double beforerunbytes(const fieldsetcount& count);
// What the run charges the set throughout: its wells and fields, the profiles left out.
double fixedbytes(const fieldsetcount& count);

// The smallest URR a new standard mine of the deposit can get, and the mines the deposit may
// hold: totalurr over that URR (0 for a deposit whose sizing values are not all above 0).
double smallestnewmineurr(const reservdata& deposit);
double depositmines(const reservdata& deposit);

// The bytes a run is charged from its first year for its records' wells, fields and mines, the
// sum of their fixed parts, rounded up.
long long fixedrunbytes(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                        double finalfrac);

// What grows with the years is charged by the length of each list, 8 bytes a value (a double, a
// series point), 4 bytes a value of a report row; a list of wells or mines beyond what the fixed
// part covers (bytesperwell of its cwells for every well a field may have, bytespermine of cmines
// for every mine a deposit may have) by the size of each unit more.
inline constexpr long long bytespervalue = 8;
inline constexpr long long bytesperreportvalue = 4;
long long listbytes(std::size_t values);

// A list that the models lengthen year after year (a profile, a production history) is kept
// between calls with room for an eighth more and at most a quarter more, instead of the room of
// twice its length that a vector's own growth can leave; the values stay as they are. It is
// charged by its length with that room, n + n / 4 + 8 values (none when empty): growinglistbytes.
void fitroom(std::vector<double>& list);
long long growinglistbytes(std::size_t values);
long long unitsbeyond(std::size_t units, double covered, std::size_t unitsize);

// The run's meter: the bytes charged and the units of work done so far.
struct runmeter {
    long long fixedbytes = 0;   // the records' fixed part
    long long recordbytes = 0;  // what the records' lists have grown to, as last measured
    long long runbytes = 0;     // the run's own series, as of the last pass
    long long workunits = 0;    // the models' work of every pass so far, with a record's turn a record a pass
    outputmeter output;         // the records' rows in the outputs, and how far their series reach
    outputcost outputs;         // what the outputs take as they stand after the last pass
    // What the checks of the limits saw: the largest charge, work and output bytes (the outputs'
    // part can shrink, when a deposit stopped in its years keeps no series after them).
    long long checkedbytes = 0;
    long long checkedwork = 0;
    long long checkedoutput = 0;

    long long bytes() const { return fixedbytes + recordbytes + runbytes + outputs.memory; }
    long long work() const;
    // Adds, saturating, so that no count can wrap.
    void addwork(long long units);
};

// The limit a pass reached, checked after its records have stepped (and noted in the meter), in
// this order: the horizon (the pass after next would not fit the span), the memory limit, the
// work budget, the output limit. A run whose limits are each at least what the meter's checks saw
// stops at none of the last three.
enum class runlimit { none, horizon, memory, work, output };
runlimit reachedlimit(runmeter& meter, const runlimits& limits, bool nextbutonefits);

}  // namespace supplysim
