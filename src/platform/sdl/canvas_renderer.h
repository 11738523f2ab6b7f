#pragma once

#include <SDL2/SDL_render.h>

#include <string>
#include <vector>

#include "platform/sdl/art_painter.h"
#include "platform/sdl/canvas_view.h"
#include "platform/sdl/pixel_rect.h"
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

    // Brings the target from the frame this renderer drew last to `frame`, drawing again only
    // where the two differ: what a command that went, came or changed covered, with what lies
    // over and under it there. The target then holds what Draw(frame, ...) would have drawn,
    // pixel for pixel. Draws everything the first time, after Forget(), when the view,
    // background or letterbox changed, or when most of the canvas changed anyway.
    std::vector<std::string> Update(const DrawList& frame, Color background, const CanvasView& view,
                                    Color letterbox);

    // Where the last Draw or Update drew, in target pixels (a window shows just these parts
    // again); the whole target after a full draw.
    const std::vector<SDL_Rect>& drawn() const { return drawn_; }

    // The target lost what was drawn on it (a new window surface or texture): the next Update
    // draws everything.
    void Forget() { shownValid_ = false; }

private:
    // Draws the commands whose bounds meet `clip` (all of them when it is null).
    void DrawCommands(const DrawList& frame, const CanvasView& view, const PixelRect* clip,
                      std::vector<std::string>& errors);
    void FlushShapes();
    PixelRect Bounds(const DrawCommand& c, const CanvasView& view);
    PixelRect CanvasPixels(const CanvasView& view) const;
    void Remember(const DrawList& frame, Color background, const CanvasView& view, Color letterbox,
                  std::vector<PixelRect> bounds);

    SDL_Renderer* renderer_;
    ShapeMesh shapes_;
    TextPainter text_;
    ArtPainter art_;

    // What the target shows now, with the pixels each command covers.
    bool shownValid_ = false;
    DrawList shown_;
    std::vector<PixelRect> shownBounds_;
    Color shownBackground_, shownLetterbox_;
    CanvasView shownView_;
    std::vector<PixelRect> bounds_;  // of the frame being drawn
    std::vector<SDL_Rect> drawn_;
};

}  // namespace zalvoria
