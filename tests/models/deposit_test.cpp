#include "models/deposit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <sstream>
#include <string>

#include "deposit_fixture.h"
#include "models/librarymath.h"
#include "models/wholenumbers.h"
#include "models/workunits.h"
#include "runs/setup.h"

namespace supplysim {
namespace {

using testsupport::book;
using testsupport::passat;
using testsupport::plainmine;
using testsupport::quietsettings;
using testsupport::quietstate;

const std::vector<double> noplateau;

TEST(DepositStep, FirstCallOpensOneMine)
{
    reservdata r;
    r.startyear = 2000;
    r.peakearly = 10;
    r.peaklate = 10;
    r.lifeearly = 12;
    r.lifelate = 12;
    r.growthcoef = 1;
    r.rampyears = 2;
    r.totalurr = 1000;
    const depositstart start = startdeposit(r, 0);
    std::ostringstream out;
    const painful st = painfulmodelproc(start.state, start.settings, passat(1), out);
    // One trapezoid of URR 100, peak 10, ramp 2 from year index 1, booked 2000 to 2013.
    const std::vector<double> expected = {0.625, 5, 9.375, 10, 10, 10, 10, 10, 10, 10, 9.375, 5, 0.625, 0};
    EXPECT_EQ(st.profile, expected);
    EXPECT_EQ(st.lastyear, 2013);
    ASSERT_EQ(st.online.size(), 1u);
    EXPECT_EQ(st.online[0].startindex, 1);
    EXPECT_EQ(st.online[0].endindex, 14);
    EXPECT_EQ(st.online[0].lifeyear, 2013);
    EXPECT_EQ(st.online[0].remaining, 99.375);
    EXPECT_EQ(st.online[0].upgraded, -1);
    EXPECT_EQ(st.generated, 1);
    EXPECT_EQ(st.minesprev, 1);
    EXPECT_EQ(st.minestarget, 1);
    EXPECT_EQ(st.cumprod, 0);
    EXPECT_EQ(st.thisyear, 0.625);
    EXPECT_EQ(st.reserves, 100);
    EXPECT_TRUE(st.active);
    EXPECT_EQ(out.str(), "");
}

TEST(DepositStep, CapOffOpensManyMinesAsOneProduct)
{
    depositsettings set = quietsettings();
    painful st = quietstate();
    st.profile.assign(30, 36.995);
    st.newminepeak = 9.2232;
    st.newmineurr = 100;
    st.minestarget = 3;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, set, passat(1), out);
    ASSERT_EQ(after.online.size(), 3u);
    EXPECT_EQ(after.generated, 3);
    for (std::size_t i = 0; i < 16; ++i) {
        const double f = prodmineattimet(100, 9.2232, 2, 1, static_cast<double>(i) + 1, noplateau);
        EXPECT_EQ(after.profile[i], 36.995 + f * 3) << i;
    }
    // In the second year one product differs from three additions.
    const double f2 = prodmineattimet(100, 9.2232, 2, 1, 2, noplateau);
    EXPECT_NE(36.995 + f2 * 3, 36.995 + f2 + f2 + f2);
}

TEST(DepositStep, ReopensTheLastWaitingMinesFirst)
{
    depositsettings set = quietsettings();
    set.capfactor = 1;
    set.caplimit = 12;
    painful st = quietstate();
    st.peakaccepted = 0;
    st.peaktrial = 0;
    const cmines untried = plainmine(1, 100, 10);
    const cmines tooquick = plainmine(1, 100, 30);  // its second year alone is 15
    const cmines small = plainmine(1, 50, 10);
    st.waiting = {untried, tooquick, small};
    st.minesprev = 1;
    st.minestarget = 3;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, set, passat(5), out);

    // The last waiting mine is reopened from year index 5: a URR-50 trapezoid over 2004 to 2012.
    ASSERT_EQ(after.online.size(), 1u);
    const cmines& reopened = after.online[0];
    EXPECT_EQ(reopened.startindex, 5);
    EXPECT_EQ(reopened.lifeyear, 2012);
    EXPECT_EQ(reopened.endindex, 13);
    EXPECT_EQ(reopened.remaining, 49.375);
    EXPECT_EQ(reopened.urratupgrade, 0);
    const std::vector<double> booked = {0.625, 5, 9.375, 10, 10, 9.375, 5, 0.625, 0};
    for (std::size_t k = 0; k < booked.size(); ++k) {
        EXPECT_EQ(after.profile[4 + k], booked[k]) << k;
    }
    // The quick one is rejected: it goes back unchanged after the untried one, the peak is set
    // back, and no new mine is opened since every tried mine counts as provided.
    ASSERT_EQ(after.waiting.size(), 2u);
    EXPECT_EQ(after.waiting[0].peak, 10);
    EXPECT_EQ(after.waiting[0].urr, 100);
    EXPECT_EQ(after.waiting[1].peak, 30);
    EXPECT_EQ(after.waiting[1].startindex, 1);
    EXPECT_EQ(after.waiting[1].remaining, 100);
    EXPECT_EQ(after.peaktrial, 10);
    EXPECT_EQ(after.peakaccepted, 10);
    EXPECT_EQ(after.generated, 0);
    EXPECT_EQ(after.caprejections, 1);
    // The rejection comes off the counts and the books.
    EXPECT_EQ(after.minestarget, 2);
    EXPECT_EQ(after.minesprev, 2);
    EXPECT_EQ(after.developed, 4900);
    EXPECT_EQ(after.reserves, 4900);
    EXPECT_EQ(after.thisyear, 0.625);
}

