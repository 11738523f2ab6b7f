#pragma once

#include <string>
#include <vector>

#include "platform/core/vec2.h"
#include "practice/steps/worked_board.h"

namespace zalvoria {

// Where each piece of a worked step is drawn, in the board's units: the origin is the middle
// of the room given, y grows downwards, every position is a centre and every size is already
// scaled. Digits take one slot each, as wide as the question's digits with their spacing, so
// the working stands in the same columns as the question above it would.

struct StepLayoutStyle {
    float fontSize = 100;  // the digits' size before any scaling
    float spacing = 70;    // character spacing of the question, in thousandths of the size
    // Advance widths of the question font, in fractions of its size (the practice gives its
    // own; these are DejaVu Sans Bold's): a digit, and the widest sign (+, −, ×).
    float digitWidth = 0.696f;
    float signWidth = 0.838f;
    Vec2 room{920, 640};  // what the drawing must fit in
    // The smallest a digit may get: a long division taller than that shows its last rows only.
    float smallestSize = 56;
};

enum class GlyphRole { digit, point, mark, sign, divisor };

struct PlacedGlyph {
    GlyphRole role = GlyphRole::digit;
    std::string text;
    Vec2 at;
    float size = 0;
    bool crossed = false;
    bool fresh = false;
    bool lit = false;    // in the lit column
    bool wrong = false;  // a digit typed wrong
};

struct PlacedBox {
    Vec2 at;
    Vec2 size;
};

struct StepLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<PlacedBox> rules;
    std::vector<PlacedBox> crossings;  // the strokes through crossed digits
    std::vector<Vec2> bracket;         // a long division's bracket and bar, as one line
    float bracketWidth = 0;
    bool lit = false;
    PlacedBox litColumn;
    float scale = 1;
    int hiddenRows = 0;  // working rows of a long division left out above, for room
    Vec2 size;           // the whole drawing
};

StepLayout LayOutStep(const StepBoard& board, const StepLayoutStyle& style);

}  // namespace zalvoria
