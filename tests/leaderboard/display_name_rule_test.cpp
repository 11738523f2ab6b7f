/*
 * Checks two functions that shape a player's name: CleanTypedName strips zero-width spaces from
 * the ends of typed text, and ApplyDisplayNameRule makes up a missing name or pads a short one.
 * Padding is two spaces for a name of one or two letters, counted as letters and not bytes, rather
 * than a fill to a fixed length. Made-up names take their number from the Random passed in, so its
 * seed decides them.
 */
#include "leaderboard/display_name_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/services/random.h"

namespace zalvoria {
namespace {

TEST(DisplayNameRule, MakesUpMissingNamesAndPadsShortOnesAndChangesNothingElse) {
    struct Case {
        std::optional<std::string> name;
        std::string expected;  // "#" stands for the drawn number
    };
    const Case cases[] = {
        {std::nullopt, "Player#"},
        {"", "Player#"},
        {" ", "Player#"},
        {"  ", "    "},
        {"A", "A  "},
        {"ab", "ab  "},
        {"abc", "abc"},
        {" Bo", " Bo"},
        {"Ayu ", "Ayu "},
        {"\xC3\xA9", "\xC3\xA9  "},                                  // one letter of two bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC  "},  // two letters of three
        {std::string(40, 'z'), std::string(40, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(absent)"));
        // Both generators have the same seed, so the first draw from `same` foretells the number
        // the rule takes from `random`.
        Random random(11), same(11);
        std::string expected = c.expected;
        if (const auto hash = expected.find('#'); hash != std::string::npos) {
            expected.replace(hash, 1, std::to_string(same.Range(0, 9999)));
        }
        EXPECT_EQ(ApplyDisplayNameRule(c.name, random), expected);
    }
}

TEST(DisplayNameRule, DrawsAFreshNumberBelow9999EachTime) {
    Random random(5);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string name = ApplyDisplayNameRule(std::nullopt, random);
        // Fatal, because substr(6) below throws on a name shorter than the prefix.
        ASSERT_EQ(name.rfind("Player", 0), 0u);
        const int number = std::stoi(name.substr(6));
        EXPECT_GE(number, 0);
        EXPECT_LT(number, 9999);
        EXPECT_EQ(name.substr(6), std::to_string(number)) << "no leading zeros";
        seen.insert(name);
    }
    // Repeats are allowed: 200 draws from 9999 numbers give about two equal pairs, far from the 50
    // repeats that would fail here.
    EXPECT_GT(seen.size(), 150u);
}

TEST(DisplayNameRule, TypedTextLosesZeroWidthSpacesAtItsEndsOnly) {
    const std::string zw = "\xE2\x80\x8B";
    struct Case {
        std::string typed;
        std::string cleaned;
    };
    const Case cases[] = {
        {zw + "Ayu" + zw + zw, "Ayu"}, {zw + zw, ""},         {"A" + zw + "yu", "A" + zw + "yu"},
        {"  Ayu ", "  Ayu "},          {zw + " Ayu", " Ayu"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanTypedName(c.typed), c.cleaned);
    }
}

}  // namespace
}  // namespace zalvoria
