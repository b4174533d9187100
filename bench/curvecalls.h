// The single-curve evaluations of one run, as the probed program (probedmain.cpp) sends them to the
// benchmark over a pipe: a stream of messages, each one kind byte and then the bytes of that kind's
// record. A minimum-plateau list is sent once, as a plateau message (its length, then its values),
// and named by its number (from 0, in the order sent) in the mine and upgrade messages after it.
// The stream ends with an end message: the program's own counts.
//
// This header names nothing of the library: both sides include it.
#pragma once

#include <cstdint>

namespace supplysim::bench {

struct curvecounts {
    std::uint64_t wells = 0;     // prodwellattimet
    std::uint64_t mines = 0;     // prodmineattimet, outside an upgraded-mine evaluation
    std::uint64_t upgrades = 0;  // upgradprodattimet
    bool operator==(const curvecounts&) const = default;
};

enum class callkind : std::uint8_t { well = 1, mine, upgrade, plateau, end };

struct wellmessage {
    double urr, declineurr, peak, starttime, time, finalfrac, rampyears;
};
struct minemessage {
    double urr, peak, rampyears, starttime, time;
    std::uint64_t plateau;
};
// The evaluation ignores its end index, which is therefore not sent.
struct upgrademessage {
    double urr, urratupgrade, peak, rampyears, starttime, time;
    std::uint64_t plateau;
    double upgradeage;
};
struct endmessage {
    curvecounts recorded;
    std::uint64_t nestedmines = 0;  // plain-mine evaluations made inside upgraded-mine ones
};

}  // namespace supplysim::bench
