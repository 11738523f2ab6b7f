/*
 * Checks the conversions between numbers and text: whole, general, fixed-place and shortest-float
 * forms going out, ParseInt32 and ParseDouble coming in, and RoundHalfEven from double to double.
 * The two directions are held to each other: what FormatGeneral and FormatFixed write must be read
 * by ParseDouble and be written the same way again. ParseDouble refuses exponents, so those forms
 * have to spell out all their zeros. Tables fix the exact cases, and the last test repeats the
 * round trip over many drawn values.
 */
#include "platform/services/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zalvoria {
namespace {

TEST(NumberText, IntegersKeepTheirSignAndDigits) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(408), "408");
    EXPECT_EQ(FormatInt(-2147483648LL), "-2147483648");
    // FormatInt takes 64-bit values, although ParseInt32 reads back only those within 32 bits.
    EXPECT_EQ(FormatInt(9223372036854775807LL), "9223372036854775807");
}

TEST(NumberText, GeneralFormIsTheShortestTextOfFifteenDigits) {
    struct Case {
        double value;
        std::string text;
    };
    // Fifteen digits hide the error of binary arithmetic: 1.2 * 3 is really 3.5999999999999996 and
    // is written 3.6. Beyond the fifteenth digit whole numbers are filled with zeros, so
    // 123456789012345678 is rounded to 123456789012346 followed by three zeros. Negative zero
    // loses its sign.
    const Case cases[] = {
        {12, "12"},
        {1.2 * 3, "3.6"},
        {6.25, "6.25"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.00001, "0.00001"},
        {0.000125, "0.000125"},
        {1e21, "1000000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {9.9999999999999999, "10"},
        {21.6, "21.6"},
        {100, "100"},
        {12.4 / 4, "3.1"},
        // Rounded up to 15 digits the largest doubles would leave the range and read as no
        // number; their digits are cut instead.
        {1.7976931348623157e308, "179769313486231" + std::string(294, '0')},
        {-1.7976931348623155e308, "-179769313486231" + std::string(294, '0')},
        {1.797693134862315e308, "179769313486231" + std::string(294, '0')},
        {1.7976931348623e308, "17976931348623" + std::string(295, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatGeneral(c.value), c.text);
        // Looks at whether a number was read, not at its value, so 0 passes too. The digits
        // 179769313486232 followed by 294 zeros would fail here, as they lie above the largest
        // double.
        EXPECT_TRUE(ParseDouble(FormatGeneral(c.value))) << "reads back";
    }
}

TEST(NumberText, FixedFormPadsAndRoundsTiesToEven) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // On a tie the last digit kept ends up even: 2.25 goes down to 2.2, 2.75 up to 2.8 and -1.25
    // to -1.2. A value that rounds to zero drops its minus, so -0.04 gives 0.0.
    const Case cases[] = {
        {3, 1, "3.0"},
        {2.5, 2, "2.50"},
        {0.1 + 0.2, 1, "0.3"},
        {19.5, 1, "19.5"},
        // Exact binary ties: 2.25 and 0.125 lie exactly halfway.
        {2.25, 1, "2.2"},
        {2.75, 1, "2.8"},
        {0.125, 2, "0.12"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {-0.04, 1, "0.0"},
        {-1.25, 1, "-1.2"},
        {33.3, 3, "33.300"},
        {45.6 - 12.3, 1, "33.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
    }
}

TEST(NumberText, RoundingGoesToTheEvenNeighbourOnTies) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    };
    // Doubles near 1e15 lie an eighth apart, so 1e15 + 0.5 is held exactly and is a true tie; it
    // goes to 1e15, the even neighbour. In the same way 0.375 goes up to 0.38 and 0.125 down to
    // 0.12.
    const Case cases[] = {
        {2.5, 0, 2},           {3.5, 0, 4}, {-2.5, 0, -2},    {-3.5, 0, -4},
        {2.4, 0, 2},           {2.6, 0, 3}, {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {12.34, 1, 12.3},      {7, 3, 7},   {1.005, 2, 1.0},  // 1.005 lies just below the tie
        {1e15 + 0.5, 0, 1e15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        // Compared without a tolerance: the result must be the very double that the literal names.
        EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.rounded);
    }
}

TEST(NumberText, PlacesOutsideZeroToFifteenAreRefused) {
    // A count of places out of range throws and is not clamped. FormatFixed refuses 16 just as
    // RoundHalfEven does.
    EXPECT_THROW(RoundHalfEven(1.5, -1), std::out_of_range);
    EXPECT_THROW(RoundHalfEven(1.5, 16), std::out_of_range);
    EXPECT_THROW(FormatFixed(1.5, 16), std::out_of_range);
    EXPECT_NO_THROW(RoundHalfEven(1.5, 15));
}

TEST(NumberText, ShortestFloatTextReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // The text has as many digits as it takes to tell the float from its neighbours: two are
    // enough for 0.76, while a third needs eight.
    for (const Case& c : std::vector<Case>{{0.76f, "0.76"},
                                           {1.0f, "1"},
                                           {0.0f, "0"},
                                           {-0.5f, "-0.5"},
                                           {1.0f - 1.0f / 250.0f, "0.996"},
                                           {0.1f, "0.1"},
                                           {1.0f / 3.0f, "0.33333334"},
                                           {16777216.0f, "16777216"}}) {
        EXPECT_EQ(FormatShortest(c.value), c.text) << c.text;
    }
    // Every position a tab of 250 buttons scrolls to.
    for (int i = 0; i <= 250; ++i) {
        // Runs from 1 down to 0. Near the end, at i = 249, the subtraction gives about
        // 0.0040000081 and not 0.004, and the text has to keep that difference.
        const float v = 1.0f - float(i) / 250.0f;
        const std::string text = FormatShortest(v);
        EXPECT_EQ(std::stof(text), v) << text;
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
    }
}

TEST(NumberText, WholeNumbersParseWithinThe32BitRange) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Blanks are passed over around the number but not inside it, and at most one sign may stand
    // before it. Leading zeros do not make it octal: 0408 is 408. The range is one wider below
    // zero, so -2147483648 is read and 2147483648 is not; too large a number gives nothing, not
    // the nearest limit.
    const Case cases[] = {
        {"408", 408},
        {"0408", 408},
        {" 42\t", 42},
        {"+7", 7},
        {"-0", 0},
        {"-15", -15},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInt32(c.text), c.value);
    }
}