TEST(DepositStep, ReopenedUpgradedMineRunsAtTwiceItsPeak)
{
    depositsettings set = quietsettings();
    painful st = quietstate();
    cmines m = plainmine(1, 60, 10);
    m.upgraded = 4;
    m.upgradeage = 4;
    m.urratupgrade = 85;
    m.remaining = 60;
    st.waiting = {m};
    st.minesprev = 1;
    st.minestarget = 2;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, set, passat(3), out);
    ASSERT_EQ(after.online.size(), 1u);
    const cmines& r = after.online[0];
    // minelife(60, 20, 2, 2002) = ceil(2002 + 3 + 2 + 1).
    EXPECT_EQ(r.lifeyear, 2008);
    EXPECT_EQ(r.upgraded, 4);
    EXPECT_EQ(r.upgradeage, 0);
    EXPECT_EQ(r.urratupgrade, 60);
    EXPECT_EQ(r.startindex, 3);
    EXPECT_EQ(after.profile[2], prodmineattimet(60, 20, 2, 3, 3, noplateau));
    EXPECT_EQ(after.profile[2], 1.25);
    EXPECT_EQ(r.remaining, 60 - 1.25);
    EXPECT_TRUE(after.waiting.empty());
}

TEST(DepositStep, ReopenedLifeComesFromRemainingWhileTheCurveUsesUrr)
{
    painful st = quietstate();
    cmines m = plainmine(1, 60, 10);
    m.upgraded = 4;
    m.upgradeage = 4;
    m.remaining = 10;
    cmines spent = plainmine(1, 40, 10);
    spent.remaining = -2;
    st.waiting = {spent, m};
    st.minesprev = 1;
    st.minestarget = 3;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, quietsettings(), passat(3), out);
    ASSERT_EQ(after.online.size(), 2u);
    // The upgraded one first: minelife(10, 20, 2, 2002) is the triangle's ceil(2002 + 2 + 1),
    // while the booking follows the URR-60 curve at peak 20 from year index 3, cut at 2005.
    const cmines& r = after.online[0];
    EXPECT_EQ(r.lifeyear, 2005);
    EXPECT_EQ(r.endindex, 6);
    EXPECT_EQ(r.remaining, 10 - 1.25);
    // The spent one is reopened with nothing left: a one-year curve (life ceil(2002 + 1)) of
    // its URR 40, booked in 2002 and 2003 as 0.625 and 5.
    const cmines& z = after.online[1];
    EXPECT_EQ(z.lifeyear, 2003);
    EXPECT_EQ(z.remaining, 0 - 0.625);
    EXPECT_EQ(out.str(), "warning remaining reserves are negative, panic if the following is smaller than -1 -2\n");
    const std::vector<double> booked = {0, 0, 1.25 + 0.625, 10 + 5, 18.75, 18.75, 0};
    for (std::size_t k = 0; k < booked.size(); ++k) {
        EXPECT_EQ(after.profile[k], booked[k]) << k;
    }
    EXPECT_TRUE(after.waiting.empty());
}

TEST(DepositStep, OpeningDoesNothingWithoutARise)
{
    painful st = quietstate();
    st.waiting = {plainmine(1)};
    st.minesprev = 2;
    st.minestarget = 2;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, quietsettings(), passat(3), out);
    EXPECT_EQ(after.waiting.size(), 1u);
    EXPECT_TRUE(after.online.empty());
    EXPECT_EQ(after.profile, st.profile);
}

// One mine of URR 100, peak 10 from year index 1, at the start of year index 4 with 85 left:
// above its upgrade threshold of 70.
painful upgradeablestate()
{
    painful st = quietstate();
    cmines m = plainmine(1);
    book(st, m);
    m.remaining = 85;
    st.online = {m};
    st.generated = 1;
    st.minesprev = 1;
    st.minestarget = 1;
    st.peakaccepted = 10;
    st.peaktrial = 10;
    return st;
}

depositpass upgradepass()
{
    depositpass p = passat(4);
    p.upgradefactor = 1;
    p.excess = 1;
    return p;
}

TEST(DepositStep, UpgradeRebooksTheRestOfTheMinesLife)
{
    const painful st = upgradeablestate();
    std::ostringstream out;
    const painful after = painfulmodelproc(st, quietsettings(), upgradepass(), out);
    ASSERT_EQ(after.online.size(), 1u);
    const cmines& m = after.online[0];
    EXPECT_EQ(m.upgraded, 4);
    EXPECT_EQ(m.upgradeage, 4);
    EXPECT_EQ(m.urratupgrade, 85);
    EXPECT_EQ(m.startindex, 1);
    EXPECT_EQ(m.endindex, 14);
    // Depleted by its upgraded production of year index 4.
    EXPECT_EQ(m.remaining, 75);
    // The upgraded curve from year index 4 on, as in MineCurve.UpgradedMine: two units of URR 62.5
    // (from 1) and 37.5 (from 5) at peak 10.
    const std::vector<double> upgraded = {10, 10.625, 15, 19.21875, 16.25, 10, 3.75, 0.15625, 0, 0, 0};
    for (std::size_t k = 0; k < upgraded.size(); ++k) {
        EXPECT_EQ(after.profile[3 + k], upgraded[k]) << k;
    }
    EXPECT_EQ(std::accumulate(after.profile.begin() + 3, after.profile.end(), 0.0), 85);
    EXPECT_EQ(after.thisyear, 10);
}

