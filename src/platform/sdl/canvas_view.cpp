/*
 * Picks one scale for both axes, so the canvas keeps its proportions, and centres it with an
 * offset.
 */
#include "platform/sdl/canvas_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/draw_list.h"

namespace zalvoria {

CanvasView FitCanvas(int width, int height) {
    CanvasView view;
    // No area gives the default view, whose scale of 1 keeps ToCanvas finite.
    if (width <= 0 || height <= 0) {
        return view;
    }
    view.scale = std::min(float(width) / kCanvasSize.x, float(height) / kCanvasSize.y);
    view.offset = {std::floor((float(width) - kCanvasSize.x * view.scale) / 2),
                   std::floor((float(height) - kCanvasSize.y * view.scale) / 2)};
    return view;
}

}  // namespace zalvoria
