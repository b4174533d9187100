// The result files when writing them is cut short: every file is the previous run's or the new
// run's, whole; only a kill that cannot be caught leaves a temporary file behind, and the next
// run removes it.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "driver/app.h"
#include "driver/outputs.h"
#include "driver/temporaryfiles.h"
#include "driver/temporarywriters.h"
#include "support/endedprocess.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::copyexampleinputs;
using testsupport::endedprocess;
using testsupport::readwhole;
using testsupport::tempbase;

using filemap = std::map<std::string, std::string>;

// The folders under a base directory that a run writes into.
const char* const outputfolders[] = {"", "Raw_Outputs/", "Countries/", "Continents/", "Minerals/"};

// A temporary name has no ".csv", which every result file name ends in.
bool istemporary(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    return name.rfind(".supplysim-", 0) == 0 && !name.ends_with(".csv");
}

// The files under Outputs/ by their path relative to it, temporary files left out and counted.
filemap outputfiles(const tempbase& base, std::size_t* temporaries = nullptr)
{
    filemap files;
    std::size_t left = 0;
    const std::filesystem::path root = base.path() / "Outputs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        if (istemporary(entry.path())) {
            ++left;
        } else {
            files[std::filesystem::relative(entry.path(), root).string()] = readwhole(entry.path());
        }
    }
    if (temporaries != nullptr) {
        *temporaries = left;
    }
    return files;
}

// `records` series of `years` years over four countries in two continents and three minerals,
// one title of seven parts, and the demand series; every value is a multiple of `scale`, so
// that two scales differ in every file.
std::vector<returningdata> resultlist(int records, int years, float scale)
{
    const char* places[] = {"Asia+China", "Asia+India", "Europe+Norway", "Europe+Poland"};
    const char* minerals[] = {"Coal+Hard", "Gas+Conventional", "Oil+Conventional"};
    std::vector<returningdata> results;
    for (int i = 0; i < records; ++i) {
        returningdata r;
        r.title = std::string(places[i % 4]) + "+Region+" + minerals[i % 3] + "+" + std::to_string(i);
        if (i == 1) {
            r.title = "Asia+China+Re+gion+Coal+Hard+1";
        }
        for (int k = 0; k < years; ++k) {
            r.series.push_back({static_cast<float>(1950 + i % 7 + k), scale * static_cast<float>(1 + (i * 31 + k) % 97)});
        }
        results.push_back(std::move(r));
    }
    returningdata demand;
    demand.title = "demandall+demandall+demandall+demandall+demandall+demandall";
    for (int k = 0; k < years; ++k) {
        demand.series.push_back({static_cast<float>(1950 + k), scale * static_cast<float>(k)});
    }
    results.push_back(std::move(demand));
    return results;
}

bool writeall(const tempbase& base, const std::vector<returningdata>& results, const outputhooks& hooks = {})
{
    std::ostringstream out;
    std::ostringstream err;
    return writeoutputs(base.str(), results, out, err, hooks);
}

// Hooks that raise `sig` in the writer's own process at its checkpoint `moment`: as if the signal
// came from outside just before it (a signal that is held acts there).
outputhooks signalatcheckpoint(int sig, unsigned long moment)
{
    outputhooks hooks;
    hooks.checkpoint = [sig, moment](unsigned long n) {
        if (n == moment) {
            ::raise(sig);
        }
    };
    return hooks;
}

// How many checkpoints writing the results over `base` meets; the base is then written.
unsigned long checkpointsof(const tempbase& base, const std::vector<returningdata>& results)
{
    unsigned long met = 0;
    outputhooks counting;
    counting.checkpoint = [&met](unsigned long n) { met = n; };
    EXPECT_TRUE(writeall(base, results, counting));
    return met;
}

// A standard output that raises a signal in its own process when its n-th line ends.
class signalatline : public std::streambuf {
public:
    signalatline(int sig, int line)
        : sig_(sig),
          left_(line)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (c == '\n' && --left_ == 0) {
            ::raise(sig_);
        }
        return traits_type::not_eof(c);
    }

private:
    int sig_;
    int left_;
};