TEST(DepositStep, AnAcceptedCappedUpgradeComputesItsYearsTwice)
{
    // upgradeyears -5 lets a mine with 40 left qualify (threshold 20 - 100 + 50 = -50), below
    // five ramp volumes (50): every upgraded year warns of the added unit's plateau of -5. The
    // upgrade covers year indices 4 to 14 (11 years); depletion then takes one more year.
    const std::string warning = "error remaining reserves too low -5\n";
    const auto warnings = [&](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) {
            ++count;
        }
        return count;
    };
    depositsettings set = quietsettings();
    set.upgradeyears = -5;
    painful st = upgradeablestate();
    st.online.at(0).remaining = 40;

    // Cap off: the totals are computed once and booked.
    std::ostringstream uncapped;
    const painful free = painfulmodelproc(st, set, upgradepass(), uncapped);
    EXPECT_EQ(free.online.at(0).upgraded, 4);
    EXPECT_EQ(warnings(uncapped.str()), 11u + 1u);

    // Cap on and accepted: the trial computes the totals, the booking computes them again.
    set.capfactor = 1;
    set.caplimit = 1000;
    std::ostringstream capped;
    const painful accepted = painfulmodelproc(st, set, upgradepass(), capped);
    EXPECT_EQ(accepted.online.at(0).upgraded, 4);
    EXPECT_EQ(accepted.profile, free.profile);
    EXPECT_EQ(warnings(capped.str()), 11u + 11u + 1u);

    // Cap on and rejected: the trial alone.
    set.caplimit = 5;
    std::ostringstream rejected;
    const painful kept = painfulmodelproc(st, set, upgradepass(), rejected);
    EXPECT_EQ(kept.online.at(0).upgraded, -1);
    EXPECT_EQ(warnings(rejected.str()), 11u);
}

TEST(DepositStep, RejectedUpgradeLeavesThePeakRaised)
{
    depositsettings set = quietsettings();
    set.capfactor = 1;
    set.caplimit = 15;
    painful st = upgradeablestate();
    std::ostringstream out;
    const painful alone = painfulmodelproc(st, set, upgradepass(), out);
    EXPECT_EQ(alone.online.at(0).upgraded, -1);
    EXPECT_EQ(alone.peaktrial, 19.21875);  // the upgraded curve's highest year, year index 7
    EXPECT_EQ(alone.peakaccepted, 10);
    EXPECT_EQ(alone.profile, st.profile);
    // A rejected upgrade is a cap rejection of the call, but no mine comes off the counts.
    EXPECT_EQ(alone.caprejections, 1);
    EXPECT_EQ(alone.minestarget, st.minestarget);

    // The opening's first unit is held against the raised peak, the second on its own totals.
    st.minestarget = 3;
    st.newminepeak = 2;
    st.newmineurr = 20;
    const painful after = painfulmodelproc(st, set, upgradepass(), out);
    ASSERT_EQ(after.online.size(), 2u);
    EXPECT_EQ(after.online[0].upgraded, -1);
    EXPECT_EQ(after.online[1].urr, 20);
    ASSERT_EQ(after.waiting.size(), 1u);
    EXPECT_EQ(after.waiting[0].remaining, 20);
    EXPECT_EQ(after.generated, 3);
    // 10 + 2 on the plateaus of both.
    EXPECT_EQ(after.peaktrial, 12);
    EXPECT_EQ(after.peakaccepted, 12);
    EXPECT_EQ(after.profile[3], 10 + 0.125);  // the new unit's first year: 2 / (2 x 2) x 0.5^2
    EXPECT_EQ(after.minestarget, 2);
    EXPECT_EQ(after.developed, 4980);
    EXPECT_EQ(after.caprejections, 2);  // the upgrade and the first new mine
    EXPECT_EQ(out.str(), "");
}

TEST(DepositStep, ARejectedUpgradeRejectsTheLaterCandidates)
{
    depositsettings set = quietsettings();
    set.capfactor = 1;
    set.caplimit = 15;
    // Beside the upgradeable mine (85 left) a small one: URR 20, peak 2, 17 left at year index
    // 4, above its threshold of 14; upgraded, it would keep the totals at or below 14.
    painful st = upgradeablestate();
    cmines small = plainmine(1, 20, 2);
    book(st, small);
    small.remaining = 17;
    st.online.push_back(small);
    st.generated = 2;
    st.minesprev = 2;
    st.minestarget = 2;
    st.peakaccepted = 12;
    st.peaktrial = 12;
    std::ostringstream out;
    const painful both = painfulmodelproc(st, set, upgradepass(), out);
    // The large one goes first (19.21875 + 2) and is rejected; the raised peak rejects the
    // small one too.
    EXPECT_EQ(both.peaktrial, 21.21875);
    EXPECT_EQ(both.online.at(0).upgraded, -1);
    EXPECT_EQ(both.online.at(1).upgraded, -1);
    EXPECT_EQ(both.profile, st.profile);
    EXPECT_EQ(both.caprejections, 2);

    // Alone, the small one passes.
    st.online.at(0).remaining = 70;
    const painful alone = painfulmodelproc(st, set, upgradepass(), out);
    EXPECT_EQ(alone.online.at(1).upgraded, 4);
    EXPECT_EQ(alone.online.at(1).peak, 2);
    EXPECT_LE(alone.peaktrial, 14);
    EXPECT_EQ(alone.peakaccepted, alone.peaktrial);
    EXPECT_EQ(alone.caprejections, 0);
}

