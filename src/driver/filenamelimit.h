// What the name of a result file made from a title may be: its length where the results go, the
// characters it may not hold and its extension. The table checks refuse a title whose result files
// would break them; the writer refuses such a name again rather than write elsewhere.
#pragma once

#include <cstddef>
#include <string_view>

namespace supplysim {

// The longest file name, in bytes, that the file systems the results go to take (NAME_MAX).
inline constexpr std::size_t maxfilenamebytes = 255;

// The characters a file name may not hold: '/' would make it a path into another folder, NUL would
// end it early.
inline constexpr char filenameslash = '/';
inline constexpr char filenamenul = '\0';

// The extension of every result file.
inline constexpr char resultfileextension[] = ".csv";
inline constexpr std::size_t resultfileextensionbytes = std::string_view(resultfileextension).size();

}  // namespace supplysim
