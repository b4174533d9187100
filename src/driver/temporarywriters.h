// Who writes a temporary result file, as its name tells, and whether that writer is still alive:
// what lets a run remove the temporary files that killed runs left, whatever PID namespace either
// of them ran in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace supplysim {

// A process as a later run can find it again, from its own PID namespace or from another.
struct processid {
    std::string boot;              // the boot it runs in: the first 16 hex digits of the boot id
    unsigned long long pidns = 0;  // the inode of its PID namespace
    long long pid = 0;             // its PID in that namespace
    unsigned long long start = 0;  // its start time in clock ticks after boot, which tells it from a
                                   // later process of the same PID (or of a later namespace
                                   // given the same inode)
};

// A process that this run's /proc shows.
struct visibleprocess {
    unsigned long long pidns = 0;  // the inode of its PID namespace; 0 when it cannot be read
    long long pid = 0;             // its PID in that namespace (the last of its NSpid); 0 when unknown
    unsigned long long start = 0;  // as in processid
    bool kernelthread = false;     // a kernel thread: only a /proc of the initial PID namespace,
                                   // which shows every process, shows one
};

// The start time of the process of a PID, looked up in /proc.
struct startlookup {
    enum class result { found, absent, unknown };
    result state = result::unknown;  // absent: no such entry; unknown: it could not be read
    unsigned long long start = 0;    // when found
};

// What the judging reads of the system (/proc, and kill(PID, 0)), behind an interface a test fills.
class processtable {
public:
    virtual ~processtable() = default;
    // This process; nullopt when /proc cannot tell.
    virtual std::optional<processid> self() = 0;
    // This run's /proc shows the run's own PID namespace, so /proc/PID is the process PID there.
    virtual bool ownview() = 0;
    // The process of this PID in this run's /proc.
    virtual startlookup startof(long long pid) = 0;
    // kill(PID, 0) finds no process of this PID (it fails with ESRCH).
    virtual bool gone(long long pid) = 0;
    // Every process this run's /proc shows; nullopt when /proc cannot be listed.
    virtual std::optional<std::vector<visibleprocess>> processes() = 0;
};

// The system's processes, read from /proc.
class systemprocesses final : public processtable {
public:
    std::optional<processid> self() override;
    bool ownview() override;
    startlookup startof(long long pid) override;
    bool gone(long long pid) override;
    std::optional<std::vector<visibleprocess>> processes() override;
};

// The part of a temporary file's name before its running number: ".supplysim-BOOT-PIDNS-PID-START-"
// (BOOT 16 hex digits, the others plain decimal numbers), or, for a process that /proc does not
// tell (`self` empty), ".supplysim-PID-", the form that earlier versions gave every name. Either is
// at most 101 bytes with its number, whatever the final name, and never ends in ".csv".
std::string temporaryprefix(const std::optional<processid>& self, long long pid);

// The writer that a temporary file's name names: every member for a name of the current form,
// the PID alone (`boot` empty) for one of the earlier form, nullopt for a name of neither form.
std::optional<processid> temporarywriter(std::string_view name);

// Judges the temporary file names that one run finds. What it reads of the system is read once:
// this process at the first name of the current form, the list of /proc at the first name that
// the process's own PID namespace does not settle.
//
// A writer is judged dead only when that is sure: of another boot; in the run's own PID namespace
// (as its /proc shows it), when the process of its PID has another start time or no process has
// its PID; in another namespace, when no process that /proc shows has its PID there and its start
// time, and /proc shows that namespace (some process in it) or every namespace (it is the initial
// namespace's). A name of the earlier form is dead when no process has its PID (kill(PID, 0)).
// Anything that cannot be read keeps the file.
class temporaryjudge {
public:
    explicit temporaryjudge(processtable& processes) : processes_(processes) {}

    // `name` is a temporary file's name, and its writer is no longer alive.
    bool stale(std::string_view name);

private:
    const std::optional<processid>& self();
    // A writer of another PID namespace than this run's own (or of its own, where /proc shows
    // another) is surely dead.
    bool deadelsewhere(const processid& writer);

    processtable& processes_;
    bool selfread_ = false;                               // self_ and ownview_ have been read
    std::optional<processid> self_;                       // this process, as its own names tell it
    bool ownview_ = false;                                // /proc shows this process's namespace
    bool listed_ = false;                                 // visible_ has been read
    std::optional<std::vector<visibleprocess>> visible_;  // every process /proc showed then
};

// Removes from the folder the regular files whose names the judge finds stale. Anything that
// cannot be read or removed is left as it is.
void removestaletemporaries(const std::string& folder, temporaryjudge& judge);

}  // namespace supplysim