TEST(DepositStep, UpgradeCandidatesAndOrder)
{
    depositsettings set = quietsettings();
    painful st = quietstate();
    // At year index 4: a mine at exactly its threshold (70), one upgraded before, one ending
    // now, and two that qualify (remaining 80 and 90); one upgrade allowed.
    cmines atthreshold = plainmine(1);
    atthreshold.remaining = 70;
    cmines upgradedbefore = plainmine(1);
    upgradedbefore.upgraded = 2;
    upgradedbefore.upgradeage = 2;
    upgradedbefore.urratupgrade = 95;
    upgradedbefore.remaining = 90;
    cmines endingnow = plainmine(1);
    endingnow.endindex = 4;
    endingnow.remaining = 90;
    cmines eighty = plainmine(1);
    eighty.remaining = 80;
    cmines ninety = plainmine(1);
    ninety.remaining = 90;
    st.online = {atthreshold, eighty, upgradedbefore, ninety, endingnow};
    for (int k = 0; k < 5; ++k) {
        book(st, plainmine(1));
    }
    st.generated = 5;
    st.minesprev = 5;
    st.minestarget = 5;
    depositpass p = upgradepass();
    p.excess = 0.2;  // ceil(5 * 0.2) = 1
    std::ostringstream out;
    const painful after = painfulmodelproc(st, set, p, out);
    // The non-qualifying mines reversed, then the candidates, the most remaining first.
    ASSERT_EQ(after.online.size(), 5u);
    EXPECT_EQ(after.online[0].endindex, 4);
    EXPECT_EQ(after.online[1].upgraded, 2);
    EXPECT_EQ(after.online[2].remaining, 70 - 10);
    EXPECT_EQ(after.online[3].upgraded, 4);
    EXPECT_EQ(after.online[3].urratupgrade, 90);
    EXPECT_EQ(after.online[4].upgraded, -1);
    EXPECT_EQ(after.online[4].remaining, 80 - 10);

    // With upgrades asked for and none qualifying, the order is reversed all the same.
    painful none = quietstate();
    cmines a = plainmine(1);
    a.remaining = 50;
    cmines b = plainmine(2);
    b.remaining = 50;
    none.online = {a, b};
    none.generated = 2;
    none.minesprev = 2;
    none.minestarget = 2;
    const painful reversed = painfulmodelproc(none, set, upgradepass(), out);
    ASSERT_EQ(reversed.online.size(), 2u);
    EXPECT_EQ(reversed.online[0].startindex, 2);
    EXPECT_EQ(reversed.online[1].startindex, 1);
    // Without excess the order stays.
    const painful kept = painfulmodelproc(none, set, passat(4), out);
    EXPECT_EQ(kept.online.at(0).startindex, 1);
}

TEST(DepositStep, DepletionDropsSpentAndEndedMines)
{
    painful st = quietstate();
    cmines spent = plainmine(1);
    spent.remaining = 0;
    cmines negative = plainmine(1);
    negative.remaining = -0.5;
    cmines ended = plainmine(1);
    ended.endindex = 3;  // endindex + 1 not above year index 4
    cmines producing = plainmine(1);
    producing.remaining = 4;
    st.online = {spent, negative, ended, producing};
    st.minesprev = 4;
    st.minestarget = 4;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, quietsettings(), passat(4), out);
    EXPECT_EQ(after.prevonline.size(), 4u);
    ASSERT_EQ(after.online.size(), 1u);
    // A remaining that becomes negative stays for one more year.
    EXPECT_EQ(after.online[0].remaining, 4 - 10);

    // Nothing online: prevonline comes back as it was.
    painful empty = quietstate();
    empty.prevonline = {spent};
    const painful same = painfulmodelproc(empty, quietsettings(), passat(4), out);
    EXPECT_EQ(same.prevonline.size(), 1u);
    EXPECT_EQ(same.prevonline[0].remaining, 0);
}

