/*
 * Reads /proc and kill(PID, 0) to name a process and to judge whether the writer named in a
 * temporary file's name is still alive. temporaryprefix writes a writer's boot, PID namespace
 * inode, PID and start time into a name, and temporarywriter parses them back.
 * temporaryjudge::stale compares them with this process and, where its own namespace cannot settle
 * it, with the processes /proc lists. It reads its own identity once and the /proc listing once,
 * then reuses both for later names. removestaletemporaries walks one folder and unlinks the
 * regular files the judge finds stale.
 */
#include "driver/temporarywriters.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/readatmost.h"
#include "driver/split.h"

namespace supplysim {

namespace {

// Every temporary file name begins so.
constexpr std::string_view temporarystem = ".supplysim-";

// The digits of the boot id that a name carries.
constexpr std::size_t bootdigits = 16;

// The flag of a kernel thread in field 9 of /proc/PID/stat.
constexpr unsigned long long kernelthreadflag = 0x00200000;

// A plain decimal number (digits only, no leading zero but in "0" itself) of at most `largest`.
bool plainnumber(std::string_view text, unsigned long long largest, unsigned long long& value)
{
    // A leading zero is refused, so a parsed name matches what std::to_string would print: "007"
    // fails, while "0" and "7" pass.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) {
        return false;
    }
    // from_chars fails on overflow and stops at the first non-digit; requiring ptr at the end also
    // refuses trailing text such as "12x".
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && read.ptr == text.data() + text.size() && value <= largest;
}

bool plainpid(std::string_view text, long long& pid)
{
    unsigned long long value = 0;
    // PID 0 is no process, and a PID must fit in an int for the pid_t cast in gone.
    if (!plainnumber(text, INT_MAX, value) || value == 0) {
        return false;
    }
    pid = static_cast<long long>(value);
    return true;
}

bool lowerhex(std::string_view text)
{
    // An empty text passes here; callers check the length first.
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The text of a small file of /proc; false, with errno set, when it cannot be read.
bool readprocfile(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    text.clear();
    // The files read here hold well under 64 KiB.
    const bool read = readatmost(fd, 65535, text);
    // errno is saved across close so that callers such as startof can still tell ENOENT from other
    // failures.
    const int error = errno;
    ::close(fd);
    errno = error;
    return read;
}

// The flags (field 9) and the start time (field 22) of a /proc/PID/stat text; false when it does
// not hold them. The fields after the command name, which ends at the last ")", are separated by
// single blanks.
bool statfields(const std::string& text, unsigned long long& flags, unsigned long long& start)
{
    // The command name in parentheses may itself hold ")" or blanks, so the last ")" is taken as
    // its end: in "12 (a) b) S 1 …" the fields start at "S".
    const std::size_t name = text.rfind(')');
    if (name == std::string::npos) {
        return false;
    }
    std::string_view rest = std::string_view(text).substr(name + 1);
    rest = rest.substr(0, rest.find('\n'));
    std::vector<std::string_view> fields;  // fields[0] is field 3
    // Only the first 20 fields after the name are split: fields[6] is field 9 (flags) and
    // fields[19] is field 22 (start time). Fewer than 20 gives false.
    while (fields.size() < 20) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (rest.empty()) {
            break;
        }
        const std::size_t end = std::min(rest.find(' '), rest.size());
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return fields.size() == 20 && plainnumber(fields[6], ULLONG_MAX, flags) &&
           plainnumber(fields[19], ULLONG_MAX, start);
}

// The PIDs of the NSpid line of a /proc/PID/status text, from the namespace of the /proc down to
// the process's own; empty when there is none.
std::vector<long long> nspids(const std::string& text)
{
    std::vector<long long> pids;
    // The leading line feed ties the key to the start of a line; the 7 skips "\nNSpid:".
    const std::size_t line = text.find("\nNSpid:");
    if (line == std::string::npos) {
        return pids;
    }
    std::string_view rest = std::string_view(text).substr(line + 7);
    rest = rest.substr(0, rest.find('\n'));
    while (true) {
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (rest.empty()) {
            break;
        }
        const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
        long long pid = 0;
        // One bad entry empties the whole list, so a partly read line is never taken as a
        // namespace chain.
        if (!plainpid(rest.substr(0, end), pid)) {
            return {};
        }
        pids.push_back(pid);
        rest.remove_prefix(end);
    }
    return pids;
}

// The inode of the PID namespace behind a /proc/.../ns/pid link; 0 when it cannot be read.
unsigned long long namespaceinode(const std::string& link)
{
    struct stat info {};
    // 0 marks failure: self refuses it, and deadelsewhere treats it as a namespace that may be the
    // writer's.
    return ::stat(link.c_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_ino) : 0;
}

}  // namespace

std::optional<processid> systemprocesses::self()
{
    std::string bootid;
    std::string stat;
    unsigned long long flags = 0;
    processid me;
    if (!readprocfile("/proc/sys/kernel/random/boot_id", bootid) || !readprocfile("/proc/self/stat", stat) ||
        !statfields(stat, flags, me.start)) {
        return std::nullopt;
    }
    // Dashes and the line feed are dropped and at most 16 digits kept; the check below refuses a
    // shorter result, such as one from an empty boot id.
    for (const char c : bootid) {
        if (c != '-' && c != '\n' && me.boot.size() < bootdigits) {
            me.boot += c;
        }
    }
    me.pidns = namespaceinode("/proc/self/ns/pid");
    me.pid = static_cast<long long>(::getpid());
    // A pidns of 0 is refused here because temporarywriter refuses names that carry it.
    if (me.boot.size() != bootdigits || !lowerhex(me.boot) || me.pidns == 0) {
        return std::nullopt;
    }
    return me;
}

bool systemprocesses::ownview()
{
    std::string status;
    // One NSpid entry means /proc belongs to this process's own namespace. More means it belongs
    // to an ancestor, where /proc/PID numbers differ from getpid. No line at all also gives false.
    return readprocfile("/proc/self/status", status) && nspids(status).size() == 1;
}

startlookup systemprocesses::startof(long long pid)
{
    std::string stat;
    startlookup found;
    unsigned long long flags = 0;
    if (!readprocfile("/proc/" + std::to_string(pid) + "/stat", stat)) {
        // Only ENOENT or ESRCH means no such process; other errors stay unknown, and stat text
        // that does not parse also leaves the state unknown.
        found.state = errno == ENOENT || errno == ESRCH ? startlookup::result::absent : startlookup::result::unknown;
    } else if (statfields(stat, flags, found.start)) {
        found.state = startlookup::result::found;
    }
    return found;
}

bool systemprocesses::gone(long long pid)
{
    // Signal 0 sends nothing. EPERM still means a process exists, so only ESRCH counts. The range
    // check keeps 0 and negative values, which kill would take as process groups, out.
    return pid > 0 && pid <= INT_MAX && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::optional<std::vector<visibleprocess>> systemprocesses::processes()
{
    DIR* listing = ::opendir("/proc");
    if (listing == nullptr) {
        return std::nullopt;
    }
    std::vector<visibleprocess> found;
    bool whole = true;
    std::string text;
    while (true) {
        // errno is cleared so that the end of the listing can be told from a readdir error.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            whole = errno == 0;
            break;
        }
        long long pid = 0;
        // Only numeric entries are processes; names such as "self" are skipped.
        if (!plainpid(entry->d_name, pid)) {
            continue;
        }
        const std::string folder = std::string("/proc/") + entry->d_name;
        visibleprocess process;
        unsigned long long flags = 0;
        if (!readprocfile(folder + "/stat", text)) {
            if (errno == ENOENT || errno == ESRCH) {
                continue;  // it has ended since the listing
            }
            // Any other failure drops the whole list: a partial list could lack a live writer, and
            // deadelsewhere would then judge it dead.
            whole = false;
            break;
        }
        if (!statfields(text, flags, process.start)) {
            whole = false;
            break;
        }
        process.kernelthread = (flags & kernelthreadflag) != 0;
        process.pidns = namespaceinode(folder + "/ns/pid");
        if (readprocfile(folder + "/status", text)) {
            const std::vector<long long> pids = nspids(text);
            // The last NSpid entry is the PID in the process's own namespace, the one ns/pid
            // names. An unreadable status leaves 0, which deadelsewhere counts as unknown.
            process.pid = pids.empty() ? 0 : pids.back();
        }
        found.push_back(process);
    }
    ::closedir(listing);
    if (!whole) {
        return std::nullopt;
    }
    return found;
}

std::string temporaryprefix(const std::optional<processid>& self, long long pid)
{
    if (!self) {
        // Without an identity, pid 42 gives ".supplysim-42-".
        return std::string(temporarystem) + std::to_string(pid) + "-";
    }
    return std::string(temporarystem) + self->boot + "-" + std::to_string(self->pidns) + "-" +
           std::to_string(self->pid) + "-" + std::to_string(self->start) + "-";
}

std::optional<processid> temporarywriter(std::string_view name)
{
    if (!name.starts_with(temporarystem)) {
        return std::nullopt;
    }
    // The current form splits into 5 parts (BOOT, PIDNS, PID, START, number) and the earlier form
    // into 2: ".supplysim-42-7" gives pid 42 with boot empty.
    const std::vector<std::string> parts = splitstring(std::string(name.substr(temporarystem.size())), '-');
    processid writer;
    unsigned long long number = 0;
    if (parts.size() == 2 && plainpid(parts[0], writer.pid) && plainnumber(parts[1], ULLONG_MAX, number)) {
        return writer;
    }
    if (parts.size() == 5 && parts[0].size() == bootdigits && lowerhex(parts[0]) &&
        plainnumber(parts[1], ULLONG_MAX, writer.pidns) && writer.pidns != 0 && plainpid(parts[2], writer.pid) &&
        plainnumber(parts[3], ULLONG_MAX, writer.start) && plainnumber(parts[4], ULLONG_MAX, number)) {
        writer.boot = parts[0];
        return writer;
    }
    return std::nullopt;
}

const std::optional<processid>& temporaryjudge::self()
{
    if (!selfread_) {
        selfread_ = true;
        self_ = processes_.self();
        // ownview is asked only when self was read, so a missing identity leaves ownview_ false.
        ownview_ = self_ && processes_.ownview();
    }
    return self_;
}

bool temporaryjudge::stale(std::string_view name)
{
    const std::optional<processid> writer = temporarywriter(name);
    if (!writer) {
        return false;
    }
    if (writer->boot.empty()) {
        // An earlier-form name carries only a PID, so kill alone judges it; a PID reused by a live
        // process keeps the file.
        return processes_.gone(writer->pid);
    }
    const std::optional<processid>& me = self();
    if (!me) {
        return false;
    }
    if (writer->boot != me->boot) {
        // A process of another boot cannot still be running.
        return true;
    }
    if (writer->pidns == me->pidns && ownview_) {
        const startlookup found = processes_.startof(writer->pid);
        if (found.state == startlookup::result::found) {
            // A different start time means the PID now belongs to a later process. Absence in
            // /proc still needs kill to agree before the file goes.
            return found.start != writer->start;
        }
        return found.state == startlookup::result::absent && processes_.gone(writer->pid);
    }
    return deadelsewhere(*writer);
}

bool temporaryjudge::deadelsewhere(const processid& writer)
{
    if (!listed_) {
        listed_ = true;
        visible_ = processes_.processes();
    }
    if (!visible_) {
        return false;
    }
    bool namespaceseen = false;
    bool everyprocessseen = false;
    for (const visibleprocess& p : *visible_) {
        // A process whose namespace or PID there cannot be read may be the writer.
        const bool samenamespace = p.pidns == writer.pidns;
        // A process with an unknown namespace or PID still matches on its start time, and any
        // match keeps the file.
        if ((samenamespace || p.pidns == 0) && (p.pid == writer.pid || p.pid == 0) && p.start == writer.start) {
            return false;
        }
        namespaceseen = namespaceseen || samenamespace;
        everyprocessseen = everyprocessseen || p.kernelthread;
    }
    // With no match, the writer is dead only if /proc showed its namespace, or showed a kernel
    // thread, which means a listing of every process. Otherwise its namespace may just be hidden.
    return namespaceseen || everyprocessseen;
}

void removestaletemporaries(const std::string& folder, temporaryjudge& judge)
{
    // Working through a descriptor lets fstatat and unlinkat act on the same folder that is
    // listed. After fdopendir succeeds, closedir closes it, so close is called only when fdopendir
    // fails.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        struct stat file {};
        // The prefix test comes first, so other names cost no stat. AT_SYMLINK_NOFOLLOW keeps a
        // link with such a name from being judged through its target, and only regular files are
        // judged at all.
        if (std::string_view(entry->d_name).starts_with(temporarystem) &&
            ::fstatat(fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
            judge.stale(entry->d_name)) {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace supplysim
