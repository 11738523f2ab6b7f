#include "platform/services/text_order.h"

#include <gtest/gtest.h>

#include <string>

namespace zalvoria {
namespace {

// Capitals stand for Arabic letters, A to J for beh to ain (U+0628 on); the rest as written.
std::u32string Ar(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text) {
        out.push_back(c >= U'A' && c <= U'J' ? char32_t(0x0628 + (c - U'A')) : c);
    }
    return out;
}

std::string Readable(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c >= 0x0628 && c <= 0x0631) {
            out += char('A' + (c - 0x0628));
        } else if (c < 0x80) {
            out += char(c);
        } else {
            out += "<U+" + std::to_string(unsigned(c)) + ">";
        }
    }
    return out;
}

// A paragraph as it is drawn, on one line.
std::u32string Drawn(std::u32string_view logical, bool rightToLeftLanguage) {
    const TextDirection direction = ParagraphDirection(logical, rightToLeftLanguage);
    return Visual(logical, direction);
}

TEST(TextOrder, MixedRunsStandInTheOrderTheyAreRead) {
    struct Case {
        std::u32string_view logical;
        bool rightToLeftLanguage;
        std::u32string_view visual;
    };
    const Case cases[] = {
        {U"ABC", true, U"CBA"},
        {U"ABC DE", true, U"ED CBA"},
        // A Latin name and numbers in an Arabic sentence keep their own order inside it.
        {U"AB Tom CD", true, U"DC Tom BA"},
        {U"AB Tom Lee CD", true, U"DC Tom Lee BA"},
        {U"AB 12 CD", true, U"DC 12 BA"},
        {U"AB 3.5 CD", true, U"DC 3.5 BA"},
        {U"AB 10\u202F000", true, U"10\u202F000 BA"},  // grouped with the narrow space
        {U"AB: 7", true, U"7 :BA"},
        {U"AB!", true, U"!BA"},
        // An Arabic sentence that starts with a Latin name still reads from the right.
        {U"Tom AB", true, U"BA Tom"},
        // In a left-to-right language the first letter decides.
        {U"Tom AB", false, U"Tom BA"},
        {U"Well done, ABC!", false, U"Well done, CBA!"},
        {U"AB Tom", false, U"Tom BA"},
        // No letter of a right-to-left script: as written, a sum too.
        {U"12 + 5 = 17", true, U"12 + 5 = 17"},
        {U"Player 12", true, U"Player 12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Readable(Drawn(Ar(c.logical), c.rightToLeftLanguage)), Readable(Ar(c.visual)))
            << Readable(Ar(c.logical)) << (c.rightToLeftLanguage ? " (right to left)" : "");
    }
}

TEST(TextOrder, TextWithoutARightToLeftScriptIsNeverChanged) {
    for (std::u32string_view text : {U"Hello, {name}!", U"3.5 \u00d7 2", U"\u8fd9\u4f1a", U""}) {
        EXPECT_FALSE(NeedsOrdering(text));
        EXPECT_EQ(Shaped(text, TextDirection::leftToRight), text);
        EXPECT_EQ(Visual(text, TextDirection::leftToRight), text);
    }
    // A line of a right-to-left paragraph that holds only a number and a name is still
    // ordered from the right.
    EXPECT_EQ(Readable(Visual(U"12 Tom", TextDirection::rightToLeft)), "Tom 12");
}

TEST(TextOrder, ArabicLettersTakeTheirJoinedForms) {
    // Beh three times: initial, medial and final forms, and none of them the isolated letter.
    const std::u32string beh = Shaped(U"\u0628\u0628\u0628", TextDirection::rightToLeft);
    EXPECT_EQ(beh, U"\uFE91\uFE92\uFE90");
    // Alef joins only to the letter before it: beh before it is initial, the alef final, and
    // the beh after it stands alone.
    EXPECT_EQ(Shaped(U"\u0628\u0627\u0628", TextDirection::rightToLeft), U"\uFE91\uFE8E\uFE8F");
    // Lam and alef become one glyph.
    EXPECT_EQ(Shaped(U"\u0644\u0627", TextDirection::rightToLeft), U"\uFEFB");
    // A space ends a word: each of two single letters stands alone.
    EXPECT_EQ(Shaped(U"\u0628 \u0628", TextDirection::rightToLeft), U"\uFE8F \uFE8F");
    // Brackets in right-to-left text face the other way, so they still open at the right.
    EXPECT_EQ(Readable(Visual(Shaped(Ar(U"A (A)"), TextDirection::rightToLeft),
                              TextDirection::rightToLeft)),
              Readable(U"(\uFE8F) \uFE8F"));
}

}  // namespace
}  // namespace zalvoria