TEST(DepositStep, ShuttingThreeShutsTwoAndPutsOneBack)
{
    painful st = quietstate();
    // Four mines from year indices 1 to 4, none young at year index 10; after this year's
    // production they hold 5, 15, 25 and 35.
    for (int s = 1; s <= 4; ++s) {
        cmines m = plainmine(s);
        book(st, m);
        m.remaining = 5 + 10 * s;
        st.online.push_back(m);
    }
    st.minesprev = 4;
    st.minestarget = 1;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, quietsettings(), passat(10), out);
    EXPECT_EQ(out.str(), "");
    // Shut: the mines with 5 and 15 left; the one with 25 goes back to online, last.
    ASSERT_EQ(after.online.size(), 2u);
    EXPECT_EQ(after.online[0].startindex, 4);
    EXPECT_EQ(after.online[1].startindex, 3);
    ASSERT_EQ(after.waiting.size(), 2u);
    EXPECT_EQ(after.waiting[0].startindex, 1);
    EXPECT_EQ(after.waiting[0].urr, 15);
    EXPECT_EQ(after.waiting[0].remaining, 15);
    EXPECT_EQ(after.waiting[0].initialurr, 100);
    EXPECT_EQ(after.waiting[1].urr, 25);
    EXPECT_EQ(after.shuttotal, 2);
    EXPECT_EQ(after.shutnet, 3);
    EXPECT_EQ(after.shutnetprev, 0);
    EXPECT_EQ(after.minestarget, 1);
    EXPECT_EQ(after.minesprev, 1);
    // Booked reserves: developed less the put-back mine's 10 + 25, less the 15 and 25 shut.
    EXPECT_EQ(after.reserves, 5000 - 35 - 40);
    EXPECT_EQ(after.reservesbooked, 5000 - 35 - 40);
    EXPECT_EQ(after.developed, 5000 - 40);
    // The shut mines' production from year index 10 on leaves profile.
    EXPECT_EQ(after.thisyear, 20);
    EXPECT_EQ(after.profile[8], st.profile[8]);
    EXPECT_EQ(after.profile[13], 5 + 9.375);
    EXPECT_EQ(after.profile[14], 0.625 + 5);
}

// Mines of one curve shut together leave each profile entry as their subtractions one after
// another would, to the bit, and count the units each would: 40 young mines alike (or, to compare,
// each a bit apart), each between two older ones so that their depletion counts the same either
// way, on a profile of values that round at every subtraction.
TEST(DepositStep, ShutMinesOfOneCurveLeaveTheProfileAsOneByOne)
{
    const auto shutting = [](bool alike) {
        painful st = quietstate();
        for (std::size_t k = 0; k < st.profile.size(); ++k) {
            st.profile[k] = 1000.0 + 1.0 / 3.0 * static_cast<double>(k);
        }
        for (int i = 0; i < 80; ++i) {
            const bool young = i % 2 == 0;
            cmines m = young ? plainmine(6, 100.0 / 3.0, 10.0 / 3.0)
                             : plainmine(1 + i % 4, 40 + i % 7 + i * 1e-9, 10.0 / 3.0);
            if (young && !alike) {
                m.urr = std::nextafter(m.urr + i * 1e-12, 0.0);  // another curve, the same years
            }
            m.remaining = 20 + i % 3;
            m.initialurr = i;
            st.online.push_back(m);
        }
        st.minesprev = 80;
        st.minestarget = 10;
        std::ostringstream out;
        const painful after = painfulmodelproc(st, quietsettings(), passat(7), out);
        // The profile as the shut mines' productions taken off one by one, in the order they were shut.
        std::vector<double> expected = st.profile;
        for (const cmines& copy : after.waiting) {
            const cmines& mine = st.online.at(static_cast<std::size_t>(copy.initialurr));
            for (double k = 7 - mine.startindex + 1; k <= mine.endindex - mine.startindex + 1; k += 1) {
                expected.at(static_cast<std::size_t>(mine.startindex + k - 2)) -=
                    prodmineattimet(mine.urr, mine.peak, 2, mine.startindex, mine.startindex + k - 1, {});
            }
        }
        EXPECT_EQ(after.waiting.size(), 69u);
        EXPECT_EQ(after.waiting.front().startindex, 6);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_TRUE(samebits(after.profile[k], expected[k])) << k << ": " << after.profile[k] << " " << expected[k];
        }
        return after.workunits;
    };
    // The mines of one curve are taken off with one evaluation of it a year.
    EXPECT_LT(shutting(true), shutting(false));
}

// Units tried one after another reuse the call's lists for their years and trial totals: a
// shorter unit after a longer one books only its own years, and each unit's totals are the
// profile as the units before it left it.
TEST(DepositStep, UnitsTriedInOneCallEachBookTheirOwnYears)
{
    depositsettings set = quietsettings();
    set.capfactor = 1;
    set.caplimit = 1e9;
    const cmines shorter = plainmine(1, 30, 10);
    const cmines longer = plainmine(1, 100, 10);
    const auto reopened = [&](const std::vector<cmines>& waiting, double newmines) {
        painful st = quietstate();
        st.waiting = waiting;
        st.minesprev = 1;
        st.minestarget = 1 + static_cast<double>(waiting.size()) + newmines;
        std::ostringstream out;
        return painfulmodelproc(st, set, passat(3), out);
    };
    // The longer one is last, so tried first; then the shorter; then two new standard mines.
    const painful both = reopened({shorter, longer}, 2);
    const painful aloneshort = reopened({shorter}, 0);
    const painful alonelong = reopened({longer}, 0);
    const painful newonly = reopened({}, 2);
    ASSERT_EQ(both.online.size(), 4u);
    EXPECT_EQ(both.online[0].urr, 100);
    EXPECT_EQ(both.online[1].urr, 30);
    EXPECT_LT(aloneshort.online.at(0).endindex, alonelong.online.at(0).endindex);
    const painful quiet = reopened({}, 0);
    for (std::size_t k = 0; k < both.profile.size(); ++k) {
        const auto booked = [&](const painful& p) { return k < p.profile.size() ? p.profile[k] : 0.0; };
        const double one = booked(newonly) / 2;
        EXPECT_EQ(both.profile[k], booked(alonelong) + booked(aloneshort) + one + one) << k;
    }
    EXPECT_TRUE(quiet.online.empty());
}

