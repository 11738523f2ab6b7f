#pragma once

#include <SDL2/SDL_render.h>

#include <string>
#include <vector>

#include "platform/sdl/art_painter.h"
#include "platform/sdl/canvas_view.h"
#include "platform/sdl/render_assets.h"
#include "platform/sdl/shape_mesh.h"
#include "platform/sdl/text_painter.h"
#include "platform/ui/draw_list.h"

namespace zalvoria {

// Draws draw lists onto one SDL renderer. The window and the PNG shot both draw with it, so a
// shot shows what the window shows. Fonts, glyphs and pictures are kept between frames.
class CanvasRenderer {
public:
    explicit CanvasRenderer(SDL_Renderer* renderer, RenderAssets assets = DefaultRenderAssets());

    // Clears the target to `letterbox`, fills the canvas with `background` and draws the
    // commands back to front, clipped to the canvas. What cannot be drawn (a missing picture
    // or font) is left out and named in the returned list, once per distinct problem; the
    // rest of the frame is still drawn. Call SDL_RenderPresent afterwards.
    std::vector<std::string> Draw(const DrawList& frame, Color background, const CanvasView& view,
                                  Color letterbox);

private:
    void FlushShapes();

    SDL_Renderer* renderer_;
    ShapeMesh shapes_;
    TextPainter text_;
    ArtPainter art_;
};

}  // namespace zalvoria
