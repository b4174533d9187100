#include "driver/csvout.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ostream>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace supplysim {

namespace {

// Every temporary file name begins so; then the PID, "-" and a number.
constexpr std::string_view temporarystem = ".supplysim-";

// The six significant digits of v (1e-4 <= v < 1e6) and the decimal exponent of the first, rounded
// half to even on v's exact binary value as "%g" rounds; false outside that range, which the
// general conversion then writes.
//
// v = m / 2^shift exactly; for s = 5 - X (X the decimal exponent) the scaled value v * 10^s is
// (m * 10^s) / 2^shift, whose integer part and remainder 128-bit integers hold exactly.
bool sixdigits(double v, unsigned long& digits, int& exponent)
{
    __extension__ typedef unsigned __int128 wide;
    if (!(v >= 1.0e-4 && v < 1.0e6)) {
        return false;
    }
    int e = 0;
    const double fraction = std::frexp(v, &e);                                 // v = fraction * 2^e
    const auto m = static_cast<unsigned long long>(std::ldexp(fraction, 53));  // exact: 53 bits
    const int shift = 53 - e;                                                   // 33 to 67
    constexpr unsigned long long powers[] = {1ULL,      10ULL,      100ULL,      1000ULL,      10000ULL,
                                             100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL};
    // An estimate of X from the binary exponent (v lies in [2^(e-1), 2^e), and 1233 / 4096 is just
    // under log10(2)), at most one below; corrected until the integer part has six digits.
    int x = ((e - 1) * 1233) >> 12;
    for (int tries = 0; tries < 3; ++tries) {
        const int s = 5 - x;
        if (s < 0 || s > 9) {
            return false;
        }
        const wide scaled = static_cast<wide>(m) * powers[s];
        const wide whole = scaled >> shift;
        if (whole < 100000) {
            --x;
            continue;
        }
        if (whole >= 1000000) {
            ++x;
            continue;
        }
        const wide remainder = scaled - (whole << shift);
        const wide half = static_cast<wide>(1) << (shift - 1);
        auto d = static_cast<unsigned long>(whole);
        if (remainder > half || (remainder == half && (d & 1U) != 0)) {
            ++d;
        }
        if (d == 1000000) {
            d = 100000;
            ++x;
        }
        digits = d;
        exponent = x;
        return true;
    }
    return false;
}

}  // namespace

void appendnumber(std::string& buffer, double v)
{
    if (v == 0.0 && !std::signbit(v)) {
        buffer.push_back('0');
        return;
    }
    unsigned long d = 0;
    int x = 0;
    const bool negative = v < 0;
    if (sixdigits(negative ? -v : v, d, x) && x >= -4 && x < 6) {
        // Fixed notation with 5 - x decimals, trailing zeros and a bare point dropped.
        char text[6];
        for (int i = 5; i >= 0; --i) {
            text[i] = static_cast<char>('0' + d % 10);
            d /= 10;
        }
        int last = 5;  // the last digit written
        while (last > x && last > 0 && text[last] == '0') {
            --last;
        }
        if (negative) {
            buffer.push_back('-');
        }
        if (x >= 0) {
            buffer.append(text, static_cast<std::size_t>(x + 1));
            if (last > x) {
                buffer.push_back('.');
                buffer.append(text + x + 1, static_cast<std::size_t>(last - x));
            }
        } else {
            buffer.append("0.");
            buffer.append(static_cast<std::size_t>(-x - 1), '0');
            buffer.append(text, static_cast<std::size_t>(last + 1));
        }
        return;
    }
    char digits[40];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 6);
    buffer.append(digits, r.ptr);
}

void appendinteger(std::string& buffer, long long v)
{
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v);
    buffer.append(digits, r.ptr);
}

bool filenameallowed(std::string_view name)
{
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

interruptguard::interruptguard()
{
    sigset_t blocked;
    sigemptyset(&held_);
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0) {
        return;
    }
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
            action.sa_handler == SIG_DFL && sigismember(&blocked, sig) == 0) {
            sigaddset(&held_, sig);
        }
    }
    hold();
}

