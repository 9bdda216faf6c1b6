/*
 * Pins down the exact text of numbers and booleans and the strictness of the parsers that read
 * them back. Formatting picks the shortest digits that restore the same value, while
 * oneDecimalText rounds for display. Parsers return an empty optional for bad input instead of
 * throwing.
 */
#include "platform/engine/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tf = mk::TextFormat;

TEST(TextFormat, BoolAndIntText) {
    EXPECT_EQ(tf::boolText(true), "True");
    EXPECT_EQ(tf::boolText(false), "False");
    EXPECT_EQ(tf::intText(-12), "-12");
    // The smallest 64-bit value has no positive counterpart, so formatting by negating first would
    // overflow.
    EXPECT_EQ(tf::intText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(TextFormat, FloatTextIsShortestRoundTrip) {
    struct Case {
        float value;
        const char* text;
    };
    // The exponent form depends on the digits as well as the size: 1e7 becomes 1E+07, while
    // 12345678 stays plain. Small values switch between 0.0001 and 0.00001, and the exponent has
    // at least two digits.
    const Case cases[] = {
        {0.5f, "0.5"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-3.25f, "-3.25"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {100.0f, "100"},
        {1.0f / 3.0f, "0.33333334"},
        {1e6f, "1000000"},
        {1e7f, "1E+07"},
        {12345678.0f, "12345678"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {3.4028235e38f, "3.4028235E+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tf::floatText(c.value), c.text) << c.text;
        // Whatever the layout, the text reads back as the same float.
        EXPECT_EQ(tf::parseFloat(tf::floatText(c.value)), c.value) << c.text;
    }
    EXPECT_EQ(tf::floatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(tf::floatText(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(tf::doubleText(0.1), "0.1");
    EXPECT_EQ(tf::doubleText(1e15), "1E+15");
    EXPECT_EQ(tf::doubleText(123456789012345.0), "123456789012345");
}

TEST(TextFormat, OneDecimalRoundsHalfAwayFromZero) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.15 is stored slightly below its decimal value and still gives 0.2, so rounding follows the
    // decimal digits, not the binary value. 9.95 and 99.96 carry into a new digit.
    const Case cases[] = {
        {25.0, "25.0"}, {0.25, "0.3"},  {0.05, "0.1"},    {0.15, "0.2"},      {-1.25, "-1.3"}, {0.0, "0.0"},
        {0.04, "0.0"},  {9.95, "10.0"}, {99.96, "100.0"}, {1234.5, "1234.5"}, {0.999, "1.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tf::oneDecimalText(c.value), c.text) << c.value;
    // A float is taken at its 7 significant digits: 2.25f and 0.35f (0.3499999940...) round up.
    EXPECT_EQ(tf::oneDecimalText(2.25f), "2.3");
    EXPECT_EQ(tf::oneDecimalText(0.35f), "0.4");
    EXPECT_EQ(tf::oneDecimalText(0.25f * 100.0f), "25.0");
}

TEST(TextFormat, ParsingNeverThrows) {
    EXPECT_EQ(tf::parseInt("42"), 42);
    EXPECT_EQ(tf::parseInt(" -7 "), -7);
    EXPECT_EQ(tf::parseInt("+7"), 7);
    EXPECT_EQ(tf::parseInt("2147483647"), 2147483647);
    // 2147483648 is one above the largest int. The other texts fail because the whole text must be
    // one decimal integer with at most one sign.
    for (const char* bad : {"", " ", "a", "3a", "1.5", "2147483648", "+-1", "--1", "0x10"})
        EXPECT_FALSE(tf::parseInt(bad).has_value()) << bad;
    EXPECT_EQ(tf::parseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());

    EXPECT_EQ(tf::parseFloat("0.5"), 0.5f);
    EXPECT_EQ(tf::parseFloat(".5"), 0.5f);
    EXPECT_EQ(tf::parseFloat("1e3"), 1000.0f);
    EXPECT_EQ(tf::parseFloat("1E+07"), 1e7f);
    EXPECT_TRUE(std::isinf(*tf::parseFloat("-Infinity")));
    // 1e40 exceeds the range of float and gives no value rather than infinity; a comma is not a
    // decimal point.
    for (const char* bad : {"", "abc", "1,5", "1e40", "0.5x", "1 2"})
        EXPECT_FALSE(tf::parseFloat(bad).has_value()) << bad;
    EXPECT_EQ(tf::parseDouble("0.1"), 0.1);
}
