// Buffered writing of the comma-separated result files, each replaced whole.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "driver/numberformat.h"
#include "driver/outputlog.h"

namespace supplysim {

// Whether the name a path is composed from may name a file (see checkfilename).
enum class filename { allowed, refused };

// A file whose failed open is entered in the log alone, with no "doh".
inline constexpr std::ostream* unreported = nullptr;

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

    // Opens path unless `check` is filename::refused (a path composed from a name that may not
    // name a file). A file that is not opened is entered in the log and, unless `doh` is
    // `unreported`, reported on it as "doh" and the path. The log outlives the file.
    csvfile(std::string path, filename check, std::ostream* doh, outputlog& log);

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
    // What closing does with a file: put it in place of its final name, or remove it.
    enum class ending { putinplace, discard };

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
    // Closes the file and, with ending::putinplace, puts it in place when it was written whole;
    // true when it was put in place.
    bool finish(ending end);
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

// A name may be used as a file name when it holds no "/" and no NUL, so that the file lands in
// its folder.
filename checkfilename(std::string_view name);

}  // namespace supplysim