TEST(NumberText, DecimalsParseWithAPointAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The point may come first or last but needs a digit beside it, so ".5" and "5." are read and
    // "." is not. Exponents, "inf" and "nan", which the C library's strtod would take, are
    // refused.
    const Case cases[] = {
        {"2.50", 2.5},
        {"3", 3},
        {" 3.0\n", 3},
        {".5", 0.5},
        {"5.", 5},
        {"-0.25", -0.25},
        {"+1.5", 1.5},
        {"0408.10", 408.1},
        {".", std::nullopt},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"+-2", std::nullopt},
        {"2.5x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDouble(c.text), c.value);
    }
}

// Whatever the formatter writes reads back to a value it writes the same way again: values of
// every size a set or a score can have, and double bit patterns of every kind, from one seed.
TEST(NumberText, EveryWrittenNumberReadsBackToItself) {
    // The standard fixes the numbers this generator gives for a seed, so a value that fails comes
    // up again on the next run.
    std::mt19937_64 draw(408);
    // The ends of the range are named outright, as chance would hardly hit them: 5e-324 is the
    // smallest double above zero and min() the smallest normal one.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  2.5,
                                  1e15,
                                  1e21,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min()};
    for (int i = 0; i < 2000; ++i) {
        // A few digits at a random place, as sets and scores hold them...
        const double mantissa = double(draw() % 100000) / 100;
        // Values from 0.00 to 999.99 are scaled by a power of ten from -20 to 20, and every second
        // one is made negative.
        values.push_back(mantissa * std::pow(10.0, int(draw() % 41) - 20) * (i % 2 ? -1 : 1));
        // ...and any bit pattern that is a finite double.
        const double any = std::bit_cast<double>(draw());
        // Patterns that stand for infinity or NaN are left out, as neither has a text that
        // ParseDouble reads.
        if (std::isfinite(any)) {
            values.push_back(any);
        }
    }
    for (const double v : values) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << v);
        const std::string general = FormatGeneral(v);
        const auto back = ParseDouble(general);
        ASSERT_TRUE(back.has_value()) << general;
        // Compares the texts, not the doubles, because fifteen digits cannot tell all doubles
        // apart: 0.1 + 0.2 is written 0.3 and reads back as a slightly different double, which is
        // again written 0.3.
        EXPECT_EQ(FormatGeneral(*back), general);
        for (int places = 0; places <= 15; ++places) {
            if (!std::isfinite(RoundHalfEven(v, places))) {
                continue;  // written as "Infinity", which is no number's text
            }
            const std::string fixed = FormatFixed(v, places);
            const auto fixedBack = ParseDouble(fixed);
            ASSERT_TRUE(fixedBack.has_value()) << fixed;
            // The same holds for each number of places: 2.5 with none is written 2, and the 2 read
            // back is written 2 again.
            EXPECT_EQ(FormatFixed(*fixedBack, places), fixed);
        }
    }
    for (const std::int32_t n : {std::numeric_limits<std::int32_t>::min(), -1, 0, 408,
                                 std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_EQ(ParseInt32(FormatInt(n)), n);
    }
}

}  // namespace
}  // namespace zalvoria