bool interruptguard::pending() const
{
    sigset_t waiting;
    if (!holding_ || sigpending(&waiting) != 0) {
        return false;
    }
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        if (sigismember(&held_, sig) == 1 && sigismember(&waiting, sig) == 1) {
            return true;
        }
    }
    return false;
}

void interruptguard::hold()
{
    if (!holding_) {
        holding_ = sigprocmask(SIG_BLOCK, &held_, &previous_) == 0;
    }
}

void interruptguard::release()
{
    if (holding_) {
        holding_ = false;
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
}

outputlog::outputlog()
    : prefix_(std::string(temporarystem) + std::to_string(static_cast<long long>(::getpid())) + "-")
{
    // The mask can only be read by setting it; the program has one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    newfilemode_ = 0666 & ~mask;
}

outputlog::~outputlog()
{
    for (const auto& [path, fd] : folders_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

int outputlog::folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const auto known = folders_.find(name);
    if (known != folders_.end()) {
        return known->second;
    }
    const int fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    folders_.emplace(std::move(name), fd);
    return fd;
}

int outputlog::createtemporary(int folder, std::string& name)
{
    // A name left by an earlier process of the same number is passed over. The name is entered
    // before the file is made, so that nothing is left to allocate once it exists.
    for (int tries = 0; tries < 100; ++tries) {
        std::string candidate = prefix_ + std::to_string(next_++);
        const auto entry = temporaries_.emplace(candidate, folder).first;
        const int fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        const int error = errno;
        temporaries_.erase(entry);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

void outputlog::endtemporary(std::string_view name)
{
    const auto entry = temporaries_.find(name);
    if (entry != temporaries_.end()) {
        temporaries_.erase(entry);
    }
}

void outputlog::checkpoint()
{
    if (!guard_.pending()) {
        return;
    }
    for (const auto& [name, folder] : temporaries_) {
        ::unlinkat(folder, name.c_str(), 0);
    }
    temporaries_.clear();
    // The pending signal ends the program here. Were it to return, the files whose temporary
    // file is gone fail when they are put in place.
    guard_.release();
}

namespace {

// Lets the interrupting signals through around a call on a file written in place, which may
// block (a FIFO, a device); a signal already pending is handled first.
class unheld {
public:
    explicit unheld(outputlog& log)
        : log_(log)
    {
        log_.checkpoint();
        log_.guard().release();
    }
    ~unheld() { log_.guard().hold(); }
    unheld(const unheld&) = delete;
    unheld& operator=(const unheld&) = delete;

private:
    outputlog& log_;
};

// Whether a temporary file that could not be made for this reason leaves the file itself
// writable, so that it is written in place: a folder that takes no new entry (no right to add
// one, an immutable folder) or one where every temporary name tried is taken. A full file system
// or quota (ENOSPC, EDQUOT) and every other failure leave the file as it is.
bool writableinplace(int error)
{
    return error == EACCES || error == EPERM || error == EEXIST;
}

bool writeall(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

csvfile::csvfile(std::string path, bool allowed, std::ostream* doh, outputlog& log)
    : path_(std::move(path)),
      log_(&log)
{
    if (allowed) {
        try {
            open();
            if (open_) {
                buffer_.reserve(spillsize + 4096);
            }
        } catch (...) {
            if (fd_ >= 0) {
                finish(false);
            }
            throw;
        }
    }
    closed_ = !open_;
    if (!open_) {
        log.failed.push_back(path_);
        if (doh != nullptr) {
            *doh << "doh\n" << path_ << "\n";
        }
    }
}

const char* csvfile::name() const
{
    return path_.c_str() + (path_.rfind('/') + 1);  // npos + 1 is 0
}

void csvfile::open()
{
    log_->checkpoint();
    folder_ = log_->folder(path_);
    bool inplace = true;
    if (folder_ >= 0) {
        struct stat existing {};
        const bool exists = ::fstatat(folder_, name(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        const bool replaceable = exists ? S_ISREG(existing.st_mode) &&
                                              ::faccessat(folder_, name(), W_OK, AT_EACCESS) == 0
                                        : errno == ENOENT;
        if (replaceable) {
            fd_ = log_->createtemporary(folder_, temporary_);
            int error = fd_ < 0 ? errno : 0;
            if (fd_ >= 0 && log_->temporaryhook) {
                error = log_->temporaryhook();
                if (error != 0) {
                    finish(false);
                    temporary_.clear();
                }
            }
            inplace = fd_ < 0 && writableinplace(error);
        }
        if (fd_ >= 0 && exists && (existing.st_mode & 0777) != log_->newfilemode()) {
            // The replacement keeps the permissions of the file it replaces.
            ::fchmod(fd_, existing.st_mode & 0777);
        }
    }
    if (inplace) {
        const unheld through(*log_);
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    open_ = fd_ >= 0;
}

csvfile::csvfile(csvfile&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      log_(other.log_),
      folder_(other.folder_),
      fd_(other.fd_),
      writefailed_(other.writefailed_),
      open_(other.open_),
      closed_(other.closed_)
{
    other.buffer_.clear();
    other.temporary_.clear();
    other.fd_ = -1;
    other.open_ = false;
    other.closed_ = true;
}

csvfile::~csvfile()
{
    if (!closed_) {
        if (temporary_.empty()) {
            flushbuffer();
        }
        finish(false);
    }
}

void csvfile::spillbuffer()
{
    flushbuffer();
    log_->checkpoint();
}

void csvfile::flushbuffer()
{
    if (!buffer_.empty()) {
        if (!writefailed_) {
            if (temporary_.empty()) {
                const unheld through(*log_);
                writefailed_ = !writeall(fd_, buffer_.data(), buffer_.size());
            } else {
                writefailed_ = !writeall(fd_, buffer_.data(), buffer_.size());
            }
        }
        buffer_.clear();
    }
}

bool csvfile::finish(bool keep)
{
    closed_ = true;
    open_ = false;
    bool whole = keep && !writefailed_;
    if (::close(fd_) != 0) {
        whole = false;
    }
    fd_ = -1;
    if (!temporary_.empty()) {
        if (whole && ::renameat(folder_, temporary_.c_str(), folder_, name()) != 0) {
            whole = false;
        }
        if (!whole) {
            ::unlinkat(folder_, temporary_.c_str(), 0);
        }
        log_->endtemporary(temporary_);
    }
    return whole;
}

void csvfile::close()
{
    if (closed_) {
        return;
    }
    flushbuffer();
    if (!finish(true)) {
        log_->failed.push_back(path_);
    }
}

namespace {

// The PID in a name that createtemporary makes (".supplysim-PID-N", both numbers in plain
// decimal form), or 0 for any other name.
pid_t temporaryowner(std::string_view name)
{
    if (!name.starts_with(temporarystem)) {
        return 0;
    }
    name.remove_prefix(temporarystem.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        return 0;
    }
    const std::string_view pidpart = name.substr(0, dash);
    const std::string_view numberpart = name.substr(dash + 1);
    long long pid = 0;
    unsigned long long number = 0;
    const auto p = std::from_chars(pidpart.data(), pidpart.data() + pidpart.size(), pid);
    const auto n = std::from_chars(numberpart.data(), numberpart.data() + numberpart.size(), number);
    const bool plain = p.ec == std::errc() && p.ptr == pidpart.data() + pidpart.size() &&
                       n.ec == std::errc() && n.ptr == numberpart.data() + numberpart.size() &&
                       std::to_string(pid) == pidpart && std::to_string(number) == numberpart;
    if (!plain || pid <= 0 || pid > INT_MAX) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

}  // namespace

void removestaletemporaries(const std::string& folder)
{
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
        const pid_t owner = temporaryowner(entry->d_name);
        struct stat file {};
        if (owner > 0 && ::fstatat(fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
            ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace supplysim