// Runs `write` in a child process and waits for its end; returns the wait status.
template <typename Write, typename Parent>
int inchild(Write write, Parent parent)
{
    const pid_t child = ::fork();
    if (child == 0) {
        write();
        ::_exit(0);
    }
    parent(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Every file of the run is there and is the old one or the new one; temporary files are left
// only by SIGKILL. Returns how many files are new.
std::size_t expectoldornew(const tempbase& base, const filemap& before, const filemap& after, int sig)
{
    std::size_t temporaries = 0;
    const filemap now = outputfiles(base, &temporaries);
    if (sig != SIGKILL) {
        EXPECT_EQ(temporaries, 0u);
    }
    std::size_t fresh = 0;
    EXPECT_EQ(now.size(), after.size());
    for (const auto& [path, content] : now) {
        const bool isnew = content == after.at(path);
        EXPECT_TRUE(isnew || content == before.at(path)) << path << " is neither the old file nor the new one";
        fresh += isnew ? 1 : 0;
    }
    return fresh;
}

class OutputInterruption : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeall(reference, older));
        before = outputfiles(reference);
        ASSERT_TRUE(writeall(reference, newer));
        after = outputfiles(reference);
        ASSERT_EQ(before.size(), after.size());
        for (const auto& [path, content] : before) {
            ASSERT_NE(content, after.at(path)) << path;
        }
    }

    std::vector<returningdata> older = resultlist(24, 60, 1.0f);
    std::vector<returningdata> newer = resultlist(24, 60, 2.0f);
    tempbase reference;
    filemap before;
    filemap after;
};

// The lines the output side prints mark moments inside the write phase: the title of seven
// parts is reported by the raw summary, after every raw file, and then once in each of the four
// country reports.
TEST_F(OutputInterruption, KilledAtEachMessageOfTheWritePhase)
{
    for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
        for (int line = 1; line <= 5; ++line) {
            SCOPED_TRACE("signal " + std::to_string(sig) + " at line " + std::to_string(line));
            tempbase base;
            ASSERT_TRUE(writeall(base, older));
            const int status = inchild(
                [&] {
                    signalatline buffer(sig, line);
                    std::ostream out(&buffer);
                    std::ostringstream err;
                    writeoutputs(base.str(), newer, out, err);
                },
                [](pid_t) {});
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), sig);
            expectoldornew(base, before, after, sig);
            // The raw files were all written before; the raw summary is put in place last.
            const filemap now = outputfiles(base);
            for (const auto& [path, content] : now) {
                if (path.rfind("Raw_Outputs/", 0) == 0) {
                    EXPECT_EQ(content, after.at(path)) << path;
                }
            }
            EXPECT_EQ(now.at("Raw_Summary.csv"), before.at("Raw_Summary.csv"));
        }
    }
}

// The write killed at checkpoints (a file opened, a block of 64 KiB written): a short write by a
// held signal at every one of them and by SIGKILL at some, and a longer one, which writes several
// blocks into the summary and the reports, at checkpoints spread over it. Every file is the old
// one or the new one, the later the kill the more files are new, a held signal leaves no
// temporary file, and what SIGKILL left the next run removes.
TEST_F(OutputInterruption, KilledAtCheckpointsAcrossTheWrite)
{
    struct Write {
        const char* what;
        std::vector<returningdata> older;
        std::vector<returningdata> newer;
        std::size_t termmoments;  // how many checkpoints to kill at, spread evenly; 0: every one
        std::size_t killmoments;
    };
    const std::vector<Write> writes = {
        {"a short write", older, newer, 0, 8},
        {"a long write", resultlist(150, 300, 1.0f), resultlist(150, 300, 2.0f), 6, 6},
    };
    for (const Write& w : writes) {
        tempbase counted;
        ASSERT_TRUE(writeall(counted, w.older));
        const filemap writebefore = outputfiles(counted);
        const unsigned long checkpoints = checkpointsof(counted, w.newer);
        const filemap writeafter = outputfiles(counted);
        // Every raw file is opened at a checkpoint of its own.
        ASSERT_GT(checkpoints, w.newer.size());
        for (const int sig : {SIGTERM, SIGKILL}) {
            std::vector<unsigned long> moments;
            const std::size_t wanted = sig == SIGTERM ? w.termmoments : w.killmoments;
            const std::size_t count = wanted == 0 ? checkpoints : wanted;
            for (std::size_t i = 0; i < count; ++i) {
                moments.push_back(1 + (checkpoints - 1) * i / (count - 1));
            }
            std::size_t lastfresh = 0;
            for (const unsigned long moment : moments) {
                SCOPED_TRACE(std::string(w.what) + ", signal " + std::to_string(sig) + " at checkpoint " +
                             std::to_string(moment) + " of " + std::to_string(checkpoints));
                tempbase base;
                ASSERT_TRUE(writeall(base, w.older));
                const int status =
                    inchild([&] { writeall(base, w.newer, signalatcheckpoint(sig, moment)); }, [](pid_t) {});
                ASSERT_TRUE(WIFSIGNALED(status));
                EXPECT_EQ(WTERMSIG(status), sig);
                const std::size_t fresh = expectoldornew(base, writebefore, writeafter, sig);
                EXPECT_GE(fresh, lastfresh);
                lastfresh = fresh;
                // The first checkpoint opens the first raw file; the raw summary is put in place
                // after the last.
                EXPECT_EQ(fresh == 0, moment == 1);
                EXPECT_LT(fresh, writeafter.size());
                if (sig == SIGKILL) {
                    std::size_t left = 0;
                    const filemap killed = outputfiles(base, &left);
                    // The raw summary is being written through the last checkpoint.
                    EXPECT_TRUE(moment < checkpoints || left > 0);
                    temporaryfiles next;  // a later run
                    for (const char* folder : outputfolders) {
                        next.removestale(base.output(folder));
                    }
                    std::size_t temporaries = 0;
                    EXPECT_EQ(outputfiles(base, &temporaries), killed);
                    EXPECT_EQ(temporaries, 0u);
                }
            }
        }
    }
}

