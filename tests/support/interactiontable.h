// Interaction tables for the tests: one line per parameter, "p<line>,<value>" (the reader takes the
// value from the second cell and ignores the label).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "driver/inputs.h"

namespace supplysim::testsupport {

// The values of a whole table, each `fill`, but for the lines given in `set` (line numbers from 1,
// as in interactionline).
inline std::vector<std::string> interactionvalues(const std::string& fill,
                                                  std::initializer_list<std::pair<std::size_t, std::string>> set = {})
{
    std::vector<std::string> values(interactionline::count, fill);
    for (const auto& [line, value] : set) {
        values.at(line - 1) = value;
    }
    return values;
}

// The text of a table whose line i holds values[i - 1]; the last line has no line end when
// `finalend` is false.
inline std::string interactiontext(const std::vector<std::string>& values, bool finalend = true)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += "p" + std::to_string(i + 1) + "," + values[i] + (i + 1 < values.size() || finalend ? "\n" : "");
    }
    return text;
}

}  // namespace supplysim::testsupport
