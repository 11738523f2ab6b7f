/*
 * Checks the text buffer behind the answer box: keys are added at the end, or at the front when
 * typing backward, and erasing takes off one whole character. Erasing works at the right end in
 * both directions, so after typing 8, 0, 4 backward the text is "408" and the 8 goes first.
 */
#include "practice/typed_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zalvoria {
namespace {

TEST(TypedAnswer, GrowsInItsDirectionAndErasesTheLastCharacterWhole) {
    struct Case {
        bool backward;
        std::vector<std::string> keys;
        const char* typed;
        const char* afterEraseOne;
    };
    const Case cases[] = {
        {false, {"4", "0", "8"}, "408", "40"},
        {true, {"8", "0", "4"}, "408", "40"},
        // A key's text may be more than one byte: erasing never leaves half a character.
        {false, {"1", "\u00b7"}, "1\u00b7", "1"},
        {true, {"\u2212", "7"}, "7\u2212", "7"},
        {false, {"\xf0\x9f\x8c\x9f"}, "\xf0\x9f\x8c\x9f", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypedAnswer answer;
        answer.backward = c.backward;
        for (const std::string& key : c.keys) {
            answer.Enter(key);
        }
        EXPECT_EQ(answer.text, c.typed);
        // The result tells whether there was anything to erase; the next test covers the empty
        // case.
        EXPECT_TRUE(answer.EraseOne());
        EXPECT_EQ(answer.text, c.afterEraseOne);
    }
}

TEST(TypedAnswer, ErasingNothingSaysSoAndClearEmptiesIt) {
    TypedAnswer answer;
    EXPECT_FALSE(answer.EraseOne());
    answer.Enter("12");
    answer.Clear();
    EXPECT_EQ(answer.text, "");
    EXPECT_FALSE(answer.EraseOne());
}

}  // namespace
}  // namespace zalvoria
