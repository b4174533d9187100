/*
 * Splits text at a separator into pieces, empty ones kept, and checks that a list of pieces has
 * every piece up to an index non-empty.
 */
#include "driver/split.h"

namespace supplysim {

std::vector<std::string> splitstring(std::string text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            pieces.push_back(text.substr(start, length));
            start = i + 1;
            length = 0;
        } else {
            ++length;
        }
    }
    // The piece after the last separator, empty when the text ends in one; an empty text gives one
    // empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

bool checkstringvec(std::vector<std::string> parts, std::int32_t lastindex)
{
    // The size is compared as an unsigned number, so a negative lastindex never passes.
    if (parts.size() <= static_cast<std::size_t>(static_cast<std::uint32_t>(lastindex))) {
        return false;
    }
    bool allgiven = true;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(lastindex); ++i) {
        if (parts.at(i).empty()) {
            allgiven = false;
        }
    }
    return allgiven;
}

}  // namespace supplysim
