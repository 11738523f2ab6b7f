#include "scenes/kit/theme.h"

#include "scenes/kit/contrast.h"

namespace zalvoria::kit::look {

KeyLook Pill(Color fill, float height) {
    constexpr float kRimShade = 0.8f;
    constexpr float kCaptionShare = 0.45f;
    const Color caption = ContrastRatio(colors::white, fill) >= ContrastRatio(colour::ink, fill)
                              ? colors::white
                              : colour::ink;
    return {
        {fill, {fill.r * kRimShade, fill.g * kRimShade, fill.b * kRimShade, 1.0f}, 8, height / 2},
        caption,
        height * kCaptionShare};
}

}  // namespace zalvoria::kit::look
