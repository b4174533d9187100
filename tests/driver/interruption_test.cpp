// The result files when writing them is cut short: every file is the previous run's or the new
// run's, whole, and only a kill that cannot be caught leaves a temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "driver/outputs.h"
#include "support/tempdir.h"

namespace supplysim {
namespace {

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

}  // namespace
}  // namespace supplysim
