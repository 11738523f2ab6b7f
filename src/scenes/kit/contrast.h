#pragma once

#include "platform/core/vec2.h"

namespace zalvoria::kit {

// WCAG 2 contrast: the relative luminance of an sRGB colour (alpha ignored), and the ratio of
// two colours' luminances, (lighter + 0.05) / (darker + 0.05), from 1 to 21.
double RelativeLuminance(Color colour);
double ContrastRatio(Color a, Color b);

}  // namespace zalvoria::kit
