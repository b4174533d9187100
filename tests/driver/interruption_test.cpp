// The result files when writing them is cut short: every file is the previous run's or the new
// run's, whole; only a kill that cannot be caught leaves a temporary file behind, and the next
// run removes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "driver/app.h"
#include "driver/outputs.h"
#include "support/endedprocess.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

using testsupport::copyexampleinputs;
using testsupport::endedprocess;
using testsupport::readwhole;
using testsupport::tempbase;

using filemap = std::map<std::string, std::string>;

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

bool writeall(const tempbase& base, const std::vector<returningdata>& results)
{
    std::ostringstream out;
    std::ostringstream err;
    return writeoutputs(base.str(), results, out, err);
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

// A longer write, killed at moments spread over the time it takes.
TEST_F(OutputInterruption, KilledAtMomentsAcrossALongWrite)
{
    const std::vector<returningdata> large = resultlist(300, 200, 2.0f);
    const std::vector<returningdata> largeolder = resultlist(300, 200, 1.0f);
    tempbase timing;
    ASSERT_TRUE(writeall(timing, largeolder));
    const filemap largebefore = outputfiles(timing);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(writeall(timing, large));
    const auto duration = std::chrono::steady_clock::now() - start;
    const filemap largeafter = outputfiles(timing);

    bool mixed = false;
    for (const int sig : {SIGTERM, SIGKILL}) {
        for (const int percent : {5, 25, 50, 75, 95}) {
            SCOPED_TRACE("signal " + std::to_string(sig) + " at " + std::to_string(percent) + "%");
            tempbase base;
            ASSERT_TRUE(writeall(base, largeolder));
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const int status = inchild(
                [&] {
                    std::ostringstream out;
                    std::ostringstream err;
                    const char go = 'g';
                    (void)!::write(ready[1], &go, 1);
                    writeoutputs(base.str(), large, out, err);
                },
                [&](pid_t child) {
                    char go = 0;
                    (void)!::read(ready[0], &go, 1);
                    std::this_thread::sleep_for(duration * percent / 100);
                    ::kill(child, sig);
                });
            ::close(ready[0]);
            ::close(ready[1]);
            const std::size_t fresh = expectoldornew(base, largebefore, largeafter, sig);
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), sig);
            }
            mixed = mixed || (fresh > 0 && fresh < largeafter.size());
        }
    }
    EXPECT_TRUE(mixed) << "no kill landed inside the write phase";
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
// processes from every output folder, and nothing else; a refused run touches none.
TEST(StaleTemporaries, ARunRemovesThoseOfEndedProcessesOnly)
{
    int stop[2];
    const std::string ended = std::to_string(endedprocess());
    const std::string live = std::to_string(waitingprocess(stop));
    const std::string own = std::to_string(::getpid());
    enum kind { regular, folder, link };
    struct entry {
        std::string name;
        kind what;
        bool removed;  // by a run that writes its outputs
    };
    const std::vector<entry> entries = {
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
    const char* folders[] = {"", "Raw_Outputs/", "Countries/", "Continents/", "Minerals/"};
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "a refused run" : "a run that writes its outputs");
        tempbase base;
        copyexampleinputs(base);
        if (refused) {
            base.input("Field", "header\nAsia,China,North,Oil,Conv,1,1950,0.5,-1,0.1,0.6,1.0,20,300,12,1.5,2000\n");
        }
        for (const char* f : folders) {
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
        for (const char* f : folders) {
            for (const entry& e : entries) {
                const std::filesystem::path path = base.path() / "Outputs" / f / e.name;
                EXPECT_EQ(std::filesystem::symlink_status(path).type() == std::filesystem::file_type::not_found,
                          e.removed && !refused)
                    << f << e.name;
            }
        }
    }
    ::close(stop[1]);
    ::waitpid(std::stoi(live), nullptr, 0);
}

}  // namespace
}  // namespace supplysim