// A file that cannot be written whole keeps what it held, the others are replaced; with a limit
// on the size of a file, the reports fail and the raw files do not.
TEST_F(OutputInterruption, AFailedWriteKeepsThePreviousFile)
{
    tempbase base;
    ASSERT_TRUE(writeall(base, older));
    constexpr rlim_t limit = 2000;
    const int status = inchild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            std::ostringstream out;
            std::ostringstream err;
            ::_exit(writeoutputs(base.str(), newer, out, err) ? 0 : 3);
        },
        [](pid_t) {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::size_t fresh = expectoldornew(base, before, after, 0);
    for (const auto& [path, content] : outputfiles(base)) {
        EXPECT_EQ(content == after.at(path), after.at(path).size() <= limit) << path;
    }
    EXPECT_GT(fresh, 0u);
}

struct programrun {
    int status = -1;  // the wait status
    std::string out;
    std::string err;
};

// Everything a pipe holds until its writer closes it.
std::string drain(int fd)
{
    std::string text;
    char block[4096];
    for (ssize_t n = 0; (n = ::read(fd, block, sizeof block)) > 0;) {
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// The built program on the base under a limit on the size of a file, in bytes; its standard
// output and error go to pipes, which the limit does not touch.
programrun runprogramlimited(const tempbase& base, rlim_t limit)
{
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::execl(SUPPLYSIM_BINARY, SUPPLYSIM_BINARY, base.str().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    programrun r;
    // The run writes little enough to both that neither pipe fills while the other is read.
    r.out = drain(out[0]);
    r.err = drain(err[0]);
    ::waitpid(child, &r.status, 0);
    return r;
}

// Past the limit on the size of a file a write fails: the program is not ended by SIGXFSZ, it
// names every file that did not fit, removes its temporary file and keeps the old one.
TEST(FileSizeLimit, EveryFileThatDoesNotFitIsNamedAndKeepsItsOldContent)
{
    tempbase reference;
    copyexampleinputs(reference);
    const programrun full = runprogramlimited(reference, RLIM_INFINITY);
    ASSERT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) == 0) << full.err;
    const filemap fresh = outputfiles(reference);

    // 1 byte: no file fits; 3000: the raw files fit and no report or table does.
    for (const rlim_t limit : {rlim_t{1}, rlim_t{3000}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        tempbase base;
        copyexampleinputs(base);
        filemap old;
        std::set<std::string> failures;
        for (const auto& [path, content] : fresh) {
            std::filesystem::create_directories((base.path() / "Outputs" / path).parent_path());
            old[path] = "old " + path + "\n";
            std::ofstream(base.path() / "Outputs" / path) << old[path];
            if (content.size() > limit) {
                failures.insert("supplysim: error: could not write " + base.output(path));
            }
        }
        const programrun r = runprogramlimited(base, limit);
        ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status);
        EXPECT_EQ(WEXITSTATUS(r.status), 1);
        EXPECT_EQ(r.out, base.str() + full.out.substr(reference.str().size()));
        const std::vector<std::string> lines = testsupport::textlines(r.err);
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), failures);
        EXPECT_EQ(lines.size(), failures.size());
        std::size_t temporaries = 0;
        const filemap now = outputfiles(base, &temporaries);
        EXPECT_EQ(temporaries, 0u);
        ASSERT_EQ(now.size(), fresh.size());
        for (const auto& [path, content] : fresh) {
            EXPECT_EQ(now.at(path), content.size() <= limit ? content : old.at(path)) << path;
        }
    }
}

