#pragma once

#include "platform/core/vec2.h"

namespace zalvoria {

// How the reference canvas lies on a pixel target: canvas point p is drawn at
// p * scale + offset. A PNG shot uses scale 1 and no offset.
struct CanvasView {
    float scale = 1.0f;
    Vec2 offset{};

    Vec2 ToPixels(Vec2 canvas) const { return canvas * scale + offset; }
    Vec2 ToCanvas(Vec2 pixels) const { return (pixels - offset) * (1.0f / scale); }
};

// The largest view that shows the whole canvas centred on a target of width x height pixels;
// what is left over on two sides is letterbox. The offset is whole pixels, so edges stay sharp.
CanvasView FitCanvas(int width, int height);

}  // namespace zalvoria
