// Buffered writing of the comma-separated result files, and the record of every result file
// that could not be written.
#pragma once

#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace supplysim {

// Appends v in the stream's default general format (six significant digits, as "%g" gives):
// 2010, 0.25, 1.5e+06. A float is passed widened to double; the digits are the same.
void appendnumber(std::string& buffer, double v);
// Appends a whole number in plain decimal form.
void appendinteger(std::string& buffer, long long v);

// Every result file that could not be written, in the order the failures were met.
struct outputlog {
    std::vector<std::string> failed;
};

// One result file, opened for writing with truncation and written through an in-memory buffer
// that goes to the file in large blocks. Everything written to a file that is not open is
// dropped.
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
    // on it as "doh" and the path.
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

    // Writes what is buffered and closes the file; a file that does not reach the disk whole is
    // entered in the log. Closing twice does nothing.
    void close(outputlog& log);

private:
    void spill()
    {
        if (buffer_.size() >= spillsize) {
            flushbuffer();
        }
    }
    void flushbuffer();

    static constexpr std::size_t spillsize = std::size_t{1} << 16;
    std::ofstream stream_;
    std::string buffer_;
    std::string path_;
    bool open_ = false;
    bool closed_ = true;
};

// A name may be used as a file name when it holds no "/" and no NUL, so that the file lands in
// its folder.
bool filenameallowed(std::string_view name);

}  // namespace supplysim