// A process that lives until the pipe's write end is closed.
pid_t waitingprocess(int (&stop)[2])
{
    if (::pipe(stop) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(stop[1]);
        char c = 0;
        (void)!::read(stop[0], &c, 1);
        ::_exit(0);
    }
    ::close(stop[0]);
    return child;
}

// Temporary files that runs left behind: a run that writes its outputs removes those of ended
// processes from every output folder, and nothing else; a refused run touches none. Names of the
// earlier form are judged by their PID alone; those of the current form by the boot, the
// namespace, the PID and the start time of their writer.
TEST(StaleTemporaries, ARunRemovesThoseOfEndedProcessesOnly)
{
    int stop[2];
    const pid_t endedpid = endedprocess();
    const pid_t livepid = waitingprocess(stop);
    const std::string ended = std::to_string(endedpid);
    const std::string live = std::to_string(livepid);
    const std::string own = std::to_string(::getpid());
    enum kind { regular, folder, link };
    struct entry {
        std::string name;
        kind what;
        bool removed;  // by a run that writes its outputs
    };
    std::vector<entry> entries = {
        {".supplysim-" + ended + "-0", regular, true},
        {".supplysim-" + ended + "-4567", regular, true},
        {".supplysim-" + live + "-0", regular, false},
        {".supplysim-" + own + "-0", regular, false},
        // Not a name the program makes.
        {".supplysim-" + ended + "-0.csv", regular, false},
        {".supplysim-" + ended + "-01", regular, false},
        {".supplysim-0" + ended + "-1", regular, false},
        {".supplysim-" + ended + "-", regular, false},
        {".supplysim-" + ended, regular, false},
        {".supplysim--" + ended + "-1", regular, false},
        {".supplysim-0-1", regular, false},
        {".supplysim-99999999999999999999-1", regular, false},
        {"supplysim-" + ended + "-1", regular, false},
        // Not a file the program makes.
        {".supplysim-" + ended + "-2", folder, false},
        {".supplysim-" + ended + "-3", link, false},
    };
    systemprocesses system;
    if (const std::optional<processid> self = system.self()) {
        const startlookup livestart = system.startof(livepid);
        ASSERT_EQ(livestart.state, startlookup::result::found);
        const auto name = [&](std::string boot, long long pid, unsigned long long start) {
            return temporaryprefix(processid{std::move(boot), self->pidns, pid, start}, pid) + "5";
        };
        entries.push_back({name(self->boot, endedpid, livestart.start), regular, true});
        entries.push_back({name(self->boot, livepid, livestart.start), regular, false});
        entries.push_back({name(self->boot, livepid, livestart.start + 1), regular, true});  // its PID reused
        entries.push_back({name(self->boot, self->pid, self->start), regular, false});
        entries.push_back({name(std::string(self->boot.rbegin(), self->boot.rend()), livepid, livestart.start), regular,
                           self->boot != std::string(self->boot.rbegin(), self->boot.rend())});
        entries.push_back({name(self->boot, endedpid, livestart.start) + ".csv", regular, false});
    }
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "a refused run" : "a run that writes its outputs");
        tempbase base;
        copyexampleinputs(base);
        if (refused) {
            base.input("Field", "header\nAsia,China,North,Oil,Conv,1,1950,0.5,-1,0.1,0.6,1.0,20,300,12,1.5,2000\n");
        }
        for (const char* f : outputfolders) {
            for (const entry& e : entries) {
                const std::filesystem::path path = base.path() / "Outputs" / f / e.name;
                if (e.what == regular) {
                    std::ofstream(path) << "cut";
                } else if (e.what == folder) {
                    std::filesystem::create_directory(path);
                } else {
                    std::filesystem::create_symlink("Raw_Summary.csv", path);
                }
            }
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runmain({"supplysim", base.str()}, out, err), refused ? 1 : 0) << err.str();
        EXPECT_EQ(base.exists("Raw_Summary.csv"), !refused);
        for (const char* f : outputfolders) {
            for (const entry& e : entries) {
                const std::filesystem::path path = base.path() / "Outputs" / f / e.name;
                EXPECT_EQ(std::filesystem::symlink_status(path).type() == std::filesystem::file_type::not_found,
                          e.removed && !refused)
                    << f << e.name;
            }
        }
    }
    ::close(stop[1]);
    ::waitpid(livepid, nullptr, 0);
}