TEST(DepositStep, ShuttingOneMinePutsItBack)
{
    painful st = quietstate();
    for (int s = 1; s <= 2; ++s) {
        cmines m = plainmine(s);
        book(st, m);
        m.remaining = 50;
        st.online.push_back(m);
    }
    st.minesprev = 2;
    st.minestarget = 1;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, quietsettings(), passat(6), out);
    EXPECT_EQ(after.online.size(), 2u);
    EXPECT_TRUE(after.waiting.empty());
    EXPECT_EQ(after.shutnet, 1);
    EXPECT_EQ(after.shuttotal, 0);
    EXPECT_EQ(after.minestarget, 1);
    // The mine put back: its production of year index 6 (10) plus its 40 left after it.
    EXPECT_EQ(after.reserves, 5000 - 50);
    EXPECT_EQ(after.developed, 5000);
    EXPECT_EQ(after.profile, st.profile);
}

TEST(DepositStep, ShuttingWithNothingOnline)
{
    painful st = quietstate();
    st.profile.assign(30, 1.0);
    st.minesprev = 3;
    st.minestarget = 2;
    st.shutnet = 4;
    st.developed = 4000;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, quietsettings(), passat(6), out);
    EXPECT_EQ(out.str(), "too many mines shutting down\nwarning too few mines removed 0 1 0\n");
    EXPECT_EQ(after.minestarget, 3);
    EXPECT_EQ(after.shutnet, 4);
    EXPECT_EQ(after.shutnetprev, 4);
    EXPECT_EQ(after.reserves, 4000);
    EXPECT_EQ(after.reservesbooked, 4000);
}

TEST(DepositStep, CumulativeProductionAndRescale)
{
    depositsettings set = quietsettings();
    painful st = quietstate();
    st.profile.assign(30, 3.0);
    st.cumprod = 55;
    std::ostringstream out;
    // Year index 1: 0 whatever comes in.
    EXPECT_EQ(painfulmodelproc(st, set, passat(1), out).cumprod, 0);
    // Later: the previous year's entry is added.
    EXPECT_EQ(painfulmodelproc(st, set, passat(4), out).cumprod, 58);
    // A change record's year rescales it by old over new growthcoef; cumprodprev then leaves
    // last year's production as the change.
    set.growthcoefold = 2;
    set.growthcoef = 4;
    depositpass p = passat(4);
    p.rescale = true;
    const painful rescaled = painfulmodelproc(st, set, p, out);
    EXPECT_EQ(rescaled.cumprod, 29);
    EXPECT_EQ(rescaled.cumprodprev, 29);
    p.yearindex = 1;
    const painful first = painfulmodelproc(st, set, p, out);
    EXPECT_EQ(first.cumprod, 0);
    EXPECT_EQ(first.cumprodprev, 0);
}

TEST(DepositStep, ReserveTargetAsWritten)
{
    // Last year produced 20 of a totalurr of 1000, growthcoef 1: reserveweight = exp(-1 x 20 / 1000).
    // The target stays between the booked reserves and the developed 500, so only the reserves
    // move, to the target.
    const double reserveweight = std::exp(-1.0 * 20 / 1000);
    const struct {
        const char* what;
        double booked;
        double growthlevel;
        double target;
    } cases[] = {
        // 123.456 x ((999.9 - 999.9 x reserveweight) / 123.456 + reserveweight + 0) in that order is
        // 140.81075397233414; the same law multiplied out, 999.9 - 999.9 x reserveweight +
        // 123.456 x reserveweight, ends in ...417.
        {"as written", 123.456, 999.9, 140.81075397233414},
        // Booked reserves of 0 take the limit of the law as reserves go to 0.
        {"reserves of 0", 0, 400, 400 - 400 * reserveweight},
    };
    for (const auto& c : cases) {
        depositsettings set = quietsettings();
        set.growthcoef = 1;
        set.totalurr = 1000;
        set.growthlevel = c.growthlevel;
        painful st = quietstate(c.booked);
        st.developed = 500;
        st.profile = {20, 20, 20};
        st.lastyear = 2002;
        std::ostringstream out;
        const painful after = painfulmodelproc(st, set, passat(2), out);
        EXPECT_EQ(after.cumprod, 20) << c.what;
        EXPECT_EQ(after.cumprodprev, 20) << c.what;
        EXPECT_EQ(after.reserves, c.target) << c.what;
        EXPECT_EQ(after.reservesbooked, c.target) << c.what;
        EXPECT_EQ(after.minestarget, 0) << c.what;
        EXPECT_EQ(after.developed, 500) << c.what;
    }
}

