#pragma once

namespace zalvoria {

// The cells the game lays numbers out in, in fractions of the font size: every digit takes the
// same cell, so a column of numbers lines up by place value whatever face draws it. The widths
// are DejaVu Sans Bold's advances, so in that face a cell is just the glyph; a text drawn in
// digit cells (TextLabel::digitCells) in another face puts each glyph in the middle of its cell,
// drawn smaller where the face's digits are wider than the cell.
struct DigitCells {
    float digit = 0.696f;
    float point = 0.380f;
    float minus = 0.415f;
    float blank = 0.348f;
    float times = 0.645f;  // the small latin x
    float wide = 0.838f;   // "+", "=", and the drawn "÷", "−" and "×"
    float question = 0.580f;
    float other = 0.700f;

    // The cell of one character.
    constexpr float Of(char32_t c) const {
        if (c >= U'0' && c <= U'9') {
            return digit;
        }
        switch (c) {
            case U'.':
                return point;
            case U'-':
                return minus;
            case U' ':
                return blank;
            case U'x':
                return times;
            case U'+':
            case U'=':
            case U'\u00f7':
            case U'\u2212':
            case U'\u00d7':
                return wide;
            case U'?':
                return question;
            default:
                return other;
        }
    }
};

}  // namespace zalvoria
