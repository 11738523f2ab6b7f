/*
 * Does the rectangle arithmetic for pixel areas, with emptiness as a regular value: Intersection
 * may return one, and Union, Grown and TurnedAbout each handle it first.
 */
#include "platform/sdl/pixel_rect.h"

#include <algorithm>
#include <cmath>

namespace zalvoria {

// From 1.2 to 3.5 gives 1 to 4, so partly touched pixels count.
PixelRect PixelRect::Around(Vec2 min, Vec2 max) {
    return {int(std::floor(min.x)), int(std::floor(min.y)), int(std::ceil(max.x)),
            int(std::ceil(max.y))};
}

bool PixelRect::Intersects(const PixelRect& o) const {
    return !Intersection(o).Empty();
}

// Rectangles that lie apart give x1 < x0 or y1 < y0, which Empty() reports; ones that just share
// an edge give zero width or height and do not intersect.
PixelRect PixelRect::Intersection(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty rectangle still has coordinates; a default one would stretch the union to 0,0.
    if (o.Empty()) {
        return *this;
    }
    if (Empty()) {
        return o;
    }
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Grown(int by) const {
    return Empty() ? *this : PixelRect{x0 - by, y0 - by, x1 + by, y1 + by};
}

PixelRect PixelRect::TurnedAbout(Vec2 pivot, float degrees) const {
    if (Empty() || degrees == 0.0f) {
        return *this;
    }
    const Vec2 corners[] = {{float(x0), float(y0)},
                            {float(x1), float(y0)},
                            {float(x0), float(y1)},
                            {float(x1), float(y1)}};
    Vec2 lo = pivot, hi = pivot;
    bool first = true;
    // Both directions are covered, so the result does not depend on which way Rotated turns.
    for (const float turn : {degrees, -degrees}) {
        for (const Vec2 corner : corners) {
            const Vec2 p = pivot + Rotated(corner - pivot, turn);
            // The first corner replaces the pivot, which may lie outside the area covered.
            lo = first ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = first ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
            first = false;
        }
    }
    return Around(lo, hi);
}

}  // namespace zalvoria
