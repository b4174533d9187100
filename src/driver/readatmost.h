// Reading what an open file holds, up to a bound: the loop that the table reader and the look at
// /proc share.
#pragma once

#include <cstddef>
#include <string>

namespace supplysim {

// Appends to `text` what `fd` holds from where it stands, until its end or until `text` holds more
// than `most` bytes (a read of up to 64 KiB past it may be appended). A read that a signal breaks
// is made again. False, with errno set, when a read fails.
bool readatmost(int fd, std::size_t most, std::string& text);

}  // namespace supplysim
