#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory_resource>
#include <random>
#include <string>
#include <vector>

#include "models/fieldcaptest.h"
#include "models/repeatedsum.h"

namespace supplysim {
namespace {

// Wells of URR u following the curve of decline 0.4 u, peak 0.1 u, final fraction 0.2 and a
// 2-year ramp: 5 years of plateau, a life of 17 years after their start. capprofile index 0 is 2000.
wellmodelsettings capsettings()
{
    wellmodelsettings s;
    s.declinefrac = 0.4;
    s.peakfrac = 0.1;
    s.finalfrac = 0.2;
    s.rampyears = 2;
    s.capfactor = 1.0;
    s.caplimit = 6.0;
    s.startbase = 2000;
    return s;
}

double production(const wellmodelsettings& s, double u, double start, double y)
{
    return prodwellattimet(u, u * s.declinefrac, u * s.peakfrac, start, y, s.finalfrac, s.rampyears);
}

// The life of a candidate of URR u starting in `start`, as the field step gives it: its start year
// when it has no curve.
double lifeof(const wellmodelsettings& s, double u, int start)
{
    const double life = well_life(u, u * s.declinefrac, u * s.peakfrac, start, s.finalfrac, s.rampyears);
    return candidatehascurve(u, life) ? life : static_cast<double>(start);
}

// What placing a list of candidates leaves: each one's verdict in the order tried, the set's
// booked totals with the accepted ones booked, and the field's peaks.
struct placement {
    std::string verdicts;  // 'A' accepted, 'R' rejected
    std::vector<double> capprofile;
    double peaktrial = 0.0;
    double peakaccepted = 0.0;
};

// The rule itself, plainly: each candidate alone, every year of its curve evaluated afresh, its
// trial totals (the set's booked total, 0 where the list does not reach, plus its production)
// raising the running peak; accepted when caplimit is at or above capfactor times that peak, and
// then booked year by year before the next one is tried.
placement onebyone(const wellmodelsettings& s, const wellpainful& before, int start, const std::vector<double>& urrs)
{
    placement r;
    r.capprofile = before.capprofile;
    r.peaktrial = before.peaktrial;
    r.peakaccepted = before.peakaccepted;
    for (const double u : urrs) {
        const double life = lifeof(s, u, start);
        const bool curve = u != 0.0;
        double peak = r.peaktrial;
        for (int y = start; curve && y <= static_cast<int>(std::trunc(life)); ++y) {
            const auto i = static_cast<std::size_t>(y - 2000);
            const double total = i < r.capprofile.size() ? r.capprofile[i] : 0.0;
            const double trial = total + production(s, u, start, y);
            if (trial > peak) {
                peak = trial;
            }
        }
        if (s.caplimit >= peak * s.capfactor) {
            r.verdicts += 'A';
            r.peaktrial = peak;
            r.peakaccepted = peak;
            for (int y = start; curve && y <= static_cast<int>(std::trunc(life)); ++y) {
                const auto i = static_cast<std::size_t>(y - 2000);
                if (i < r.capprofile.size()) {
                    r.capprofile[i] += production(s, u, start, y);
                }
            }
        } else {
            r.verdicts += 'R';
            r.peaktrial = r.peakaccepted;
        }
    }
    return r;
}

// The same candidates through the traced curve and the fast test, as the field step places them:
// each run of one curve traced once, as many of it as pass together accepted at once and booked
// by repeated sums, the others tested one by one.
placement fast(const wellmodelsettings& s, wellpainful state, int start, const std::vector<double>& urrs)
{
    long long work = 0;
    std::pmr::monotonic_buffer_resource pool;
    tracedcurve curve(s, start, &pool, work);
    fieldcaptest cap(state, s, curve, work);
    const auto book = [&](std::size_t times) {
        for (long long y = curve.first(); y <= curve.last(); ++y) {
            const auto i = static_cast<std::size_t>(y - 2000);
            if (i < state.capprofile.size()) {
                double& entry = state.capprofile[i];
                entry = times == 1 ? entry + curve.at(y)
                                   : repeatedsum(entry, curve.at(y), static_cast<long long>(times), work);
            }
        }
    };
    placement r;
    for (std::size_t i = 0; i < urrs.size();) {
        std::size_t run = 1;
        while (i + run < urrs.size() && urrs[i + run] == urrs[i]) {
            ++run;
        }
        curve.trace(urrs[i], lifeof(s, urrs[i], start));
        for (std::size_t left = run; left > 0;) {
            const std::size_t passing = cap.passingrun(left);
            if (passing > 0) {
                book(passing);
                r.verdicts += std::string(passing, 'A');
                left -= passing;
                continue;
            }
            if (cap.passes()) {
                book(1);
                r.verdicts += 'A';
            } else {
                r.verdicts += 'R';
            }
            --left;
        }
        i += run;
    }
    r.capprofile = state.capprofile;
    r.peaktrial = state.peaktrial;
    r.peakaccepted = state.peakaccepted;
    return r;
}

bool samebitslist(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!samebits(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// Fast and plain placements agree: the same verdicts, the same booked totals and peaks to the bit.
void expectsameplacement(const placement& got, const placement& want, const std::string& what)
{
    EXPECT_EQ(got.verdicts, want.verdicts) << what;
    EXPECT_TRUE(samebitslist(got.capprofile, want.capprofile)) << what;
    EXPECT_TRUE(samebits(got.peaktrial, want.peaktrial)) << what << ": " << got.peaktrial << " " << want.peaktrial;
    EXPECT_TRUE(samebits(got.peakaccepted, want.peakaccepted)) << what;
}

wellpainful withbooked(std::vector<double> capprofile, double peak, int capwitness)
{
    wellpainful state;
    state.capprofile = std::move(capprofile);
    state.peaktrial = peak;
    state.peakaccepted = peak;
    state.capwitness = capwitness;
    return state;
}

TEST(Fieldcaptest, DecidesAndBooksAsEachCandidateTestedAlone)
{
    // Candidates from 2002 against a limit of 6 (a well of URR 50 peaks at 5 from 2004 to 2008).
    struct Case {
        const char* what;
        double year;    // a bump in the booked totals (0: none)
        double height;  // its height over the base level
        double base;    // the booked total of every year
        double peak;    // the carried peaks
        int capwitness;
        double caplimit;
        std::vector<double> urrs;
        const char* verdicts;
    };
    const std::vector<double> twenty(20, 50.0);
    const Case cases[] = {
        {"accepted", 0, 0, 0, 0, 0, 6, {50}, "A"},
        {"accepted at the limit exactly", 2006, 1, 0, 0, 0, 6, {50}, "A"},
        {"rejected at the carried peak", 0, 0, 0, 6.5, 0, 6, {50}, "R"},
        {"the carried peak at the limit", 0, 0, 0, 6, 0, 6, {50}, "A"},
        {"rejected in the last year of its life alone", 2019, 6.5, 0, 0, 0, 6, {50}, "R"},
        {"rejected at a later year, looking first at an earlier one", 2015, 4.5, 0, 0, 3, 6, {50}, "R"},
        {"rejected at the year looked at first", 2010, 3, 0, 0, 8, 6, {50}, "R"},
        {"a witness past the candidate's life", 2010, 3, 0, 0, 40, 6, {50}, "R"},
        {"a witness in a year under the limit", 0, 0, 0, 0, 4, 6, {50}, "A"},
        {"a run of one curve partly accepted", 0, 0, 1.0 / 3, 0, 0, 60, twenty, "AAAAAAAAAAARRRRRRRRR"},
        {"a run of one curve wholly accepted", 0, 0, 0.1, 0, 0, 1e9, twenty, "AAAAAAAAAAAAAAAAAAAA"},
        {"a run of one curve rejected from its first", 0, 0, 0.1, 0, 0, 5, twenty, "RRRRRRRRRRRRRRRRRRRR"},
        {"a run, a lone one of another URR, the run again",
         0,
         0,
         0.1,
         0,
         0,
         31.5,
         {50, 50, 50, 50, 50, 50, 50, 50, 50, 10, 50, 50},
         "AAAAAARRRARR"},
        {"a curve of URR 0 has no year to test", 0, 0, 0.5, 0, 0, 6, {0, 0, 50}, "AAA"},
        {"a curve of URR 0 under a carried peak over the limit", 0, 0, 0, 7, 0, 6, {0}, "R"},
    };
    const wellmodelsettings base = capsettings();
    for (const Case& c : cases) {
        wellmodelsettings s = base;
        s.caplimit = c.caplimit;
        std::vector<double> booked(22, c.base);
        if (c.year != 0) {
            booked.at(static_cast<std::size_t>(c.year - 2000)) += c.height;
        }
        const wellpainful state = withbooked(booked, c.peak, c.capwitness);
        const placement want = onebyone(s, state, 2002, c.urrs);
        EXPECT_EQ(want.verdicts, c.verdicts) << c.what;
        expectsameplacement(fast(s, state, 2002, c.urrs), want, c.what);
    }
}

TEST(Fieldcaptest, ARejectionFoundByTracingIsWhereTheNextTestLooksFirst)
{
    wellmodelsettings s = capsettings();
    std::vector<double> booked(22, 0.0);
    booked.at(15) = 4.5;  // 2015: the candidate's 1.7 there takes it over 6
    wellpainful state = withbooked(booked, 0.0, 0);
    long long work = 0;
    std::pmr::monotonic_buffer_resource pool;
    tracedcurve curve(s, 2002, &pool, work);
    fieldcaptest cap(state, s, curve, work);
    curve.trace(50, lifeof(s, 50, 2002));
    EXPECT_FALSE(cap.passes());
    EXPECT_EQ(state.capwitness, 13);
    EXPECT_EQ(state.peaktrial, 0.0);
    // Looked at first, that year rejects the next candidate without tracing further.
    const long long before = work;
    EXPECT_FALSE(cap.passes());
    EXPECT_LE(work - before, 2 * unitsper(workkind::step));
}

TEST(Fieldcaptest, TheTracedCurveIsKeptOnlyForTheSameUrrAndLife)
{
    const wellmodelsettings s = capsettings();
    long long work = 0;
    std::pmr::monotonic_buffer_resource pool;
    tracedcurve curve(s, 2002, &pool, work);
    EXPECT_FALSE(curve.holds(0.0, 0.0));
    const double life = lifeof(s, 50, 2002);
    curve.trace(50, life);
    EXPECT_TRUE(curve.holds(50, life));
    EXPECT_EQ(curve.first(), 2002);
    EXPECT_EQ(curve.last(), 2019);
    for (long long y = 2002; y <= 2019; ++y) {
        EXPECT_TRUE(samebits(curve.at(y), production(s, 50, 2002, static_cast<double>(y)))) << y;
    }
    // A hit evaluates nothing again.
    const long long traced = work;
    curve.trace(50, life);
    EXPECT_EQ(curve.at(2010), production(s, 50, 2002, 2010));
    EXPECT_EQ(work, traced);
    // The same URR with another life: the productions are kept to the new life's end.
    curve.trace(50, 2010.5);
    EXPECT_FALSE(curve.holds(50, life));
    EXPECT_EQ(curve.last(), 2010);
    EXPECT_EQ(curve.at(2004), production(s, 50, 2002, 2004));
    // Another URR with the same life: every production is its own.
    curve.trace(30, 2010.5);
    EXPECT_EQ(curve.last(), 2010);
    for (long long y = 2002; y <= 2010; ++y) {
        EXPECT_TRUE(samebits(curve.at(y), production(s, 30, 2002, static_cast<double>(y)))) << y;
    }
    // The year looked at alone is not traced, and reads the same as traced.
    curve.trace(20, lifeof(s, 20, 2002));
    const double alone = curve.once(2012);
    EXPECT_TRUE(samebits(alone, production(s, 20, 2002, 2012)));
    EXPECT_TRUE(samebits(curve.at(2012), alone));
    // No curve: URR 0, or a life that ends before the start.
    curve.trace(0, 2002);
    EXPECT_TRUE(curve.nocurve());
    curve.trace(50, 2001);
    EXPECT_TRUE(curve.nocurve());
    curve.trace(50, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(curve.nocurve());
}

// A small fixed-seed generator of its own, so that the drawn cases are the same on every library.
struct draws {
    std::mt19937_64 bits{20240611};
    double unit() { return static_cast<double>(bits() >> 11) * 0x1.0p-53; }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(bits() % n); }
    template <typename T>
    T oneof(std::initializer_list<T> list)
    {
        return *(list.begin() + below(list.size()));
    }
};

TEST(Fieldcaptest, DrawnCasesDecideAndBookAsEachCandidateTestedAlone)
{
    // Small fields: curves of a few shapes and URRs, booked totals that round when summed (thirds,
    // tenths, the odd negative or NaN entry, a list that stops short of the lives), limits that
    // take a few candidates or none, carried peaks and witness years of every kind, and runs of one
    // curve between others.
    draws d;
    int partlyaccepted = 0;
    for (int n = 0; n < 4000; ++n) {
        wellmodelsettings s = capsettings();
        s.declinefrac = d.oneof({0.3, 0.4, 0.5});
        s.peakfrac = d.oneof({0.1, 0.15, 0.25});
        s.finalfrac = d.oneof({0.1, 0.2});
        s.rampyears = d.oneof({0.0, 1.0, 2.0, 3.0});
        s.capfactor = d.oneof({1.0, 0.5, 2.0, 0.3});
        const int start = 2000 + static_cast<int>(d.below(6));
        std::vector<double> booked(5 + d.below(40));
        for (double& v : booked) {
            const std::size_t kind = d.below(20);
            v = kind < 6    ? static_cast<double>(d.below(9)) / 3
                : kind < 12 ? static_cast<double>(d.below(30)) * 0.1
                : kind < 17 ? 3 * d.unit()
                : kind < 19 ? -0.1 * d.unit()
                            : (d.below(8) == 0 ? std::nan("") : 0.0);
        }
        const double peak = d.below(3) == 0 ? 0.0 : 30 * d.unit();
        const int witness = d.below(2) == 0 ? 0 : static_cast<int>(d.below(30));
        s.caplimit = s.capfactor * (3 + 60 * d.unit());
        std::vector<double> urrs;
        for (std::size_t runs = 1 + d.below(3); runs > 0; --runs) {
            const double u = d.oneof({50.0, 30.0, 10.0, 7.5, 50.0, 0.0});
            urrs.insert(urrs.end(), 1 + d.below(d.below(2) == 0 ? 30 : 4), u);
        }
        const wellpainful state = withbooked(booked, peak, witness);
        const placement want = onebyone(s, state, start, urrs);
        const std::string what = "case " + std::to_string(n) + " verdicts " + want.verdicts;
        expectsameplacement(fast(s, state, start, urrs), want, what);
        if (want.verdicts.find("AAAAAAAAR") != std::string::npos) {
            ++partlyaccepted;
        }
        if (::testing::Test::HasFailure()) {
            break;  // one case in full is enough to look at
        }
    }
    // The cases reach runs long enough to be decided together and partly accepted.
    EXPECT_GT(partlyaccepted, 100);
}

}  // namespace
}  // namespace supplysim
