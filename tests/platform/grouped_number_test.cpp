/*
 * Tests how digits are grouped for display, for a single number text and for a line that mixes
 * numbers and words. The cases are tables of given and expected text, run through one helper that
 * takes the function under test.
 */
#include "platform/services/grouped_number.h"

#include <gtest/gtest.h>

#include <string>

namespace zalvoria {
namespace {

// "_" stands for the narrow no-break space in the expected texts.
std::string Gaps(std::string text) {
    // The search goes on from the place just replaced, which ends because the gap itself holds no
    // underscore.
    for (std::size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at)) {
        text.replace(at, 1, kDigitGroupGap);
    }
    return text;
}

struct Case {
    const char* given;
    const char* shown;
};

// Taking the array by reference lets the compiler count the cases, and the trace names the text
// that failed.
template <std::size_t N, typename Show>
void ExpectShown(const Case (&cases)[N], Show show) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(show(c.given), Gaps(c.shown));
    }
}

TEST(GroupedNumber, WholePartsOfFiveDigitsAndMoreAreGroupedInThrees) {
    const Case cases[] = {
        {"0", "0"},
        {"9999", "9999"},
        {"10000", "10_000"},
        {"549199.52", "549_199.52"},
        {"1234567", "1_234_567"},
        {"-2147483648", "-2_147_483_648"},
        {"-1234", "-1234"},
        {"0.123456", "0.123456"},
        {"12345.678901", "12_345.678901"},
        // Not a number text: shown as it came.
        {"", ""},
        {"abc12345", "abc12345"},
        {"12 345", "12 345"},
    };
    ExpectShown(cases, [](const char* number) { return GroupDigits(number); });
    EXPECT_EQ(FormatCount(10000), Gaps("10_000"));
    EXPECT_EQ(FormatCount(-75), "-75");
}

TEST(GroupedNumber, ALineHasEachOfItsNumbersGroupedAndItsWordsKept) {
    // Digits after a point stay ungrouped, as in 1.23455. The twenty-digit number is beyond a
    // signed 64-bit integer, so grouping has to work on the text.
    const Case cases[] = {
        {"12345 + 678 = ?", "12_345 + 678 = ?"},
        {"123456 + 78901 = 202357", "123_456 + 78_901 = 202_357"},
        {"12345.5 \u00F7 10000\n= 1.23455", "12_345.5 \u00F7 10_000\n= 1.23455"},
        {"1 + 2 = ?", "1 + 2 = ?"},
        {"12345678901234567890", "12_345_678_901_234_567_890"},
        {"-12345", "-12_345"},
        {"", ""},
        {" 12345 ", " 12_345 "},
        {"Level 12345", "Level 12_345"},
    };
    ExpectShown(cases, [](const char* line) { return GroupNumbersIn(line); });
}

}  // namespace
}  // namespace zalvoria
