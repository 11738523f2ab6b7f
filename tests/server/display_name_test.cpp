#include "server/display_name.h"

#include <gtest/gtest.h>

#include "platform/services/name_characters.h"
#include "server/utf8.h"

namespace zalvoria {
namespace {

TEST(DisplayName, AcceptsThreeToTwentyFiveCodePointsWithoutHiddenCharacters) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"ab", false},
        {"abc", true},
        // The game pads two-letter names with two blanks.
        {"ab  ", true},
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
        // Blank once trimmed: spaces, no-break spaces, ideographic spaces, Hangul fillers.
        {"   ", false},
        {"\xC2\xA0\xC2\xA0\xC2\xA0", false},
        {"\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80", false},
        {"\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4", false},
        // Direction overrides and isolates, marks, zero-width characters, byte-order marks.
        {"Ana\xE2\x80\xAEnimda", false},
        {"Ana\xE2\x81\xA6x\xE2\x81\xA9", false},
        {"Ana\xE2\x80\x8F", false},
        {"A\xE2\x80\x8Bna", false},
        {"A\xE2\x80\x8Cna", false},
        {"A\xE2\x80\x8Dna", false},
        {"A\xE2\x81\xA0na", false},
        {"\xEF\xBB\xBF"
         "Ana",
         false},
        // Letters of other scripts and marks that show are names like any other.
        {"E\xCC\x81mile", true},
        {"\xD0\x90\xD0\xBD\xD0\xB0", true},
        {"\xE5\xB0\x8F\xE6\x98\x8E\xE5\x90\x8C", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!DisplayNameProblem(c.name).has_value(), c.valid);
    }
}

// The golden table of the uniqueness key: names in one row share a key, so one child cannot
// take a name that looks like another's.
TEST(DisplayName, NamesThatLookAlikeShareOneKey) {
    struct Case {
        const char* what;
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"case", "Ana", "ANA", true},
        {"accented case", "\xC3\x89mile", "\xC3\xA9MILE", true},
        {"NFC and NFD", "\xC3\x89mile", "E\xCC\x81mile", true},
        {"fullwidth letters", "\xEF\xBC\xA1\xEF\xBD\x84min", "Admin", true},
        {"fullwidth digits", "Kid\xEF\xBC\x97", "kid7", true},
        {"ligature", "\xEF\xAC\x81sh", "fish", true},
        {"sharp s",
         "Stra\xC3\x9F"
         "e",
         "STRASSE", true},
        {"leading and trailing blanks", "  Ana ", "Ana", true},
        {"the game's padding", "ab  ", "AB", true},
        {"ideographic and no-break spaces",
         "\xE3\x80\x80"
         "Ana\xC2\xA0",
         "ana", true},
        {"blanks inside count", "Ana Bo", "AnaBo", false},
        {"different letters", "Ana", "Ann", false},
        {"Cyrillic is not Latin", "\xD0\x90na", "Ana", false},
        {"dotless i is not i",
         "L\xC4\xB1"
         "la",
         "Lila", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameKey(c.a) == NameKey(c.b), c.same) << NameKey(c.a) << " / " << NameKey(c.b);
    }
    EXPECT_EQ(NameKey(" ANA "), "ana");
}

// The game checks names with a generated table where the server uses ICU: both must call the
// same characters blanks and marks. (The planes where marks and invisible characters live are
// checked whole.)
TEST(DisplayName, TheGamesTableOfBlanksAndMarksAgreesWithTheServersCheck) {
    size_t differing = 0;
    for (char32_t plane : {0x00000u, 0x10000u, 0xE0000u}) {
        for (char32_t c = plane; c < plane + 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                continue;
            }
            const std::string one = EncodeUtf8(std::u32string(1, c));
            bool showsNothing = NameLookProblem(one + one + one).has_value();
            // On the dotted circle, which composes with no mark.
            bool stacks = NameLookProblem("\xE2\x97\x8C" + one + one + one).has_value();
            if (showsNothing != IsBlankOrMark(c) || stacks != IsStackingMark(c)) {
                ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c)
                              << (showsNothing ? " shows nothing" : " shows")
                              << (stacks ? ", stacks" : "") << " to the server "
                              << "(run scripts/make-name-characters-table.py)";
                if (++differing > 10) {
                    return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zalvoria
