/*
 * Estimates how wide numbers are drawn and turns that into the offsets that line them up by place
 * value. Widths are summed glyph by glyph as fractions of the font size, while shifts are counted
 * in slots of one character plus its spacing. Nothing is kept between calls, so font size and
 * spacing must match those of the drawn cells or the rows drift apart.
 */
#include "practice/place_value.h"

#include <algorithm>

#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {
float GlyphWidth(std::string_view ch, const GlyphWidths& g) {
    if (ch.size() == 1) {
        const char c = ch[0];
        if (c >= '0' && c <= '9') {
            return g.digit;
        }
        switch (c) {
            case '.':
                return g.point;
            case '-':
                return g.minus;
            case ' ':
                return g.blank;
            case 'x':
                return g.times;
            case '+':
            case '=':
                return g.wide;
            case '?':
                return g.question;
            default:
                return g.other;
        }
    }
    // The drawn signs "÷", "−" and "×" are as wide as the plus.
    return ch == "\u00f7" || ch == "\u2212" || ch == "\u00d7" ? g.wide : g.other;
}

// Fractional digits and whether there is a point at all.
struct NumberShape {
    int wholeDigits = 0;
    int decimals = 0;
    bool point = false;
};
NumberShape ShapeOf(std::string_view number) {
    NumberShape s;
    const auto dot = number.find('.');
    s.point = dot != std::string_view::npos;
    s.wholeDigits = int(s.point ? dot : number.size());
    // "12.50" has its point at index 2, so 5 - 2 - 1 leaves 2 decimals; a trailing point leaves 0.
    s.decimals = s.point ? int(number.size() - dot - 1) : 0;
    return s;
}
}  // namespace

float TextWidth(std::string_view text, float fontSize, float spacing, const GlyphWidths& glyphs) {
    float em = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the two bytes of "÷" count as
        // one glyph with one spacing.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
        em += GlyphWidth(text.substr(i, n), glyphs);
        ++count;
        i += n;
    }
    // Empty text must skip this, or its count of 0 would give a negative width.
    if (count > 1) {
        em += float(count - 1) * spacing * kCharacterSpacingUnit;
    }
    return em * fontSize;
}

ColumnAlignment AlignColumn(const std::vector<std::string_view>& numbers, float fontSize,
                            float spacing, const GlyphWidths& glyphs) {
    // The shifts need the column's largest decimal count, hence a full pass before any is worked
    // out.
    int decimals = 0;
    bool anyPoint = false;
    for (auto n : numbers) {
        const NumberShape s = ShapeOf(n);
        decimals = std::max(decimals, s.decimals);
        anyPoint = anyPoint || s.point;
    }
    const float extra = spacing * kCharacterSpacingUnit;
    const float digitSlot = (glyphs.digit + extra) * fontSize;
    const float pointSlot = (glyphs.point + extra) * fontSize;
    ColumnAlignment out;
    for (auto n : numbers) {
        const NumberShape s = ShapeOf(n);
        // With 12.5, 3.25 and 7, the shifts are one digit slot, none, and two digit slots plus a
        // point slot.
        float shift = float(decimals - s.decimals) * digitSlot;
        if (anyPoint && !s.point) {
            shift += pointSlot;
        }
        out.shiftLeft.push_back(shift);
        // The shift counts towards the width: 12 beside 1.25 reaches further left than the longer
        // text.
        out.width = std::max(out.width, shift + TextWidth(n, fontSize, spacing, glyphs));
    }
    return out;
}

float UnitsShiftRight(std::string_view number, std::string_view under, float fontSize,
                      float spacing, const GlyphWidths& glyphs) {
    const float digitSlot = (glyphs.digit + spacing * kCharacterSpacingUnit) * fontSize;
    // Decimals don't matter from a shared left edge: 52 over 936 moves 3 - 2 = 1 slot right.
    return float(ShapeOf(under).wholeDigits - ShapeOf(number).wholeDigits) * digitSlot;
}

}  // namespace zalvoria
