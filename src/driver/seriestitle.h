// A series title split into its parts: continent, country, region, mineral, mineral type and
// number, joined by "+".
#pragma once

#include <string>
#include <vector>

namespace supplysim {

// A title split at "+"; well formed when it has exactly six parts, which the accessors name.
// Read a part only from a well-formed title.
struct titlesplit {
    std::vector<std::string> parts;  // every piece between the "+" signs, empty ones included
    bool wellformed = false;         // exactly six parts

    const std::string& continent() const { return parts.at(0); }
    const std::string& country() const { return parts.at(1); }
    const std::string& region() const { return parts.at(2); }
    const std::string& mineral() const { return parts.at(3); }
    const std::string& mineraltype() const { return parts.at(4); }
    const std::string& number() const { return parts.at(5); }
    // The key of the reports by mineral: the mineral, "+" and the mineral type.
    std::string mineraltypekey() const;
};

titlesplit splittitle(const std::string& title);

}  // namespace supplysim