// Reads one pid_t from a pipe; 0 when the writer closed it first.
pid_t readpid(int fd)
{
    pid_t pid = 0;
    return ::read(fd, &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid) ? pid : 0;
}

// The program run as PID 1 of a PID namespace of its own with a /proc of that namespace (as under
// `unshare -p -f --mount-proc`), stopped at its last checkpoint, while the raw summary is being
// written, and killed there: its temporary files are kept while it lives, by a run outside its
// namespace too, and the next run after its end removes them. (A name of the earlier form,
// ".supplysim-1-N", was kept for ever: PID 1 is always alive.)
TEST(StaleTemporaries, OfAWriterKilledInAPidNamespaceOfItsOwn)
{
    tempbase base;
    copyexampleinputs(base);
    unsigned long checkpoints = 0;
    outputhooks counting;
    counting.checkpoint = [&checkpoints](unsigned long n) { checkpoints = n; };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runmain({"supplysim", base.str()}, out, err, runlimits{}, counting), 0) << err.str();
    const filemap fresh = outputfiles(base);

    int writer[2];   // the writer's PID, as this namespace numbers it
    int stopped[2];  // a byte once the writer has stopped at its checkpoint
    ASSERT_EQ(::pipe(writer), 0);
    ASSERT_EQ(::pipe(stopped), 0);
    constexpr int notpermitted = 77;
    const pid_t outer = ::fork();
    if (outer == 0) {
        ::close(writer[0]);
        ::close(stopped[0]);
        // A private copy of the mounts, so that the /proc mounted below stays in it.
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ::_exit(notpermitted);
        }
        const pid_t first = ::fork();
        if (first == 0) {
            if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                ::_exit(notpermitted);
            }
            outputhooks stop;
            stop.checkpoint = [&](unsigned long n) {
                if (n == checkpoints) {
                    (void)!::write(stopped[1], "s", 1);
                    while (true) {
                        ::pause();
                    }
                }
            };
            std::ostringstream o;
            std::ostringstream e;
            runmain({"supplysim", base.str()}, o, e, runlimits{}, stop);
            ::_exit(3);
        }
        (void)!::write(writer[1], &first, sizeof first);
        int status = 0;
        ::waitpid(first, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 0);
    }
    ::close(writer[1]);
    ::close(stopped[1]);
    const pid_t first = readpid(writer[0]);
    char byte = 0;
    const bool stoppedthere = ::read(stopped[0], &byte, 1) == 1;
    ::close(writer[0]);
    ::close(stopped[0]);
    if (!stoppedthere) {
        int status = 0;
        ::waitpid(outer, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == notpermitted) {
            GTEST_SKIP() << "a PID namespace with a /proc of its own cannot be made here";
        }
        FAIL() << "the writer did not stop at its checkpoint (wait status " << status << ")";
    }
    ASSERT_GT(first, 0);

    // The files the stopped writer has open, named by it as PID 1 of its namespace.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base.path() / "Outputs")) {
        if (istemporary(entry.path())) {
            left.insert(std::filesystem::relative(entry.path(), base.path()).string());
            const std::optional<processid> owner = temporarywriter(entry.path().filename().string());
            ASSERT_TRUE(owner.has_value()) << entry.path();
            EXPECT_EQ(owner->pid, 1);
            EXPECT_FALSE(owner->boot.empty());
        }
    }
    EXPECT_FALSE(left.empty());
    const auto temporariesnow = [&] {
        std::set<std::string> now;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base.path() / "Outputs")) {
            if (istemporary(entry.path())) {
                now.insert(std::filesystem::relative(entry.path(), base.path()).string());
            }
        }
        return now;
    };
    // A run outside the writer's namespace, while it lives, keeps them.
    {
        std::ostringstream o;
        std::ostringstream e;
        EXPECT_EQ(runmain({"supplysim", base.str()}, o, e), 0) << e.str();
        EXPECT_EQ(temporariesnow(), left);
    }
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(outer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(temporariesnow(), left);

    // The next run after its end removes them.
    std::ostringstream o;
    std::ostringstream e;
    EXPECT_EQ(runmain({"supplysim", base.str()}, o, e), 0) << e.str();
    EXPECT_TRUE(temporariesnow().empty());
    EXPECT_EQ(outputfiles(base), fresh);
}

}  // namespace
}  // namespace supplysim
