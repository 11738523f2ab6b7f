#include "platform/services/name_characters.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

TEST(NameCharacters, BlanksAndMarksAreKnownWithoutIcu) {
    struct Case {
        char32_t c;
        bool blankOrMark;
        bool stacking;
    };
    const Case cases[] = {
        {U'a', false, false},          {U'Z', false, false},
        {U'0', false, false},          {U'\u0410', false, false},  // Cyrillic А
        {U'\u00E9', false, false},                                 // é, precomposed
        {U'\u2801', false, false},                                 // a braille dot
        {U'\U0010FFFF', false, false},                             // the last code point
        {U' ', true, false},           {U'\u00A0', true, false},   // no-break space
        {U'\u3000', true, false},                                  // ideographic space
        {U'\u2800', true, false},                                  // braille blank
        {U'\u200B', true, false},                                  // zero-width space
        {U'\u3164', true, false},                                  // Hangul filler
        {U'\u0301', true, true},                                   // combining acute accent
        {U'\u0336', true, true},                                   // combining long stroke overlay
        {U'\u20DD', true, true},                                   // combining enclosing circle
        {U'\u034F', true, true},                                   // combining grapheme joiner
        {U'\uFE0F', true, true},                                   // variation selector 16
        {U'\u0903', true, false},  // Devanagari sign visarga, a spacing mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.c));
        EXPECT_EQ(IsBlankOrMark(c.c), c.blankOrMark);
        EXPECT_EQ(IsStackingMark(c.c), c.stacking);
    }
}

TEST(NameCharacters, TheTableIsSortedWithoutOverlaps) {
    const auto& ranges = name_characters::kRanges;
    for (size_t i = 0; i < ranges.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(ranges[i].first, ranges[i].last);
        if (i > 0) {
            EXPECT_LT(ranges[i - 1].last, ranges[i].first);
        }
    }
    // The ends of every range are found.
    for (const name_characters::Range& range : ranges) {
        EXPECT_TRUE(IsBlankOrMark(range.first));
        EXPECT_TRUE(IsBlankOrMark(range.last));
    }
}

}  // namespace
}  // namespace zalvoria
