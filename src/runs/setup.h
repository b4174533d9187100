// The set-up of the units of a run from their input records: the fixed settings of a well-based
// resource set, and the settings and first state of a mine deposit. The yearly steps take only
// these, never the input records.
#pragma once

#include "models/deposit.h"
#include "models/fieldset.h"
#include "runs/records.h"

namespace supplysim {

// The settings of a resource set from its input record, the run's `finalfrac`, its start base and
// the run's truncated year offset.
fieldsmodelsettings fieldsmodelsettingsfor(const reservwelldata& record, double finalfrac, int startbase,
                                           int yearoffset);

// A deposit as the integrated run sets it up: its fixed settings and the state of its first call.
struct depositstart {
    depositsettings settings;
    painful state;
};

// Sets up a deposit from its record and the run's year offset: startbase = startyear +
// yearoffset (untruncated for the new-mine size, truncated in the settings), the first mine's
// size at startbase capped at totalurr, reserves = developed = reservesbooked = that size,
// growthlevel, maxdisruptionend, and the start values of the carried state (lastyear the ceiling
// of startbase + yearoffset). The disruption checks of the run are not made here.
depositstart startdeposit(const reservdata& record, double yearoffset);

}  // namespace supplysim
