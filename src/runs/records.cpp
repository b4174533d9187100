/*
 * Builds a title from one word repeated titleparts times, joined by titleseparator.
 */
#include "runs/records.h"

namespace supplysim {

std::string repeatedtitle(const std::string& word)
{
    std::string title = word;
    for (std::size_t i = 1; i < titleparts; ++i) {
        title += titleseparator;
        title += word;
    }
    return title;
}

}  // namespace supplysim
