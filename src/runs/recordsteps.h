// What one record does in a pass of a yearly run, shared by the integrated run and the wells-only
// run: the year frame of a pass, the disruption checks at set-up, the pending / running / stopped
// test, the watch on records that run without ever producing, and the whole step of a field set
// up to the addition of its production to the supply.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "models/deposit.h"
#include "models/fields.h"
#include "models/wholenumbers.h"
#include "runs/demand.h"
#include "runs/horizon.h"
#include "runs/records.h"

namespace supplysim {

// The production models a run steps: the real ones unless a test puts scripted ones in their
// place.
struct productionmodels {
    std::function<wellpainfulfields(wellpainfulfields, const fieldsmodelsettings&, int, bool, double, double,
                                    std::ostream&)>
        fields = fieldsmodel;
    std::function<painful(painful, const depositsettings&, const depositpass&, std::ostream&)> deposits =
        painfulmodelproc;
};

// The years of pass `passindex` (1-based) of a run whose first pass is in `firstyear`.
struct passframe {
    int passindex = 1;
    double currentyear = 0.0;  // firstyear + passindex - 1: the year whose supply the pass computes
    double yearnext = 0.0;     // firstyear + passindex: the year whose demand the pass computes
};
passframe passframeof(double firstyear, int passindex);

// The progress line of a pass: its current year in the default stream format.
void printprogress(std::ostream& out, const passframe& frame);

// "your disruptions make no sense" for a disruption that does not end after it starts, then
// "the disruptions overlap incorrectly " for neighbours that overlap. Changes nothing.
void checkdisruptions(const std::vector<disr>& disruptions, int recordnumber, std::ostream& out);

// `oilfactor`, `coalfactor` or `gasfactor` for the type "Oil", "Coal" or "Gas", else 1.0.
double typefactorof(const std::string& type, double oilfactor, double coalfactor, double gasfactor);

enum class recordphase { pending, running, stopped };
// Stopped once the run has stopped it (`runstopped`: the idle watch or the horizon); otherwise
// pending before runstart, running from it while the model keeps the record alive, stopped after
// that.
recordphase phaseof(double runstart, double currentyear, bool alive, bool runstopped);

// A record whose step runs without the production ever passing 0 (every unit it tries fails its
// cap test, so its final push repeats for ever) would keep the year loop going without end. After
// `idlelimit` consecutive running passes without production, and with no change record of its
// own still ahead, it counts as stopped: it is not stepped again and supplies 0.
//
// A production not above `idleproduction`, the threshold below which the deposit step itself takes
// next year's booked production for none, counts as none: a final push that leaves a rounding
// residue of URR opens a mine of about 1e-13 every year, which the cap admits while it rejects
// every real mine.
inline constexpr int idlelimit = 1000;
inline constexpr double idleproduction = 1e-7;

// Why the run stopped a record before its model ended it.
enum class stopcause {
    none,
    idlecap,        // idle while its cap test rejected units
    idlenothing,    // idle with no production at all
    idletiny,       // idle with some production, none above idleproduction
    horizonrunning, // still running when the run reached its horizon
    horizonpending, // not yet started when the run reached its horizon
};

struct idlewatch {
    int idlepasses = 0;
    bool stopped = false;
    int lastrunpass = 0;  // the last pass in which the record ran
    // Over the current run of idle passes: some production above 0, a unit the cap test rejected.
    bool produced = false;
    bool caprejected = false;
    stopcause cause = stopcause::none;
    int stoppass = 0;  // the pass after which the record no longer runs
};

// After a pass in which the record ran and produced `production`; `stillrunning` is what the
// model returned (a record the model itself ended is not stopped by the watch), `caprejections`
// the units its cap test rejected in the call.
void watchidle(idlewatch& watch, const passframe& frame, double production, bool stillrunning, bool changeahead,
               int caprejections);

// A record the run stopped, and why: the text that follows its title in the run's message.
struct stoppedrecord {
    std::string title;
    std::string reason;
};

// The reason of a record stopped by the watch or the horizon, in a run whose first year is
// `firstyear`.
std::string stopreason(const idlewatch& watch, double firstyear, int horizon);

// Stops, at the horizon, a record that would still be pending or running in the pass of `next`
// (the run's last): it is not stepped again and supplies 0, as after an idle stop.
void stopathorizon(idlewatch& watch, const passframe& next, double runstart, bool alive);

// The first year in which a record runs: startbase + yearoffset, the offset counting twice. A
// field set's startbase is its start year and the offset each truncated toward zero; a deposit's
// is startyear + yearoffset.
double fieldsetrunstart(double startyear, double yearoffset);
double depositrunstart(double startyear, double yearoffset);

// The first year of the integrated run and the earliest first year of any of its series (the
// demand series starts in the first year; a deposit's series in its runstart truncated).
struct runyears {
    double firstyear = 0.0;
    double earlieststart = 0.0;
};
runyears runyearsof(const std::vector<reservwelldata>& fieldsets, const std::vector<reservdata>& deposits,
                    double yearoffset);

// What one field set carries through a run.
struct fieldsetslot {
    fieldsmodelsettings settings;  // its drilledfrac, caplimit and capfactor are the ones a change replaces
    std::string title;
    std::string type;
    std::vector<chprefwell> prefchanges;
    int startbase = 0;
    double runstart = 0.0;  // startbase + yearoffset (the offset counts twice)
    double typefactor = 1.0;
    bool rescale = false;
    double recordproduction = 0.0;
    wellpainfulfields state;
    idlewatch watch;
};

// Copies of the record, startbase, runstart, the start state, then the disruption checks.
// `typefactor` is left at 1.0.
fieldsetslot setupfieldset(const reservwelldata& record, int recordnumber, double finalfrac, double yearoffset,
                           std::ostream& out);

// The smallest startyear over `records` in input order (a later one replaces the value only when
// it is strictly smaller, so a NaN never does); `found` tells whether there was any record.
template <typename Record>
void lowerfirstyear(const std::vector<Record>& records, double& firstyear, bool& found)
{
    for (const Record& r : records) {
        if (!found) {
            firstyear = r.startyear;
            found = true;
        } else if (firstyear > r.startyear) {
            firstyear = r.startyear;
        }
    }
}

// The two growth arguments of a field-set call.
struct fieldgrowtharguments {
    double wellgrowth = 0.0;
    double fieldgrowth = 0.0;
};

// One pass of one field set, up to but not including its addition to the supply: rescale
// cleared, the change record in its year, the growth-rate change, then the set's phase. A
// running set gets its growth arguments from `growth(slot)` (where the integrated run makes its
// shortage selection) and is stepped; a pending one produces 0, a stopped one what its history
// holds for the year. Returns true when the set was pending or ran.
template <typename Growth>
bool stepfieldset(fieldsetslot& slot, const passframe& frame, double& growthrate,
                  const std::vector<changer>& growthchanges, Growth growth, const productionmodels& models,
                  std::ostream& out);

// Entry k - 1 (k truncated toward zero) of what a stopped record's list holds for the year,
// k = yearnext - runstart; 0 when the list does not reach it.
double entryofstoppedrecord(const std::vector<double>& values, double k);

// The pieces of that step.
void applyfieldchange(fieldsetslot& slot, double currentyear);
void runfieldset(fieldsetslot& slot, const passframe& frame, const fieldgrowtharguments& growth,
                 const productionmodels& models, std::ostream& out);
double stoppedfieldproduction(const fieldsetslot& slot, const passframe& frame);

template <typename Growth>
bool stepfieldset(fieldsetslot& slot, const passframe& frame, double& growthrate,
                  const std::vector<changer>& growthchanges, Growth growth, const productionmodels& models,
                  std::ostream& out)
{
    slot.rescale = false;
    applyfieldchange(slot, frame.currentyear);
    applygrowthchange(growthrate, growthchanges, frame.currentyear);
    switch (phaseof(slot.runstart, frame.currentyear, slot.state.setalive, slot.watch.stopped)) {
    case recordphase::pending:
        slot.recordproduction = 0.0;
        return true;
    case recordphase::running:
        runfieldset(slot, frame, growth(slot), models, out);
        return true;
    case recordphase::stopped:
        slot.recordproduction = stoppedfieldproduction(slot, frame);
        return false;
    }
    return false;
}

// The series of a field set whose years are runstart + j, fraction kept.
std::vector<mypair> fieldsetseries(const fieldsetslot& slot);

}  // namespace supplysim
