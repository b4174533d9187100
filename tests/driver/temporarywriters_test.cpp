/*
 * Checks how temporary file names record their writer and how temporaryjudge decides that a
 * temporary's writer is dead. temporaryprefix builds a name from a processid, or from the PID
 * alone when there is none; temporarywriter parses a name back or returns nothing. The judge asks
 * a processtable about each writer. scriptedprocesses answers from fields each case sets and
 * counts its reads of self and of the listing, so a test can check what the judge reads only once.
 * The last test repeats the judging against systemprocesses on the running system.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "driver/temporarywriters.h"

namespace supplysim {
namespace {

// A system as a test describes it; it counts what the judging reads.
class scriptedprocesses final : public processtable {
public:
    std::optional<processid> me;
    bool view = true;
    std::map<long long, startlookup> starts;  // a PID not here is absent
    std::set<long long> alive;                // PIDs that kill(PID, 0) finds
    // The listing of /proc, empty by default; nullopt is a listing that could not be made.
    std::optional<std::vector<visibleprocess>> visible = std::vector<visibleprocess>{};
    int selfreads = 0;
    int listings = 0;

    std::optional<processid> self() override
    {
        ++selfreads;
        return me;
    }
    bool ownview() override { return view; }
    startlookup startof(long long pid) override
    {
        const auto found = starts.find(pid);
        return found != starts.end() ? found->second : startlookup{startlookup::result::absent, 0};
    }
    // gone is true for every PID not inserted in alive, so by default no PID is alive.
    bool gone(long long pid) override { return alive.count(pid) == 0; }
    std::optional<std::vector<visibleprocess>> processes() override
    {
        ++listings;
        return visible;
    }
};

// The fields are in name order: boot, PID namespace, PID, start, as the expected name in the next
// test shows.
const processid me{"0123456789abcdef", 4026531836, 50, 1000};

std::string nameof(const processid& writer, unsigned long number = 0)
{
    return temporaryprefix(writer, writer.pid) + std::to_string(number);
}

TEST(TemporaryWriters, NamesOfBothFormsAndNoOther)
{
    EXPECT_EQ(nameof(me, 7), ".supplysim-0123456789abcdef-4026531836-50-1000-7");
    // Without a processid the prefix is the earlier form, which holds the PID alone.
    EXPECT_EQ(temporaryprefix(std::nullopt, 123), ".supplysim-123-");
    // The longest name: every number at its largest.
    const processid largest{"ffffffffffffffff", ULLONG_MAX, INT_MAX, ULLONG_MAX};
    // The 101 characters are 11 for ".supplysim-", 16 boot digits, 20 digits each for the two
    // unsigned long long values and a 64-bit ULONG_MAX, 10 for INT_MAX, and four dashes.
    EXPECT_EQ(nameof(largest, ULONG_MAX).size(), 101u);

    struct Case {
        std::string name;
        std::optional<processid> writer;
    };
    // Rejected: any suffix; an upper-case or wrong-length boot; a namespace of 0 or with a leading
    // zero; a PID of 0, above INT_MAX or signed; a missing, empty or extra number; a start that
    // overflows; and earlier-form PIDs of 0 or with a leading zero. A start of 0 is accepted.
    const std::vector<Case> cases = {
        {".supplysim-0123456789abcdef-4026531836-50-1000-7", me},
        {".supplysim-0123456789abcdef-1-2147483647-0-0", processid{"0123456789abcdef", 1, INT_MAX, 0}},
        {".supplysim-123-4", processid{"", 0, 123, 0}},  // the earlier form: the PID alone
        {".supplysim-2147483647-0", processid{"", 0, INT_MAX, 0}},
        // Neither form.
        {".supplysim-0123456789abcdef-4026531836-50-1000-7.csv", std::nullopt},
        {".supplysim-0123456789ABCDEF-4026531836-50-1000-7", std::nullopt},
        {".supplysim-0123456789abcde-4026531836-50-1000-7", std::nullopt},
        {".supplysim-0123456789abcdef0-4026531836-50-1000-7", std::nullopt},
        {".supplysim-0123456789abcdef-0-50-1000-7", std::nullopt},
        {".supplysim-0123456789abcdef-04026531836-50-1000-7", std::nullopt},
        {".supplysim-0123456789abcdef-4026531836-0-1000-7", std::nullopt},
        {".supplysim-0123456789abcdef-4026531836-2147483648-1000-7", std::nullopt},
        {".supplysim-0123456789abcdef-4026531836-50-1000-", std::nullopt},
        {".supplysim-0123456789abcdef-4026531836-50-1000", std::nullopt},
        {".supplysim-0123456789abcdef-4026531836-50-1000-7-8", std::nullopt},
        {".supplysim-0123456789abcdef-4026531836-+50-1000-7", std::nullopt},
        {".supplysim-0123456789abcdef-4026531836-50-99999999999999999999-7", std::nullopt},
        {".supplysim-01-1", std::nullopt},
        {".supplysim-0-1", std::nullopt},
        {".supplysim-1", std::nullopt},
        {".supplysim--1", std::nullopt},
        {"supplysim-1-1", std::nullopt},
        {"A+B+C+D+E+F.csv", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<processid> writer = temporarywriter(c.name);
        // ASSERT rather than EXPECT, so c.writer is dereferenced only when both sides hold a
        // value.
        ASSERT_EQ(writer.has_value(), c.writer.has_value());
        if (writer) {
            EXPECT_EQ(writer->boot, c.writer->boot);
            EXPECT_EQ(writer->pidns, c.writer->pidns);
            EXPECT_EQ(writer->pid, c.writer->pid);
            EXPECT_EQ(writer->start, c.writer->start);
        }
    }
}

// The writers a run judges: `me` is the run itself, in the initial PID namespace of its boot
// unless a case says otherwise.
TEST(TemporaryWriters, AWriterIsJudgedDeadOnlyWhenThatIsSure)
{
    constexpr unsigned long long child = 4026532175;  // another PID namespace
    const auto writer = [](std::string boot, unsigned long long pidns, long long pid, unsigned long long start) {
        return nameof(processid{std::move(boot), pidns, pid, start});
    };
    const startlookup started1000{startlookup::result::found, 1000};
    // An entry with its last flag set; a listing holding it is what the cases below treat as /proc
    // showing every process.
    const visibleprocess kernelthread{me.pidns, 2, 19, true};
    struct Case {
        const char* what;
        std::string name;
        bool stale;
        std::function<void(scriptedprocesses&)> system = [](scriptedprocesses&) {};
    };
    // In its own namespace, a writer is stale only when its PID is gone or started at another time
    // than the name says; an unreadable start, or a PID that kill still finds, keeps it. In
    // another namespace, a writer is stale only when a full listing has no entry that may be it.
    // An entry whose namespace or PID is unreadable (0) may be it.
    const std::vector<Case> cases = {
        {"another boot", writer("fedcba9876543210", me.pidns, 70, 1000), true},
        {"this namespace, alive", writer(me.boot, me.pidns, 70, 1000), false,
         [&](scriptedprocesses& s) { s.starts[70] = started1000; }},
        {"this namespace, its PID taken by a later process", writer(me.boot, me.pidns, 70, 999), true,
         [&](scriptedprocesses& s) { s.starts[70] = started1000; }},
        {"this namespace, no process of its PID", writer(me.boot, me.pidns, 70, 1000), true},
        {"this namespace, a process that /proc hides", writer(me.boot, me.pidns, 70, 1000), false,
         [](scriptedprocesses& s) { s.alive.insert(70); }},
        {"this namespace, its process unreadable", writer(me.boot, me.pidns, 70, 1000), false,
         [](scriptedprocesses& s) { s.starts[70] = startlookup{}; }},
        {"another namespace, alive", writer(me.boot, child, 1, 1000), false,
         [&](scriptedprocesses& s) {
             s.visible->push_back({child, 1, 1000, false});
         }},
        {"another namespace that /proc shows, without it", writer(me.boot, child, 1, 1000), true,
         [&](scriptedprocesses& s) {
             // Each entry differs from the writer in just one of PID, start or namespace, so none
             // matches it.
             s.visible->push_back({child, 2, 1000, false});
             s.visible->push_back({child, 1, 1001, false});
             s.visible->push_back({me.pidns, 1, 1000, false});
         }},
        {"another namespace that /proc does not show, /proc showing every one", writer(me.boot, child, 1, 1000), true,
         [&](scriptedprocesses& s) { s.visible->push_back(kernelthread); }},
        {"another namespace that /proc does not show, and not every one", writer(me.boot, child, 1, 1000), false},
        {"another namespace, a process of an unreadable namespace that may be it", writer(me.boot, child, 1, 1000),
         false,
         [&](scriptedprocesses& s) {
             s.visible->push_back(kernelthread);
             s.visible->push_back({0, 1, 1000, false});
         }},
        {"another namespace, a process of an unknown PID there that may be it", writer(me.boot, child, 1, 1000), false,
         [&](scriptedprocesses& s) {
             s.visible->push_back(kernelthread);
             s.visible->push_back({child, 0, 1000, false});
         }},
        {"another namespace, /proc not listed", writer(me.boot, child, 1, 1000), false,
         [](scriptedprocesses& s) { s.visible.reset(); }},
        // A /proc of another namespace than the run's own shows other processes at its PIDs: the
        // run's own namespace is judged from the list.
        {"this namespace, /proc of another, alive", writer(me.boot, me.pidns, 70, 1000), false,
         [&](scriptedprocesses& s) {
             // With ownview false, the start found at PID 70 belongs to some other process, so
             // only the listing's entry for namespace, PID and start decides.
             s.view = false;
             s.starts[70] = startlookup{startlookup::result::found, 5};
             s.visible->push_back(kernelthread);
             s.visible->push_back({me.pidns, 70, 1000, false});
         }},
        {"this namespace, /proc of another, dead", writer(me.boot, me.pidns, 70, 1000), true,
         [&](scriptedprocesses& s) {
             s.view = false;
             s.starts[70] = started1000;
             // Here startof would match, but the listing has no PID 70, so the writer is stale
             // because only the list is read.
             s.visible->push_back({me.pidns, 71, 1000, false});
         }},
        {"this run unknown to /proc", writer(me.boot, me.pidns, 70, 1000), false,
         [](scriptedprocesses& s) { s.me.reset(); }},
        // The earlier form: by its PID alone, whatever /proc tells.
        {"earlier form, no process of its PID", ".supplysim-70-3", true, [](scriptedprocesses& s) { s.me.reset(); }},
        {"earlier form, a process of its PID", ".supplysim-70-3", false,
         [](scriptedprocesses& s) { s.alive.insert(70); }},
        {"no temporary name", ".supplysim-70-3.csv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptedprocesses system;
        system.me = me;
        c.system(system);
        // A fresh judge per case, so nothing one case read is cached for the next.
        temporaryjudge judge(system);
        EXPECT_EQ(judge.stale(c.name), c.stale);
    }
}

// What the judging reads is read once, and /proc is listed only for a name that needs it.
TEST(TemporaryWriters, TheSystemIsReadOncePerRun)
{
    scriptedprocesses system;
    system.me = me;
    system.starts[70] = startlookup{startlookup::result::found, 1000};
    temporaryjudge judge(system);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(judge.stale(nameof(processid{me.boot, me.pidns, 70, 1000}, i)));
        EXPECT_TRUE(judge.stale(nameof(processid{"fedcba9876543210", 7, 70, 1000}, i)));
        EXPECT_FALSE(judge.stale(".supplysim-x-" + std::to_string(i)));
    }
    // Nine names are judged, yet self is read once. Names of this namespace, of another boot or of
    // no temporary form need no listing.
    EXPECT_EQ(system.selfreads, 1);
    EXPECT_EQ(system.listings, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(judge.stale(nameof(processid{me.boot, 7, 1, 1000}, i)));
        EXPECT_FALSE(judge.stale(nameof(processid{me.boot, 8, 1, 1000}, i)));
    }
    // Two other namespaces, three names each, share one listing. With no entry showing every
    // process listed, none is judged dead.
    EXPECT_EQ(system.listings, 1);
}

// The system's own reads: this process is the one its name says, alive, and so is every live
// process that /proc lists.
TEST(TemporaryWriters, ThisSystemTellsThisProcess)
{
    systemprocesses system;
    const std::optional<processid> self = system.self();
    if (!self) {
        GTEST_SKIP() << "/proc does not tell this process";
    }
    EXPECT_EQ(self->pid, ::getpid());
    EXPECT_EQ(system.startof(self->pid).state, startlookup::result::found);
    EXPECT_EQ(system.startof(self->pid).start, self->start);
    const std::optional<std::vector<visibleprocess>> all = system.processes();
    ASSERT_TRUE(all.has_value());
    bool found = false;
    for (const visibleprocess& p : *all) {
        // When /proc is of another namespace, the listed PID need not be this process's, so only
        // namespace and start must match.
        found = found ||
                (p.pidns == self->pidns && p.start == self->start && (!system.ownview() || p.pid == self->pid));
    }
    EXPECT_TRUE(found);
    temporaryjudge judge(system);
    EXPECT_FALSE(judge.stale(nameof(*self)));
    // The same writer with a start one later is stale, since its PID now holds a process started
    // at another time.
    EXPECT_TRUE(judge.stale(nameof(processid{self->boot, self->pidns, self->pid, self->start + 1})));
}

}  // namespace
}  // namespace supplysim
