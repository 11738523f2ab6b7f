/*
 * Checks which names the device refuses, and with which text, once the display-name rule has been
 * applied. Each row of the table goes through ApplyDisplayNameRule and then NameRefusal, where an
 * empty result means the name passes.
 */
#include "leaderboard/name_check.h"

#include <gtest/gtest.h>

#include <string>

#include "leaderboard/display_name_rule.h"
#include "platform/services/random.h"

namespace zalvoria {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// What the device refuses of a name after the display-name rule; look-alikes are the
// service's to refuse, so they pass here.
TEST(NameCheck, NamesThatShowNothingOrStackMarksAreRefusedAndTheRestPass) {
    // A combining mark, which adds to the letter before it instead of standing alone.
    const std::string acute = "\xCC\x81";  // U+0301
    struct Case {
        const char* what;
        std::string typed;
        const char* refusal;  // nullptr: it passes
    };
    // Two marks on a letter pass and three are refused. Marks with no letter at all count as
    // showing nothing, not as too many marks.
    const Case cases[] = {
        {"a plain name", "Alice", nullptr},
        {"a Cyrillic A (a look-alike, for the service)", "\xD0\x90lice", nullptr},
        {"a stroke through a letter", "A\xCC\xB6lice", nullptr},
        {"two marks on one letter", "Ale" + Repeat(acute, 2) + "x", nullptr},
        {"bytes that are not UTF-8", "\xFF\xFE\xFD", nullptr},
        {"three marks on one letter", "Ale" + Repeat(acute, 3) + "x", kNameTooManyMarksText},
        {"24 marks on one letter", "A" + Repeat(acute, 24) + "lice", kNameTooManyMarksText},
        {"braille blanks", Repeat("\xE2\xA0\x80", 3), kNameShowsNothingText},
        {"blanks (two become four)", "  ", kNameShowsNothingText},
        {"no-break spaces", Repeat("\xC2\xA0", 4), kNameShowsNothingText},
        {"invisible characters", Repeat("\xE2\x80\x8D", 3), kNameShowsNothingText},
        {"marks alone", Repeat(acute, 3), kNameShowsNothingText},
    };
    // A fixed seed keeps the rule's random choices the same on every run.
    Random random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> refusal =
            NameRefusal(ApplyDisplayNameRule(c.typed, random));
        // Handled apart because a std::string cannot be built from a null pointer.
        if (c.refusal == nullptr) {
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            EXPECT_EQ(refusal, std::string(c.refusal));
        }
    }
}

}  // namespace
}  // namespace zalvoria