TEST(DepositStep, FillingTakesBackWaitingMinesAndAddsNewOnes)
{
    depositsettings set = quietsettings();
    set.totalurr = 1000;
    set.growthlevel = 1000;
    set.growthcoef = 1;
    // Last year's production 50: the target moves toward 1000.
    painful st = quietstate(600);
    st.profile.assign(30, 50);
    st.waiting = {plainmine(1, 5), plainmine(1, 8), plainmine(1, 15)};
    std::ostringstream out;
    const painful after = painfulmodelproc(st, set, passat(2), out);
    const double rw = std::exp(-1.0 * 50 / 1000);
    const double target = 600 * ((1000 - 1000 * rw) / 600 + rw + 0);
    ASSERT_GT(target, 615);
    ASSERT_LT(target, 623);
    // 600 + 15 + 8 passes the target: two mines counted back, the last two of the list, and no
    // new mine is sized.
    EXPECT_EQ(after.developed, 600 + 15 + 8);
    EXPECT_EQ(after.minestarget, 2);
    EXPECT_EQ(after.reserves, target);
    EXPECT_EQ(after.reservesbooked, target);
    EXPECT_EQ(after.newmineurr, 100);
    EXPECT_EQ(after.waiting.size(), 3u);

    // Nothing waiting: one new mine of 100 fills the gap.
    st.waiting.clear();
    const painful added = painfulmodelproc(st, set, passat(2), out);
    EXPECT_EQ(added.minestarget, 1);
    EXPECT_EQ(added.developed, 700);
    EXPECT_EQ(added.reserves, target);

    // A target above the deposit is cut to it: 5 left, mines sized at 2 (peak 2, life 4, ramp
    // 2): three mines would pass 1000, so three of 5/3 use it up.
    set.peakearly = 2;
    set.peaklate = 2;
    set.lifeearly = 3;
    set.lifelate = 5;
    set.growthlevel = 1e6;
    painful nearlyfull = quietstate(995);
    nearlyfull.profile.assign(30, 50);
    const painful last = painfulmodelproc(nearlyfull, set, passat(2), out);
    EXPECT_EQ(last.minestarget, 3);
    EXPECT_EQ(last.newmineurr, 5.0 / 3);
    EXPECT_EQ(last.developed, 995 + 3 * (5.0 / 3));
    EXPECT_EQ(last.reserves, 1000);
    EXPECT_EQ(last.reservesbooked, 1000);
}

TEST(DepositStep, SurplusLowersTheTarget)
{
    depositsettings set = quietsettings();
    set.growthcoef = 1;
    set.totalurr = 10000;
    painful st = quietstate(5000);
    // Last year's production pulls the target below the booked reserves (growthlevel 0).
    for (int s = 1; s <= 3; ++s) {
        cmines m = plainmine(s);
        book(st, m);
        m.remaining = 60;
        st.online.push_back(m);
    }
    st.minesprev = 3;
    st.minestarget = 3;
    std::ostringstream out;
    const painful after = painfulmodelproc(st, set, passat(6), out);
    // Last year's 10 + 10 + 9.375 = 29.375 puts the target 5000 (1 - exp(-29.375 / 10000)), about
    // 14.7, below the booked reserves: the first mine counted (URR 100) covers it.
    EXPECT_EQ(after.minestarget, 2);
    EXPECT_EQ(after.reserves, 5000);
    EXPECT_EQ(after.reservesbooked, 5000);
}

TEST(DepositStep, DisruptionYearsInTheDepositFrame)
{
    reservdata r;
    r.startyear = 1950;
    r.peakearly = 10;
    r.peaklate = 10;
    r.lifeearly = 12;
    r.lifelate = 12;
    r.growthcoef = 1;
    r.rampyears = 2;
    r.totalurr = 1000;
    r.disruptions = {{1960, 1962, 1, 0.5}, {1960, 1961, 1, 0.2}, {1963, 1964, 1, 0.5}};
    depositstart start = startdeposit(r, 10);
    painful st = start.state;
    std::ostringstream out;
    const bool inforce[] = {true, true, false, true, true, false};
    const double index[] = {2, 2, 2, 3, 3, 3};
    for (int y = 1; y <= 6; ++y) {
        st = painfulmodelproc(st, start.settings, passat(y), out);
        // Start base 1960 with offset 10: the 1960 disruptions begin in the first call; of the
        // two, the later one is in force and ends after 1961.
        EXPECT_EQ(st.indisruption, inforce[y - 1]) << y;
        EXPECT_EQ(st.disruptionindex, index[y - 1]) << y;
        EXPECT_FALSE(st.disruptionflag);
    }
    EXPECT_EQ(st.indisruptionprev, true);
}

TEST(DepositStep, DisruptionTarget)
{
    depositsettings set = quietsettings();
    set.disruptions = {{1995, 2005, 1, 0}};
    painful st = quietstate(5000);
    st.profile.assign(30, 1.0);
    st.indisruption = true;
    st.disruptionindex = 1;
    st.reservesatdisruption = 8000;
    st.onlineatdisruption = 5;
    st.targetatdisruption = 6;
    st.minesprev = 8;
    st.minestarget = 8;
    std::ostringstream out;
    // Year 2000: factor 0.5, target 4000 below the booked 5000: ceil(2.5) + 1 mines.
    const painful after = painfulmodelproc(st, set, passat(1), out);
    EXPECT_EQ(after.minestarget, 4);
    EXPECT_EQ(after.reserves, 5000);

    // A surplus never raises the target above the mines the deposit has.
    st.minesprev = 3;
    st.minestarget = 3;
    const painful held = painfulmodelproc(st, set, passat(1), out);
    EXPECT_EQ(held.minestarget, 3);

    // Target between booked and developed: only the reserves move.
    st.reservesatdisruption = 10000;
    st.developed = 6000;
    const painful settled = painfulmodelproc(st, set, passat(1), out);
    EXPECT_EQ(settled.reserves, 5000);
    EXPECT_EQ(settled.minestarget, 3);
}

