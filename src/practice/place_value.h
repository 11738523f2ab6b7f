#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/digit_cells.h"

namespace zalvoria {

// How wide the drawn digits are, so a column can line its numbers up by place value: the cells
// the question's numbers are drawn in (digit_cells.h), in fractions of the font size. Character
// spacing adds spacing * kCharacterSpacingUnit of the font size after every character but the last.
using GlyphWidths = DigitCells;

float TextWidth(std::string_view text, float fontSize, float spacing,
                const GlyphWidths& glyphs = {});

// Right-aligned numbers of a column (operands, then the answer), lined up by place value:
// every number's units stand under each other and so do the decimal points. A number with
// fewer decimals than the most in the column moves left by the missing digits (and by a
// point's width when it has no point while another has one).
struct ColumnAlignment {
    std::vector<float> shiftLeft;  // one per number, in the order given
    float width = 0;               // from the common right edge to the leftmost glyph
};
ColumnAlignment AlignColumn(const std::vector<std::string_view>& numbers, float fontSize,
                            float spacing, const GlyphWidths& glyphs = {});

// For left-aligned numbers (the long division's answer above its dividend): how far to move
// `number` right so its units stand over those of `under`. Negative when it has more whole
// digits.
float UnitsShiftRight(std::string_view number, std::string_view under, float fontSize,
                      float spacing, const GlyphWidths& glyphs = {});

}  // namespace zalvoria
