/*
 * Checks how one field's step state is moved into and out of the set's per-field lists. putfield
 * stores a field at an index, takefield moves it back out and leaves those list elements empty,
 * and growfieldlists appends fields for new indices without touching the ones already stored. The
 * set's capprofile goes out with the field that is taken, and the test moves it back before
 * putting the field in. Figures of a single call, such as thisyear, caprejections and workunits,
 * are not stored per field and come back as zero. The file also checks the first state of a new
 * field, the set's start state, and that the member list alone decides what each move carries.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "models/fieldset.h"
#include "models/fieldstate.h"
#include "models/fieldstep.h"

namespace supplysim {
namespace {

// Flattens each well to its start year, end year, remaining and URR, so that two lists of wells
// can be compared element by element with EXPECT_EQ on plain arrays.
std::vector<std::array<double, 4>> rows(const std::vector<cwells>& wells)
{
    std::vector<std::array<double, 4>> out;
    for (const cwells& w : wells) {
        out.push_back({w.startyear, w.endyear, w.remaining, w.urr});
    }
    return out;
}

// A field whose carried members all differ from each other and from the values of a first step;
// `flip` gives a second field that differs from the first in every member, the flags included.
wellpainful filledfield(bool flip)
{
    // The plain field's numbers run from 1.5 to 45, and the offset of 100 moves every number of
    // the flipped field past them. The booleans are negated instead, so each member tells the two
    // fields apart.
    const double d = flip ? 100.0 : 0.0;
    wellpainful f;
    f.peakaccepted = 1.5 + d;
    f.peaktrial = 2.5 + d;
    f.profile = {3.5 + d, 4.5 + d};
    f.lastyear = 2031 + d;
    f.prevonline = {{5 + d, 6 + d, 7 + d, 8 + d}};
    f.online = {{9 + d, 10 + d, 11 + d, 12 + d}, {13 + d, 14 + d, 15 + d, 16 + d}};
    f.waiting = {{17 + d, 18 + d, 19 + d, 20 + d}, {21 + d, 22 + d, 23 + d, 24 + d}, {25 + d, 26 + d, 27 + d, 28 + d}};
    f.wellstarget = 29 + d;
    f.wellsprev = 30 + d;
    f.cumprod = 31.5 + d;
    f.indisruption = !flip;
    f.indisruptionprev = flip;
    f.disruptionindex = 32 + d;
    f.disruptionflag = flip;
    f.targetatdisruption = 33 + d;
    f.shutnet = 34 + d;
    f.shutnetprev = 35 + d;
    f.active = flip;
    f.shuttotal = 36 + d;
    f.cumprodprev = 37.5 + d;
    f.wellscontinuous = 38.5 + d;
    f.generated = 39 + static_cast<int>(d);
    f.generatedprev = 40 + static_cast<int>(d);
    f.generatedurr = 41.5 + d;
    f.finalpush = !flip;
    f.capwitness = 42 + static_cast<int>(d);
    // What a step reports of its own call, which the set does not keep per field.
    f.thisyear = 43.5;
    f.caprejections = 44;
    f.workunits = 45;
    return f;
}

// Compares only the members the set keeps per field. capprofile and the call's own figures are
// left out because a round trip does not keep them.
void expectcarried(const wellpainful& got, const wellpainful& want)
{
    EXPECT_EQ(got.peakaccepted, want.peakaccepted);
    EXPECT_EQ(got.peaktrial, want.peaktrial);
    EXPECT_EQ(got.profile, want.profile);
    EXPECT_EQ(got.lastyear, want.lastyear);
    EXPECT_EQ(rows(got.prevonline), rows(want.prevonline));
    EXPECT_EQ(rows(got.online), rows(want.online));
    EXPECT_EQ(rows(got.waiting), rows(want.waiting));
    EXPECT_EQ(got.wellstarget, want.wellstarget);
    EXPECT_EQ(got.wellsprev, want.wellsprev);
    EXPECT_EQ(got.cumprod, want.cumprod);
    EXPECT_EQ(got.indisruption, want.indisruption);
    EXPECT_EQ(got.indisruptionprev, want.indisruptionprev);
    EXPECT_EQ(got.disruptionindex, want.disruptionindex);
    EXPECT_EQ(got.disruptionflag, want.disruptionflag);
    EXPECT_EQ(got.targetatdisruption, want.targetatdisruption);
    EXPECT_EQ(got.shutnet, want.shutnet);
    EXPECT_EQ(got.shutnetprev, want.shutnetprev);
    EXPECT_EQ(got.active, want.active);
    EXPECT_EQ(got.shuttotal, want.shuttotal);
    EXPECT_EQ(got.cumprodprev, want.cumprodprev);
    EXPECT_EQ(got.wellscontinuous, want.wellscontinuous);
    EXPECT_EQ(got.generated, want.generated);
    EXPECT_EQ(got.generatedprev, want.generatedprev);
    EXPECT_EQ(got.generatedurr, want.generatedurr);
    EXPECT_EQ(got.finalpush, want.finalpush);
    EXPECT_EQ(got.capwitness, want.capwitness);
}

TEST(Fieldstate, EveryCarriedMemberSurvivesRoundTripsAndGrowth)
{
    wellpainfulfields state = startfieldsstate();
    // Every per-field list has to reach index 2 before putfield writes fields 0 to 2.
    growfieldlists(state, 3);
    putfield(state, 0, filledfield(true));
    putfield(state, 1, filledfield(false));
    putfield(state, 2, filledfield(true));
    state.capprofile = {7.0, 8.0};

    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        // Field 1 is taken on each trip, so each trip shows that the previous putfield restored it
        // in full. Trips 1 and 2 also come after a grow, to 4 and then 5 fields.
        wellpainful field = takefield(state, 1);
        expectcarried(field, filledfield(false));
        // The set's capprofile goes with the field to its step; the call's own figures do not.
        EXPECT_EQ(field.capprofile, (std::vector<double>{7.0, 8.0}));
        EXPECT_TRUE(state.capprofile.empty());
        EXPECT_EQ(field.thisyear, 0.0);
        EXPECT_EQ(field.caprejections, 0);
        EXPECT_EQ(field.workunits, 0);
        // If capprofile were not moved back here, the set's copy would stay empty and the next
        // trip's check for {7, 8} would fail.
        state.capprofile = std::move(field.capprofile);
        putfield(state, 1, std::move(field));
        // Growing the lists for new fields keeps the fields there are.
        growfieldlists(state, 4 + trip);
    }
    expectcarried(takefield(state, 0), filledfield(true));
    expectcarried(takefield(state, 2), filledfield(true));
    // Index 5 exists only after the last grow, to 6 fields. A field added by growing reads back
    // with an empty profile, a zero target and active set to false.
    const wellpainful added = takefield(state, 5);
    EXPECT_TRUE(added.profile.empty());
    EXPECT_EQ(added.wellstarget, 0.0);
    EXPECT_FALSE(added.active);
}

TEST(Fieldstate, TakingAFieldOutMovesItsWellsAndProfile)
{
    wellpainfulfields state = startfieldsstate();
    growfieldlists(state, 1);
    putfield(state, 0, filledfield(false));
    const wellpainful field = takefield(state, 0);
    EXPECT_EQ(field.waiting.size(), 3u);
    // The lists' elements are left empty, not copied: each field's wells are held once.
    EXPECT_TRUE(state.profile.at(0).empty());
    EXPECT_TRUE(state.prevonline.at(0).empty());
    EXPECT_TRUE(state.online.at(0).empty());
    EXPECT_TRUE(state.waiting.at(0).empty());
    // The index is checked, so asking for field 1 of a one-field set throws std::out_of_range
    // instead of reading past the lists.
    EXPECT_THROW(takefield(state, 1), std::out_of_range);
}

TEST(Fieldstate, FirstStepStateOfAField)
{
    // A field started in 2010 begins with one profile entry of 0, lastyear at its start year, and
    // a target and continuous count of 1 well. Every other sum and count starts at zero.
    const wellpainful f = newfieldstate(2010);
    EXPECT_EQ(f.profile, (std::vector<double>{0.0}));
    EXPECT_EQ(f.lastyear, 2010.0);
    EXPECT_TRUE(f.prevonline.empty());
    EXPECT_TRUE(f.online.empty());
    EXPECT_TRUE(f.waiting.empty());
    EXPECT_TRUE(f.capprofile.empty());
    EXPECT_EQ(f.wellstarget, 1.0);
    EXPECT_EQ(f.wellsprev, 0.0);
    EXPECT_EQ(f.wellscontinuous, 1.0);
    EXPECT_EQ(f.targetatdisruption, 1.0);
    EXPECT_TRUE(f.active);
    EXPECT_TRUE(f.disruptionflag);
    EXPECT_FALSE(f.indisruption);
    EXPECT_FALSE(f.indisruptionprev);
    EXPECT_FALSE(f.finalpush);
    EXPECT_EQ(f.disruptionindex, 0.0);
    EXPECT_EQ(f.peakaccepted + f.peaktrial + f.cumprod + f.cumprodprev + f.shutnet + f.shutnetprev + f.shuttotal +
                  f.generatedurr + f.thisyear,
              0.0);
    EXPECT_EQ(f.generated + f.generatedprev + f.capwitness + f.caprejections, 0);
}

TEST(Fieldstate, StartStateIsWhatTheFirstCallNeeds)
{
    const wellpainfulfields s = startfieldsstate();
    EXPECT_TRUE(s.setalive);
    EXPECT_FALSE(s.allfields);
    EXPECT_EQ(s.fieldsprev, 0.0);
    EXPECT_EQ(s.fieldstarget, 1.0);
    EXPECT_EQ(s.setcumprod, 0.0);
    EXPECT_TRUE(s.prodhistory.empty());
    EXPECT_TRUE(s.capprofile.empty());
    std::size_t lists = 0;
    forfieldmembers([&](auto list, auto, auto) {
        EXPECT_TRUE((s.*list).empty());
        ++lists;
    });
    // 26 is the number of per-field members that forfieldmembers lists. fieldstart, fieldurr,
    // maximwells, wellratefactor and wellratefactorold belong to the set alone, so the next check
    // covers them separately.
    EXPECT_EQ(lists, 26u);
    EXPECT_TRUE(s.fieldstart.empty() && s.fieldurr.empty() && s.maximwells.empty() && s.wellratefactor.empty() &&
                s.wellratefactorold.empty());
}

// A state with one member more than the field step's: listing it beside the others is all it
// takes for every move of a field to carry it.
struct widerfield : wellpainful {
    std::vector<double> extra;
};
struct widerset : wellpainfulfields {
    std::vector<std::vector<double>> extra;
};

// Lists the standard members first and then extra. Each entry gives the set's list, the field's
// member and a maker that builds the member's first value from the field's start year.
void widermembers(auto each)
{
    forfieldmembers(each);
    each(&widerset::extra, &widerfield::extra, [](int fieldstart) -> std::vector<double> {
        return {static_cast<double>(fieldstart), 0.5};
    });
}

TEST(Fieldstate, AMemberAddedToTheListIsCarried)
{
    const auto members = [](auto each) { widermembers(each); };
    widerset state;
    // Growing with the wider list sizes extra together with the standard lists, here to 2 fields.
    growfieldmembers(state, 2, members);
    EXPECT_EQ(state.extra.size(), 2u);
    EXPECT_EQ(state.peakaccepted.size(), 2u);

    // The maker builds extra for a field started in 2020 as {2020, 0.5}, and the standard members
    // get their usual first values.
    widerfield field = firstfieldmembers<widerfield>(2020, members);
    EXPECT_EQ(field.extra, (std::vector<double>{2020.0, 0.5}));
    EXPECT_EQ(field.lastyear, 2020.0);
    field.extra.push_back(9.0);
    field.generated = 3;
    putfieldmembers(state, 1, std::move(field), members);
    EXPECT_EQ(state.extra.at(1), (std::vector<double>{2020.0, 0.5, 9.0}));

    growfieldmembers(state, 3, members);
    // After a further grow to 3 fields, field 1 comes back with the entry pushed onto extra and
    // its generated count of 3, and its slot in extra is left empty.
    const widerfield back = takefieldmembers<widerfield>(state, 1, members);
    EXPECT_EQ(back.extra, (std::vector<double>{2020.0, 0.5, 9.0}));
    EXPECT_EQ(back.generated, 3);
    EXPECT_TRUE(state.extra.at(1).empty());
}

}  // namespace
}  // namespace supplysim
