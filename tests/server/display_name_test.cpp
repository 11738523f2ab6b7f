#include "server/display_name.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

TEST(DisplayName, AcceptsThreeToTwentyFiveCodePointsWithoutControlCharacters) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"ab", false},
        {"abc", true},
        // The game pads two-letter names with two blanks.
        {"ab  ", true},
        {"   ", true},
        {std::string(25, 'x'), true},
        {std::string(26, 'x'), false},
        // Three code points in six bytes, and 25 two-byte letters: counted as characters.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", true},
        {[] {
             std::string s;
             for (int i = 0; i < 25; ++i) {
                 s += "\xC3\xA9";
             }
             return s;
         }(),
         true},
        {"tab\there", false},
        {"new\nline", false},
        {std::string("nul\0x", 5), false},
        {"del\x7F", false},
        // U+0085 (NEXT LINE) is a C1 control.
        {"c1\xC2\x85z", false},
        {"bad\xFF", false},
        {"'; DROP TABLE x;--", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!DisplayNameProblem(c.name).has_value(), c.valid);
    }
}

TEST(DisplayName, NamesDifferingOnlyInCaseShareOneKey) {
    EXPECT_EQ(NameKey("Ana"), NameKey("ANA"));
    EXPECT_EQ(NameKey("\xC3\x89mile"), NameKey("\xC3\xA9MILE"));
    EXPECT_NE(NameKey("Ana"), NameKey("Ana "));
}

}  // namespace
}  // namespace zalvoria
