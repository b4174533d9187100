/*
 * Splits a title at the separator, well formed only with exactly titleparts pieces, and joins
 * mineral and type into the report key.
 */
#include "driver/seriestitle.h"

#include "driver/split.h"
#include "runs/records.h"

namespace supplysim {

std::string titlesplit::mineraltypekey() const
{
    return mineral() + titleseparator + mineraltype();
}

titlesplit splittitle(const std::string& title)
{
    titlesplit t;
    t.parts = splitstring(title, titleseparator);
    t.wellformed = t.parts.size() == titleparts;
    return t;
}

}  // namespace supplysim
