/*
 * Turns a board of rows and columns into the places and sizes at which its pieces are drawn. A
 * first pass measures in fractions of a digit's size: the widths, and which rows fit. That gives
 * one scale, `u`, and a second pass walks the rows shown from top to bottom, multiplying by `u` as
 * it places digits, marks, signs, rules and the bracket. Both passes take row heights from the
 * same helper, so the drawing fills exactly the height that was measured.
 */
#include "practice/steps/worked_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {

// In fractions of the digits' size.
constexpr float kDigitHeight = 1.05f;
constexpr float kMarkSize = 0.45f;
constexpr float kMarkRoom = 0.42f;  // above a row that carries marks
constexpr float kRuleHeight = 0.09f;
constexpr float kRuleRoom = 0.22f;
constexpr float kPointRoom = 0.2f;  // at least this between digits, for a point
constexpr float kSignGap = 0.15f;
constexpr float kBracketGap = 0.3f;

// One marked cell raises the whole row, so that its digits still stand on one line.
bool HasMarks(const StepRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(),
                       [](const StepCell& c) { return !c.above.empty() || c.tenIn; });
}

float RowHeight(const StepRow& row) {
    if (row.role == RowRole::rule) {
        return kRuleRoom;
    }
    return kDigitHeight + (HasMarks(row) ? kMarkRoom : 0.0f);
}

}  // namespace

