/*
 * Finds the direction of paragraphs, joins Arabic letters into their presentation forms and puts
 * lines into the order they are seen from left to right, with FriBidi applying the Unicode rules.
 * A scan of code point ranges comes first, so text without right-to-left characters mostly skips
 * that work. Shaped and Visual each resolve levels afresh through Resolved; Shaped leaves the
 * characters in reading order, and Visual rearranges them. If FriBidi reports failure, both return
 * their input unchanged.
 */
#include "platform/services/text_order.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace zalvoria {

namespace {

// Whole ranges are matched, so a yes means only that FriBidi has to look: a lone U+200E is enough.
// The presentation forms must stay in the list because Shaped produces them and Visual has to
// recognise its output.
bool OfRightToLeftScript(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) ||    // Hebrew, Arabic (and its digits), Syriac, Thaana...
           (c >= 0x200E && c <= 0x200F) ||    // the marks of direction
           (c >= 0x202A && c <= 0x202E) ||    // embeddings and overrides
           (c >= 0x2066 && c <= 0x2069) ||    // isolates
           (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms A
           (c >= 0xFE70 && c <= 0xFEFC) ||    // Arabic presentation forms B
           (c >= 0x10800 && c <= 0x10FFF) ||  // historic right-to-left scripts
           (c >= 0x1E800 && c <= 0x1EFFF);
}

// A paragraph's characters as FriBidi takes them, with their types and levels.
struct Resolved {
    // A copy that FriBidi changes in place; types and levels run parallel to it, one entry per
    // character.
    std::vector<FriBidiChar> text;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    FriBidiParType base = FRIBIDI_PAR_LTR;
    // While this is false the levels must not be used.
    bool ok = false;

    Resolved(std::u32string_view in, TextDirection direction)
        : text(in.begin(), in.end()),
          types(in.size()),
          levels(in.size()),
          base(direction == TextDirection::rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR) {
        const auto length = FriBidiStrIndex(text.size());
        std::vector<FriBidiBracketType> brackets(text.size());
        // The order matters: the bracket types are worked out from the character types, and the
        // levels from both.
        fribidi_get_bidi_types(text.data(), length, types.data());
        fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
        ok = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base,
                                                 levels.data()) != 0;
    }
    FriBidiStrIndex Length() const { return FriBidiStrIndex(text.size()); }
};

}  // namespace

bool NeedsOrdering(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), OfRightToLeftScript);
}

TextDirection ParagraphDirection(std::u32string_view paragraph, bool rightToLeftLanguage) {
    if (!NeedsOrdering(paragraph)) {
        return TextDirection::leftToRight;
    }
    const std::vector<FriBidiChar> text(paragraph.begin(), paragraph.end());
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(text.data(), FriBidiStrIndex(text.size()), types.data());
    // In a right-to-left language one such letter anywhere decides, so a Latin word followed by a
    // Hebrew one is right to left here, though left to right by the rule below. Arabic digits are
    // not letters and do not count.
    if (rightToLeftLanguage) {
        const bool anyRightToLeft = std::any_of(types.begin(), types.end(), [](FriBidiCharType t) {
            return FRIBIDI_IS_LETTER(t) && FRIBIDI_IS_RTL(t);
        });
        return anyRightToLeft ? TextDirection::rightToLeft : TextDirection::leftToRight;
    }
    // The first strong letter decides; a paragraph with none counts as left to right.
    return fribidi_get_par_direction(types.data(), FriBidiStrIndex(types.size())) == FRIBIDI_PAR_RTL
               ? TextDirection::rightToLeft
               : TextDirection::leftToRight;
}

std::u32string Shaped(std::u32string_view paragraph, TextDirection direction) {
    if (!NeedsOrdering(paragraph)) {
        return std::u32string(paragraph);
    }
    Resolved p(paragraph, direction);
    if (!p.ok) {
        return std::u32string(paragraph);
    }
    std::vector<FriBidiArabicProp> joining(p.text.size());
    // Each step feeds the next: the joining types are refined by neighbours and levels, then
    // fribidi_shape replaces the letters in p.text and flags ligatures in `joining`.
    fribidi_get_joining_types(p.text.data(), p.Length(), joining.data());
    fribidi_join_arabic(p.types.data(), p.Length(), p.levels.data(), joining.data());
    fribidi_shape(
        FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA,
        p.levels.data(), p.Length(), joining.data(), p.text.data());
    // A ligature takes the place of its second letter and leaves a filler in its first's.
    std::u32string out;
    out.reserve(p.text.size());
    for (std::size_t i = 0; i < p.text.size(); ++i) {
        // Both tests are needed: a filler character that was in the paragraph itself lacks the
        // flag and is kept. The result can be shorter than the input, so indexes into the
        // paragraph no longer fit it.
        if (!((joining[i] & FRIBIDI_MASK_LIGATURED) && p.text[i] == FRIBIDI_CHAR_FILL)) {
            out.push_back(char32_t(p.text[i]));
        }
    }
    return out;
}

std::u32string Visual(std::u32string_view line, TextDirection direction) {
    // Plain Latin text still goes on when the direction is right to left, since its punctuation
    // moves: "abc!" becomes "!abc".
    if (!NeedsOrdering(line) && direction == TextDirection::leftToRight) {
        return std::u32string(line);
    }
    Resolved p(line, direction);
    if (!p.ok) {
        return std::u32string(line);
    }
    // Marks stay after the letter they sit on, so each is drawn over it.
    if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, p.types.data(), p.Length(), 0, p.base,
                             p.levels.data(), p.text.data(), nullptr) == 0) {
        return std::u32string(line);
    }
    // The reordering was done in place, so p.text now holds the visual order.
    return std::u32string(p.text.begin(), p.text.end());
}

}  // namespace zalvoria
