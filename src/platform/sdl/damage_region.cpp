/*
 * Keeps a short list of separate rectangles that covers what was added inside the target. Add
 * clips each rectangle and hands it to Absorb, which leaves no overlaps. Pairs are then joined
 * until the count fits, so the list may cover more than was added.
 */
#include "platform/sdl/damage_region.h"

#include <limits>

namespace zalvoria {

void DamageRegion::Absorb(PixelRect rect) {
    // A union can reach rectangles that the parts did not: look again until none overlaps.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (rects_[i].Intersects(rect)) {
                rect = rect.Union(rects_[i]);
                rects_.erase(rects_.begin() + long(i));
                grown = true;
                break;
            }
        }
    }
    rects_.push_back(rect);
}

void DamageRegion::Add(PixelRect rect) {
    rect = rect.Intersection(within_);
    if (rect.Empty()) {
        return;
    }
    Absorb(rect);
    while (rects_.size() > most_) {
        std::size_t a = 0, b = 1;
        long long least = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                // Two 10x10 rectangles 5 apart in one row join to 25x10: 250 - 200 = 50 pixels of
                // growth.
                const long long growth =
                    rects_[i].Union(rects_[j]).Area() - rects_[i].Area() - rects_[j].Area();
                if (growth < least) {
                    least = growth;
                    a = i;
                    b = j;
                }
            }
        }
        const PixelRect joined = rects_[a].Union(rects_[b]);
        // The later index goes first, so a still points at its rectangle.
        rects_.erase(rects_.begin() + long(b));
        rects_.erase(rects_.begin() + long(a));
        // The join may overlap a third rectangle. Each round takes two out and puts one back, so
        // the loop ends as long as most_ is at least 1.
        Absorb(joined);
    }
}

long long DamageRegion::Area() const {
    long long area = 0;
    for (const PixelRect& r : rects_) {
        area += r.Area();
    }
    return area;
}

}  // namespace zalvoria
