/*
 * Tests that appendnumber writes a double as printf's "%g" does, with six significant digits and
 * trailing zeros dropped, and that appendinteger appends a long long in plain decimal.
 */
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/numberformat.h"

namespace supplysim {
namespace {

TEST(Numberformat, DefaultGeneralFormatOfSixDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // 999999.5 rounds up to a seventh digit and so switches to exponent form, 1e+06; the float
    // 0.1f, widened to double, still prints 0.1.
    const std::vector<Case> cases = {
        {2010, "2010"},          {0.25, "0.25"},         {static_cast<double>(0.1f), "0.1"},
        {1.5e6, "1.5e+06"},      {123456, "123456"},     {1234567, "1.23457e+06"},
        {0.0001, "0.0001"},      {0.00001, "1e-05"},     {-0.0, "-0"},
        {-3.5, "-3.5"},          {999999.5, "1e+06"},    {static_cast<double>(16777216.0f), "1.67772e+07"},
        {1e100, "1e+100"},       {0, "0"},
    };
    for (const Case& c : cases) {
        std::string text;
        appendnumber(text, c.value);
        EXPECT_EQ(text, c.text);
    }
    // The same digits as "%g" of the float widened to double, over a sweep of magnitudes.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        const float v = mantissa(random) * static_cast<float>(std::pow(10.0, exponent(random)));
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", static_cast<double>(v));
        std::string text;
        appendnumber(text, v);
        ASSERT_EQ(text, expected) << v;
    }
    // Doubles of every magnitude around the fixed-notation range, exact ties (rounded to even on
    // the exact binary value) and their neighbours.
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> power(-7, 8);
    // Ties such as 100000.5 are exact in binary and round to even, while values like 0.00015 are
    // not exact; snprintf's rounding of the true binary value is the reference either way.
    std::vector<double> values = {100000.5, 123456.5, 123457.5, 999998.5, 999999.5, 0.00015, 0.000999995,
                                  9.999995,  99999.95, 1e-4,     1e6,      0.1,      1.0 / 3.0};
    // n is taken before the loop, so only the listed values get their two neighbours, not the
    // neighbours just added.
    for (std::size_t i = 0, n = values.size(); i < n; ++i) {
        values.push_back(std::nextafter(values[i], 0.0));
        values.push_back(std::nextafter(values[i], 2e6));
    }
    for (int i = 0; i < 200000; ++i) {
        values.push_back(unit(random) * std::pow(10.0, power(random)));
    }
    for (const double magnitude : values) {
        for (const double v : {magnitude, -magnitude}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%g", v);
            std::string text;
            appendnumber(text, v);
            // hexfloat prints the exact bits of a failing value.
            ASSERT_EQ(text, expected) << std::hexfloat << v;
        }
    }
}

TEST(Numberformat, WholeNumbersInPlainDecimal)
{
    struct Case {
        long long value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "0"}, {-1, "-1"}, {2010, "2010"}, {1234567, "1234567"}, {-9223372036854775807LL - 1, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        // The text starts non-empty to show the digits are appended, not assigned. The last case
        // is the most negative long long, whose magnitude no positive long long can hold.
        std::string text = "x";
        appendinteger(text, c.value);
        EXPECT_EQ(text, std::string("x") + c.text);
    }
}

}  // namespace
}  // namespace supplysim