TEST(DepositStep, FinalPushAndEnd)
{
    depositsettings set = quietsettings();
    set.totalurr = 1000;
    painful st = quietstate(650);
    st.profile = {10, 0, 0};
    st.lastyear = 2002;
    st.waiting = {plainmine(1, 50)};
    st.minesprev = 3;
    st.minestarget = 3;
    std::ostringstream out;
    const painful push = painfulmodelproc(st, set, passat(1), out);
    // 650 + 50 taken back; mines of 100: the fourth passes 1000, so four of 75.
    EXPECT_TRUE(push.finalpush);
    EXPECT_TRUE(push.active);
    EXPECT_EQ(push.minestarget, 3 + 1 + 4);
    EXPECT_EQ(push.newmineurr, 75);
    EXPECT_EQ(push.developed, 1000);
    EXPECT_EQ(push.reserves, 1000);
    EXPECT_EQ(push.reservesbooked, 1000);
    EXPECT_EQ(push.thisyear, 10);

    // The push is never cleared, and the normal rule no longer runs.
    painful later = quietstate(650);
    later.finalpush = true;
    later.profile = {10, 10, 10};
    later.lastyear = 2002;
    set.growthcoef = 1;
    const painful held = painfulmodelproc(later, set, passat(2), out);
    EXPECT_TRUE(held.finalpush);
    EXPECT_EQ(held.reserves, 650);

    // Next year's booked production at exactly 10^-7 (pow(10, -7) as the C library gives it) is
    // not below it: no push.
    EXPECT_EQ(librarypow(10.0, -7.0), negligibleproduction);
    painful threshold = st;
    threshold.profile = {10, 1e-7, 0};
    EXPECT_FALSE(painfulmodelproc(threshold, set, passat(1), out).finalpush);

    // Nothing booked next year, no mine wanted and everything developed: the deposit ends.
    painful done = quietstate(1000);
    done.profile = {10, 0, 0};
    done.lastyear = 2002;
    done.minesprev = 4;
    done.minestarget = 4;
    const painful ended = painfulmodelproc(done, set, passat(1), out);
    EXPECT_FALSE(ended.active);
    EXPECT_FALSE(ended.finalpush);
    EXPECT_EQ(ended.minestarget, 4);
    EXPECT_EQ(ended.reserves, 1000);
}

TEST(DepositStep, NoMineOfNoUrr)
{
    for (const double urr : {0.0, -3.6e-12}) {
        painful st = quietstate();
        st.profile = {1, 1, 1};
        st.lastyear = 2002;
        st.newmineurr = urr;
        st.minesprev = 1;
        st.minestarget = 2;
        std::ostringstream out;
        const painful after = painfulmodelproc(st, quietsettings(), passat(1), out);
        EXPECT_TRUE(after.online.empty());
        EXPECT_TRUE(after.waiting.empty());
        EXPECT_EQ(after.generated, 0);
        EXPECT_EQ(after.profile, st.profile);
        EXPECT_EQ(after.lastyear, 2002);
    }
}

TEST(DepositStep, WorkunitsGrowWithTheMinesAndTheYearsTouched)
{
    // A mine opened counts its life's years (traced, booked); many mines opened at once with the
    // cap off count each mine put on line; each capped candidate counts its own years. Counted
    // in steps, besides the call.
    const long long call = unitsper(workkind::call);
    const long long step = unitsper(workkind::step);
    const auto opening = [call](double mines, double capfactor) {
        depositsettings set = quietsettings();
        set.capfactor = capfactor;
        set.caplimit = 1e9;
        painful st = quietstate();
        st.minestarget = mines;
        std::ostringstream out;
        return painfulmodelproc(st, set, passat(1), out).workunits - call;
    };
    EXPECT_GE(opening(1, 0), 12 * step);
    EXPECT_LT(opening(1, 0), 12 * 10 * step);
    EXPECT_GE(opening(1000, 0), 1000 * step);
    EXPECT_LT(opening(1000, 0), 1000 * 3 * step);
    EXPECT_GE(opening(100, 1), 100 * 12 * 3 * step);
    EXPECT_LT(opening(100, 1), 100 * 12 * 12 * step);

    // A deposit whose cap rejects its mines year after year counts, for each mine it tries, the
    // mine's years, not the profile's length, which grows with the years it waits.
    depositsettings set = quietsettings();
    set.capfactor = 1;
    set.caplimit = 0;
    painful st = quietstate();
    st.minestarget = 1;
    std::ostringstream out;
    for (int yearindex = 1; yearindex <= 1000; ++yearindex) {
        st = painfulmodelproc(st, set, passat(yearindex), out);
    }
    EXPECT_GT(st.profile.size(), 1000u);
    EXPECT_GT(st.waiting.size(), 10u);
    EXPECT_LT(st.workunits - call, 100 * step * static_cast<long long>(st.waiting.size() + 1));
}

}  // namespace
}  // namespace supplysim
