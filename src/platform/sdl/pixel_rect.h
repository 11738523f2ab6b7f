#pragma once

#include <SDL2/SDL_rect.h>

#include "platform/core/vec2.h"

namespace zalvoria {

// A rectangle of whole target pixels, [x0, x1) x [y0, y1); empty when it has no area. What a
// draw command covers and what part of a frame is drawn again.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static PixelRect Of(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
    // The pixels a shape between these corners touches, rounded outwards.
    static PixelRect Around(Vec2 min, Vec2 max);
    SDL_Rect ToSdl() const {
        return Empty() ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool Intersects(const PixelRect& o) const;
    PixelRect Intersection(const PixelRect& o) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect Union(const PixelRect& o) const;
    PixelRect Grown(int by) const;
    // What the rectangle covers when turned by `degrees` about `pivot`, either way round.
    PixelRect TurnedAbout(Vec2 pivot, float degrees) const;

    bool operator==(const PixelRect&) const = default;
};

}  // namespace zalvoria
