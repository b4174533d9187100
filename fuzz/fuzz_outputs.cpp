// The output side on arbitrary result lists: titles of any bytes ("/", "..", "+" included),
// series of any length with any float years and values, output folders present or missing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "driver/outputs.h"
#include "fuzztemp.h"

namespace {

// Copies 32 raw bits into the float, so NaN, infinities, subnormals and negative zero can all turn
// up.
float anyfloat(FuzzedDataProvider& data)
{
    const std::uint32_t bits = data.ConsumeIntegral<std::uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Picks one of four kinds: a whole year in 1900..2100, the same plus a half, a small value in
// -5..5, or any bit pattern.
float year(FuzzedDataProvider& data)
{
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return static_cast<float>(data.ConsumeIntegralInRange<int>(1900, 2100));
    case 1:
        return static_cast<float>(data.ConsumeIntegralInRange<int>(1900, 2100)) + 0.5f;
    case 2:
        return static_cast<float>(data.ConsumeIntegralInRange<int>(-5, 5));
    default:
        return anyfloat(data);
    }
}

// Joins 0 to 14 pieces, each either from the fixed list (path separators, "..", the empty string
// and the others) or a random string of up to 8 bytes, so titles can be empty, repeated or shaped
// like paths.
std::string title(FuzzedDataProvider& data)
{
    static constexpr const char* pieces[] = {"Asia", "Europe", "China", "demandall", "recycle", "Coal", "Oil",
                                             "+", "/", "..", "", "\xc3\xa9", "x"};
    std::string t;
    const int count = data.ConsumeIntegralInRange<int>(0, 14);
    for (int i = 0; i < count; ++i) {
        if (data.ConsumeBool()) {
            t += pieces[data.ConsumeIntegralInRange<std::size_t>(0, std::size(pieces) - 1)];
        } else {
            t += data.ConsumeRandomLengthString(8);
        }
    }
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace supplysim;
    FuzzedDataProvider data(bytes, size);
    // A value in 0..15 that is passed to makeoutputs when the folders are set up before the write.
    const unsigned folders = data.ConsumeIntegralInRange<unsigned>(0, 15);
    std::vector<returningdata> results(data.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (returningdata& r : results) {
        r.title = title(data);
        float y = year(data);
        const std::size_t points = data.ConsumeIntegralInRange<std::size_t>(0, 40);
        // With consecutive years, each point is one year after the last; otherwise each point
        // draws a fresh year, so years can repeat or go backwards.
        const bool consecutive = data.ConsumeBool();
        for (std::size_t i = 0; i < points; ++i) {
            // A value is either any bit pattern or one read with ConsumeFloatingPoint.
            r.series.push_back({y, data.ConsumeBool() ? anyfloat(data) : data.ConsumeFloatingPoint<float>()});
            y = consecutive ? y + 1.0f : year(data);
        }
    }
    fuzzing::fuzzfolder folder;
    folder.makeoutputs(folders);
    std::ostringstream out;
    std::ostringstream err;
    const bool written = writeoutputs(folder.base().string(), results, out, err);
    // A write that fails must leave at least one message on err.
    fuzzing::require(written || !err.str().empty());
    folder.requirecontained();
    return 0;
}
