#pragma once

#include "platform/core/vec2.h"
#include "platform/ui/draw_list.h"

namespace zalvoria::kit {

// Layout in canvas units (1080 x 1920, origin top-left, y downwards). Screens name their boxes
// and grids as constants and place every object through them, so a change of layout is a change
// of one number.

inline constexpr Vec2 kCanvas = kCanvasSize;
inline constexpr Vec2 kCentre{kCanvasSize.x / 2, kCanvasSize.y / 2};
// A parent's own origin: where holders of other pieces stand.
inline constexpr Vec2 kOrigin{0, 0};

// A place on the screen: the centre and size of an object.
struct Box {
    Vec2 at;
    Vec2 size;
};

// A box across the canvas's middle: centred at height `y`.
constexpr Box Across(float y, Vec2 size) {
    return {{kCentre.x, y}, size};
}

// Equal cells in rows and columns. `origin` is the top-left corner of the first cell, `gap` the
// room between neighbouring cells. A block of cells (a key two wide, a key four tall) covers its
// cells and the gaps between them.
struct Grid {
    Vec2 origin;
    Vec2 cell;
    Vec2 gap{};

    // The size of a block of `columns` x `rows` cells.
    constexpr Vec2 Size(int columns = 1, int rows = 1) const {
        return {float(columns) * cell.x + float(columns - 1) * gap.x,
                float(rows) * cell.y + float(rows - 1) * gap.y};
    }
    // The centre of the block whose top-left cell is (`column`, `row`).
    constexpr Vec2 At(int column, int row, int columns = 1, int rows = 1) const {
        const Vec2 size = Size(columns, rows);
        return {origin.x + float(column) * (cell.x + gap.x) + size.x / 2,
                origin.y + float(row) * (cell.y + gap.y) + size.y / 2};
    }
    constexpr Box Cell(int column, int row, int columns = 1, int rows = 1) const {
        return {At(column, row, columns, rows), Size(columns, rows)};
    }
};

// Cells side by side from left to right, or one under the other from top to bottom.
constexpr Grid Row(Vec2 origin, Vec2 cell, float gap) {
    return {origin, cell, {gap, 0}};
}
constexpr Grid Column(Vec2 origin, Vec2 cell, float gap) {
    return {origin, cell, {0, gap}};
}

// A grid of `columns` cells centred in `area`'s width, starting at its top (how a grid of level
// buttons fills a page).
constexpr Grid CentredGrid(const Box& area, int columns, Vec2 cell, Vec2 gap) {
    const float width = float(columns) * cell.x + float(columns - 1) * gap.x;
    return {{area.at.x - width / 2, area.at.y - area.size.y / 2}, cell, gap};
}

}  // namespace zalvoria::kit
