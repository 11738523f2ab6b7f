/*
 * Works out a whole button look from a fill colour and a height, using contrast ratios to pick the
 * caption and the rim.
 */
#include "scenes/kit/theme.h"

#include "scenes/kit/contrast.h"

namespace zalvoria::kit::look {

KeyLook Pill(Color fill, float height) {
    constexpr float kRimShade = 0.8f;
    constexpr float kDeeper = 0.9f;
    constexpr double kBoundsRatio = 3.0;  // a light pill's rim still shows where it is
    constexpr float kCaptionShare = 0.45f;
    const Color caption = ContrastRatio(colors::white, fill) >= ContrastRatio(colour::ink, fill)
                              ? colors::white
                              : colour::ink;
    float shade = kRimShade;
    Color rim{fill.r * shade, fill.g * shade, fill.b * shade, 1.0f};
    // The rim factor goes 0.8, 0.72, 0.648 and so on, stopping once either rim or fill reaches 3.0
    // against the paper.
    while (ContrastRatio(rim, colour::paper) < kBoundsRatio &&
           ContrastRatio(fill, colour::paper) < kBoundsRatio) {
        shade *= kDeeper;
        rim = {fill.r * shade, fill.g * shade, fill.b * shade, 1.0f};
    }
    return {{fill, rim, 8, height / 2}, caption, height * kCaptionShare};
}

}  // namespace zalvoria::kit::look