StepLayout LayOutStep(const StepBoard& board, const StepLayoutStyle& style) {
    StepLayout out;
    // At 70 thousandths of spacing the point's room is the larger, so a slot is 0.696 + 0.2 =
    // 0.896.
    const float slot =
        style.digitWidth + std::max(style.spacing * kCharacterSpacingUnit, kPointRoom);
    // A number of digits only, as the question's cells draw it.
    auto numberWidth = [&](const std::string& digits, float size) {
        // n digits have n - 1 gaps; the max keeps an empty number at width 0 rather than a
        // negative one.
        const float n = float(digits.size());
        return (n * style.digitWidth +
                std::max(n - 1, 0.0f) * style.spacing * kCharacterSpacingUnit) *
               size;
    };
    const bool division = board.bracketRow >= 0;
    const float divisorWidth = division ? numberWidth(board.divisor, 1.0f) + 2 * kBracketGap : 0.0f;
    bool anySign = false;
    for (const StepRow& row : board.rows) {
        // Only a sign without a column needs a strip of its own; one with a column stands in that
        // column's slot.
        anySign = anySign || (!row.sign.empty() && row.signColumn < 0);
    }
    const float signWidth = anySign ? style.signWidth + kSignGap : 0.0f;
    // A long division's bracket stands before the dividend's first digit; the places left of
    // it (the minus of the first product) reach under the divisor.
    int lead = 0;
    if (division) {
        const StepRow& dividend = board.rows[std::size_t(board.bracketRow)];
        // A digit of 0 marks an empty cell; a written zero is the character '0' and ends the scan.
        while (lead < board.columns && dividend.cells[std::size_t(lead)].digit == 0) {
            ++lead;
        }
        lead = std::min(lead, 1);
    }
    // The lead column lies within the divisor's width, so it is not counted a second time.
    const float width = divisorWidth + signWidth + float(board.columns - lead) * slot;

    // The rows shown: a long division too tall for the room keeps its answer, its dividend and
    // as many of its last working rows as fit.
    std::vector<int> shown;
    for (int r = 0; r < int(board.rows.size()); ++r) {
        shown.push_back(r);
    }
    auto heightOf = [&] {
        float h = 0;
        for (int r : shown) {
            h += RowHeight(board.rows[std::size_t(r)]);
        }
        return h;
    };
    // Takes the tightest of three limits, so a small board is never enlarged past the font size.
    // Twelve slots of 0.896 are 10.75 wide, and 920 / 10.75 gives about 85.6.
    auto scaleFor = [&](float h) {
        return std::min({style.fontSize, style.room.x / width, style.room.y / h});
    };
    if (division) {
        const std::size_t keep = std::size_t(board.bracketRow) + 1;
        while (shown.size() > keep + 1 && scaleFor(heightOf()) < style.smallestSize) {
            // `keep` counts the rows down to the dividend, so this takes out the oldest working
            // row still shown; the last one stays at any size. The board is untouched, as `shown`
            // holds only indices.
            shown.erase(shown.begin() + std::ptrdiff_t(keep));
            ++out.hiddenRows;
        }
        // A working block is a product, its rule and what is left: never begin inside one.
        while (shown.size() > keep + 1 &&
               board.rows[std::size_t(shown[keep])].role != RowRole::product) {
            shown.erase(shown.begin() + std::ptrdiff_t(keep));
            ++out.hiddenRows;
        }
    }
    const float height = heightOf();
    const float u = scaleFor(height);  // canvas units per digit size
    out.scale = u / style.fontSize;
    out.size = {width * u, height * u};

    const float left = -width * u / 2;
    // With a lead column, column 0 starts one slot further left, under the divisor, and column 1
    // starts right after the divisor's room.
    const float columnsLeft = left + (divisorWidth + signWidth - float(lead) * slot) * u;
    auto columnX = [&](int c) { return columnsLeft + (float(c) + 0.5f) * slot * u; };
    const float columnsRight = columnsLeft + float(board.columns) * slot * u;

    float y = -height * u / 2;
    for (int r : shown) {
        const StepRow& row = board.rows[std::size_t(r)];
        const float rowHeight = RowHeight(row) * u;
        if (row.role == RowRole::rule) {
            const float from = columnX(row.ruleFrom) - slot * u / 2;
            const float to = columnX(row.ruleTo) + slot * u / 2;
            // A rule from the first column runs on under the sign strip. From -100 to 100 with 40
            // extra, its centre is -20 and its width 240.
            const float extra = row.ruleFrom == 0 && signWidth > 0 ? signWidth * u : 0.0f;
            out.rules.push_back({{(from - extra + to) / 2, y + rowHeight / 2},
                                 {to - from + extra, kRuleHeight * u}});
            y += rowHeight;
            continue;
        }
        const float marks = HasMarks(row) ? kMarkRoom * u : 0.0f;
        const float digitY = y + marks + kDigitHeight * u / 2;
        for (int c = 0; c < board.columns; ++c) {
            const StepCell& cell = row.cells[std::size_t(c)];
            const bool lit = c == board.litColumn;
            const float x = columnX(c);
            if (cell.digit != 0) {
                PlacedGlyph d{GlyphRole::digit,
                              std::string(1, cell.digit),
                              {x, digitY},
                              u,
                              cell.crossed,
                              cell.fresh,
                              lit,
                              cell.wrong};
                out.glyphs.push_back(d);
                if (cell.crossed) {
                    out.crossings.push_back(
                        {{x, digitY}, {style.digitWidth * u * 0.95f, kRuleHeight * u}});
                }
            }
            if (cell.pointAfter) {
                // The point sits on the boundary between two slots, which is why a slot keeps room
                // for it.
                out.glyphs.push_back({GlyphRole::point,
                                      ".",
                                      {x + slot * u / 2, digitY},
                                      u,
                                      false,
                                      cell.fresh,
                                      false});
            }
            static const std::string kTen = "1";
            // A crossed digit shows what is written above it, even if a ten came in before.
            const std::string& mark = cell.tenIn && !cell.crossed ? kTen : cell.above;
            if (!mark.empty()) {
                // A ten carried in stands before the digit; the rest stand over it.
                const float markX = cell.tenIn && !cell.crossed ? x - slot * u * 0.36f : x;
                const float markY = cell.tenIn && !cell.crossed
                                        ? digitY - kDigitHeight * u * 0.25f
                                        : y + marks / 2 + kMarkSize * u * 0.1f;
                out.glyphs.push_back(
                    {GlyphRole::mark, mark, {markX, markY}, kMarkSize * u, false, cell.fresh, lit});
            }
        }
        if (!row.sign.empty()) {
            // `signWidth` already includes the gap, so the centre is taken from the style's own
            // width: 0.419 + 0.15 = 0.569 digit sizes left of the columns.
            const float x = row.signColumn < 0 ? columnsLeft - (style.signWidth / 2 + kSignGap) * u
                                               : columnX(row.signColumn);
            out.glyphs.push_back({GlyphRole::sign, row.sign, {x, digitY}, u, false, false, false});
        }
        if (r == board.bracketRow) {
            const float bracketX = columnsLeft + float(lead) * slot * u - kBracketGap * u / 2;
            const float divisorRight = bracketX - kBracketGap * u;
            const float w = numberWidth(board.divisor, u);
            out.glyphs.push_back({GlyphRole::divisor,
                                  board.divisor,
                                  {divisorRight - w / 2, digitY},
                                  u,
                                  false,
                                  false,
                                  false});
            const float top = y + marks;
            const float bottom = y + rowHeight;
            constexpr int kArc = 10;
            const float bulge = (bottom - top) * 0.16f;
            // Half a sine wave from bottom to top: it bulges most at t = 0.5 and is back at
            // `bracketX` at both ends. Ending at the top lets the bar go on from there as the same
            // line.
            for (int i = 0; i <= kArc; ++i) {
                const float t = float(i) / float(kArc);
                out.bracket.push_back(
                    {bracketX + bulge * std::sin(3.14159265f * t), bottom + (top - bottom) * t});
            }
            out.bracket.push_back({columnsRight, top});
            out.bracketWidth = kRuleHeight * u * 1.4f;
        }
        y += rowHeight;
    }
    // A column outside the board means that none is lit. The drawing is centred, so the box's
    // middle is at height 0.
    if (board.litColumn >= 0 && board.litColumn < board.columns) {
        out.lit = true;
        out.litColumn = {{columnX(board.litColumn), 0}, {slot * u, height * u}};
    }
    return out;
}

}  // namespace zalvoria
