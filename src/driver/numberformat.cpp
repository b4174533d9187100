#include "driver/numberformat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace supplysim {

namespace {

// The six significant digits of v (1e-4 <= v < 1e6) and the decimal exponent of the first, rounded
// half to even on v's exact binary value as "%g" rounds; false outside that range, which the
// general conversion then writes.
//
// v = m / 2^shift exactly; for s = 5 - X (X the decimal exponent) the scaled value v * 10^s is
// (m * 10^s) / 2^shift, whose integer part and remainder 128-bit integers hold exactly.
bool sixdigits(double v, unsigned long& digits, int& exponent)
{
    __extension__ typedef unsigned __int128 wide;
    if (!(v >= 1.0e-4 && v < 1.0e6)) {
        return false;
    }
    int e = 0;
    const double fraction = std::frexp(v, &e);                                 // v = fraction * 2^e
    const auto m = static_cast<unsigned long long>(std::ldexp(fraction, 53));  // exact: 53 bits
    const int shift = 53 - e;                                                   // 33 to 67
    constexpr unsigned long long powers[] = {1ULL,      10ULL,      100ULL,      1000ULL,      10000ULL,
                                             100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL};
    // An estimate of X from the binary exponent (v lies in [2^(e-1), 2^e), and 1233 / 4096 is just
    // under log10(2)), at most one below; corrected until the integer part has six digits.
    int x = ((e - 1) * 1233) >> 12;
    for (int tries = 0; tries < 3; ++tries) {
        const int s = 5 - x;
        if (s < 0 || s > 9) {
            return false;
        }
        const wide scaled = static_cast<wide>(m) * powers[s];
        const wide whole = scaled >> shift;
        if (whole < 100000) {
            --x;
            continue;
        }
        if (whole >= 1000000) {
            ++x;
            continue;
        }
        const wide remainder = scaled - (whole << shift);
        const wide half = static_cast<wide>(1) << (shift - 1);
        auto d = static_cast<unsigned long>(whole);
        if (remainder > half || (remainder == half && (d & 1U) != 0)) {
            ++d;
        }
        if (d == 1000000) {
            d = 100000;
            ++x;
        }
        digits = d;
        exponent = x;
        return true;
    }
    return false;
}

}  // namespace

void appendnumber(std::string& buffer, double v)
{
    if (v == 0.0 && !std::signbit(v)) {
        buffer.push_back('0');
        return;
    }
    unsigned long d = 0;
    int x = 0;
    const bool negative = v < 0;
    if (sixdigits(negative ? -v : v, d, x) && x >= -4 && x < 6) {
        // Fixed notation with 5 - x decimals, trailing zeros and a bare point dropped.
        char text[6];
        for (int i = 5; i >= 0; --i) {
            text[i] = static_cast<char>('0' + d % 10);
            d /= 10;
        }
        int last = 5;  // the last digit written
        while (last > x && last > 0 && text[last] == '0') {
            --last;
        }
        if (negative) {
            buffer.push_back('-');
        }
        if (x >= 0) {
            buffer.append(text, static_cast<std::size_t>(x + 1));
            if (last > x) {
                buffer.push_back('.');
                buffer.append(text + x + 1, static_cast<std::size_t>(last - x));
            }
        } else {
            buffer.append("0.");
            buffer.append(static_cast<std::size_t>(-x - 1), '0');
            buffer.append(text, static_cast<std::size_t>(last + 1));
        }
        return;
    }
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

}  // namespace supplysim
