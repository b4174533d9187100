// The longest name a result file may have where the results go: the table checks refuse a title
// whose result files would pass it.
#pragma once

#include <cstddef>

namespace supplysim {

// The longest file name, in bytes, that the file systems the results go to take (NAME_MAX).
inline constexpr std::size_t maxfilenamebytes = 255;

}  // namespace supplysim
