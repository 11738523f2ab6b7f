/*
 * Undoes the sRGB curve on each channel, weighs the three into one luminance and compares two
 * colours by it.
 */
#include "scenes/kit/contrast.h"

#include <algorithm>
#include <cmath>

namespace zalvoria::kit {

namespace {
double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double RelativeLuminance(Color colour) {
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(Color a, Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Taking max and min makes the order of the arguments irrelevant; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace zalvoria::kit
