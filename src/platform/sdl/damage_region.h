#pragma once

#include <cstddef>
#include <vector>

#include "platform/sdl/pixel_rect.h"

namespace zalvoria {

// The parts of a target that must be drawn again: a few rectangles that do not overlap. A
// rectangle added is clipped to the target's `within` and merged with those it overlaps;
// beyond `most` rectangles, the two that grow least when joined are joined.
class DamageRegion {
public:
    explicit DamageRegion(PixelRect within, std::size_t most = 8) : within_(within), most_(most) {}

    void Add(PixelRect rect);
    const std::vector<PixelRect>& rects() const { return rects_; }
    long long Area() const;

private:
    void Absorb(PixelRect rect);

    PixelRect within_;
    std::size_t most_;
    std::vector<PixelRect> rects_;
};

}  // namespace zalvoria
