#include "driver/csvout.h"

#include <ostream>
#include <utility>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/filenamelimit.h"

namespace supplysim {

filename checkfilename(std::string_view name)
{
    const bool allowed =
        name.find(filenameslash) == std::string_view::npos && name.find(filenamenul) == std::string_view::npos;
    return allowed ? filename::allowed : filename::refused;
}

namespace {

// Lets the interrupting signals through around a call on a file written in place, which may
// block (a FIFO, a device); a signal already pending is handled first.
class interruptiblescope {
public:
    explicit interruptiblescope(outputlog& log)
        : log_(log)
    {
        log_.checkpoint();
        log_.guard().release();
    }
    ~interruptiblescope() { log_.guard().hold(); }
    interruptiblescope(const interruptiblescope&) = delete;
    interruptiblescope& operator=(const interruptiblescope&) = delete;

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

csvfile::csvfile(std::string path, filename check, std::ostream* doh, outputlog& log)
    : path_(std::move(path)),
      log_(&log)
{
    if (check == filename::allowed) {
        try {
            open();
            if (open_) {
                buffer_.reserve(spillsize + 4096);
            }
        } catch (...) {
            if (fd_ >= 0) {
                finish(ending::discard);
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
    folder_ = log_->folders().folder(path_);
    bool inplace = true;
    if (folder_ >= 0) {
        struct stat existing {};
        const bool exists = ::fstatat(folder_, name(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        const bool replaceable = exists ? S_ISREG(existing.st_mode) &&
                                              ::faccessat(folder_, name(), W_OK, AT_EACCESS) == 0
                                        : errno == ENOENT;
        if (replaceable) {
            fd_ = log_->temporaries().create(folder_, temporary_);
            int error = fd_ < 0 ? errno : 0;
            if (fd_ >= 0 && log_->hooks.temporary) {
                error = log_->hooks.temporary();
                if (error != 0) {
                    finish(ending::discard);
                    temporary_.clear();
                }
            }
            inplace = fd_ < 0 && writableinplace(error);
        }
        if (fd_ >= 0 && exists && (existing.st_mode & 0777) != log_->temporaries().newfilemode()) {
            // The replacement keeps the permissions of the file it replaces.
            ::fchmod(fd_, existing.st_mode & 0777);
        }
    }
    if (inplace) {
        const interruptiblescope through(*log_);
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
        finish(ending::discard);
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
                const interruptiblescope through(*log_);
                writefailed_ = !writeall(fd_, buffer_.data(), buffer_.size());
            } else {
                writefailed_ = !writeall(fd_, buffer_.data(), buffer_.size());
            }
        }
        buffer_.clear();
    }
}

bool csvfile::finish(ending end)
{
    closed_ = true;
    open_ = false;
    bool whole = end == ending::putinplace && !writefailed_;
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
        log_->temporaries().end(temporary_);
    }
    return whole;
}

void csvfile::close()
{
    if (closed_) {
        return;
    }
    flushbuffer();
    if (!finish(ending::putinplace)) {
        log_->failed.push_back(path_);
    }
}

}  // namespace supplysim
