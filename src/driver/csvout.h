// Buffered writing of the comma-separated result files, each replaced whole, and the record of
// every result file that could not be written.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <signal.h>

namespace supplysim {

// Appends v in the stream's default general format (six significant digits, as "%g" gives):
// 2010, 0.25, 1.5e+06. A float is passed widened to double; the digits are the same.
void appendnumber(std::string& buffer, double v);
// Appends a whole number in plain decimal form.
void appendinteger(std::string& buffer, long long v);

// The signals that end a run from outside (SIGHUP, SIGINT, SIGQUIT, SIGTERM), held back while the
// result files are written so that an interruption can first remove the temporary files. Only
// signals at their default action and not blocked already are held; one that comes meanwhile is
// pending until release, which lets it end the program.
class interruptguard {
public:
    interruptguard();
    ~interruptguard() { release(); }
    interruptguard(const interruptguard&) = delete;
    interruptguard& operator=(const interruptguard&) = delete;

    bool pending() const;
    void hold();
    void release();

private:
    sigset_t held_{};
    sigset_t previous_{};
    bool holding_ = false;
};

// The bookkeeping of the result files of one run: every file that could not be written, in the
// order the failures were met, and the temporary files now being written. While it exists the
// interrupting signals are held back; at each checkpoint (a file opened, a block of 64 KiB
// written) a pending one removes every temporary file and then ends the program, so that every
// result file is left as it was or written whole. One that comes after the last checkpoint ends
// the program when the log is destroyed, after the last file is put in place.
class outputlog {
public:
    outputlog();
    ~outputlog();
    outputlog(const outputlog&) = delete;
    outputlog& operator=(const outputlog&) = delete;

    std::vector<std::string> failed;

    // The folder part of `path` (up to its last "/"), opened once for the calls made relative
    // to it; -1 when it cannot be opened.
    int folder(const std::string& path);
    // Creates a new file in the folder under a short temporary name, ".supplysim-PID-N", so that
    // a final name that fits the name limit never makes a temporary name that does not; without
    // ".csv", it is never the name of a result file. Returns its descriptor and sets `name`, or
    // returns -1 with errno set when no file can be created there. Nothing it does after the
    // file exists can fail.
    int createtemporary(int folder, std::string& name);
    // The temporary file has been renamed or removed. Allocates nothing.
    void endtemporary(std::string_view name);
    void checkpoint();
    interruptguard& guard() { return guard_; }
    // The permissions a new file gets (0666 less the process's mask).
    unsigned newfilemode() const { return newfilemode_; }

    // Tests only: when set, run in each open just after the temporary file is made. An error
    // number it returns is taken as the temporary file's creation failing for that reason (the
    // file is removed); what it throws comes out of the open as running out of memory there does.
    std::function<int()> temporaryhook;

private:
    interruptguard guard_;
    std::map<std::string, int> folders_;
    std::map<std::string, int, std::less<>> temporaries_;  // name (unique in the run) to folder
    std::string prefix_;  // ".supplysim-PID-"
    unsigned long next_ = 0;
    unsigned newfilemode_ = 0666;
};

// One result file, written through an in-memory buffer that goes to the file in large blocks.
// Everything written to a file that is not open is dropped.
//
// A regular file or a new one is written beside its final name under a temporary name and
// renamed over it on close, so that it is replaced whole or, when anything fails, keeps what it
// held. Where that cannot be done while the file itself may still be writable (a folder that
// takes no new file, an existing file that is not a regular file or may not be written, a path
// that does not resolve) the file is opened for writing with truncation and written in place,
// and its open fails or succeeds as that open does; the interrupting signals are let through
// around those calls, which may block. A temporary file that cannot be made for any other
// reason (a full file system or quota, ENOSPC or EDQUOT) fails the open, and the file keeps what
// it held. An open that throws (out of memory) leaves no temporary file behind.
class csvfile {
public:
    csvfile() = default;
    csvfile(const csvfile&) = delete;
    csvfile& operator=(const csvfile&) = delete;
    // The moved-from file is left closed and empty.
    csvfile(csvfile&& other) noexcept;
    csvfile& operator=(csvfile&&) = delete;
    ~csvfile();

    // Opens path unless `allowed` is false (a path composed from a name that may not name a
    // file). A file that is not opened is entered in the log and, when `doh` is given, reported
    // on it as "doh" and the path. The log outlives the file.
    csvfile(std::string path, bool allowed, std::ostream* doh, outputlog& log);

    bool isopen() const { return open_; }
    const std::string& path() const { return path_; }

    void text(std::string_view s)
    {
        if (open_) {
            buffer_.append(s);
            spill();
        }
    }
    // s followed by ",".
    void cell(std::string_view s)
    {
        if (open_) {
            buffer_.append(s);
            buffer_.push_back(',');
            spill();
        }
    }
    // A number followed by ",".
    void numbercell(double v)
    {
        if (open_) {
            appendnumber(buffer_, v);
            buffer_.push_back(',');
            spill();
        }
    }
    // A number with nothing after it.
    void number(double v)
    {
        if (open_) {
            appendnumber(buffer_, v);
        }
    }
    void integer(long long v)
    {
        if (open_) {
            appendinteger(buffer_, v);
        }
    }
    void endline()
    {
        if (open_) {
            buffer_.push_back('\n');
            spill();
        }
    }

    // Writes what is buffered, closes the file and puts it in place; a file that does not reach
    // the disk whole is entered in the log (and, unless written in place, keeps what it held).
    // Closing twice does nothing. A file destroyed without being closed (on the way out after an
    // error) is not put in place, and nothing is entered in the log.
    void close();

private:
    void spill()
    {
        if (buffer_.size() >= spillsize) {
            spillbuffer();
        }
    }
    // Writes what is buffered, then meets a checkpoint.
    void spillbuffer();
    void flushbuffer();
    void open();
    // Closes the file and puts it in place when `keep` and it was written whole; true when it
    // was put in place.
    bool finish(bool keep);
    // The file's name within its folder.
    const char* name() const;

    static constexpr std::size_t spillsize = std::size_t{1} << 16;
    std::string buffer_;
    std::string path_;
    std::string temporary_;  // its name in the folder; "" for a file written in place
    outputlog* log_ = nullptr;
    int folder_ = -1;
    int fd_ = -1;
    bool writefailed_ = false;
    bool open_ = false;
    bool closed_ = true;
};

// Removes from the folder the temporary files that runs no longer alive left there (killed
// before they could remove them): regular files named as createtemporary names them, whose PID
// is of no process now (kill(PID, 0) fails with ESRCH). A live process of that PID, even one
// that reuses the number, keeps them. Anything that cannot be read or removed is left as it is.
void removestaletemporaries(const std::string& folder);

// A name may be used as a file name when it holds no "/" and no NUL, so that the file lands in
// its folder.
bool filenameallowed(std::string_view name);
// The longest file name, in bytes, that the file systems the results go to take (NAME_MAX).
inline constexpr std::size_t maxfilenamebytes = 255;

}  // namespace supplysim
