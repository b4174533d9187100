#include "driver/csvout.h"

#include <charconv>
#include <ostream>
#include <system_error>
#include <utility>

namespace supplysim {

void appendnumber(std::string& buffer, double v)
{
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

csvfile::csvfile(std::string path, bool allowed, std::ostream* doh, outputlog& log)
    : path_(std::move(path))
{
    if (allowed) {
        stream_.open(path_, std::ios::out | std::ios::trunc);
        open_ = stream_.is_open();
    }
    closed_ = !open_;
    if (!open_) {
        log.failed.push_back(path_);
        if (doh != nullptr) {
            *doh << "doh\n" << path_ << "\n";
        }
    } else {
        buffer_.reserve(spillsize + 4096);
    }
}

csvfile::csvfile(csvfile&& other) noexcept
    : stream_(std::move(other.stream_)),
      buffer_(std::move(other.buffer_)),
      path_(std::move(other.path_)),
      open_(other.open_),
      closed_(other.closed_)
{
    other.buffer_.clear();
    other.open_ = false;
    other.closed_ = true;
}

csvfile::~csvfile()
{
    if (open_) {
        flushbuffer();
    }
}

void csvfile::flushbuffer()
{
    if (!buffer_.empty()) {
        stream_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }
}

void csvfile::close(outputlog& log)
{
    if (closed_) {
        return;
    }
    closed_ = true;
    flushbuffer();
    stream_.close();
    open_ = false;
    if (stream_.fail()) {
        log.failed.push_back(path_);
    }
}

}  // namespace supplysim
