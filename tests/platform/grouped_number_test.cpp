#include "platform/services/grouped_number.h"

#include <gtest/gtest.h>

#include <string>

namespace zalvoria {
namespace {

// "_" stands for the narrow no-break space in the expected texts.
std::string Gaps(std::string text) {
    for (std::size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at)) {
        text.replace(at, 1, kDigitGroupGap);
    }
    return text;
}

TEST(GroupedNumber, WholePartsOfFiveDigitsAndMoreAreGroupedInThrees) {
    struct Case {
        const char* number;
        const char* shown;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(GroupDigits(c.number), Gaps(c.shown));
    }
    EXPECT_EQ(FormatCount(10000), Gaps("10_000"));
    EXPECT_EQ(FormatCount(-75), "-75");
}

}  // namespace
}  // namespace zalvoria
