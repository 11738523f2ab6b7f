#include "platform/sdl/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_color.h"

namespace zalvoria {

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, RenderAssets assets)
    : renderer_(renderer), text_(renderer, assets), art_(renderer, assets.artFolder) {}

void CanvasRenderer::FlushShapes() {
    if (shapes_.empty()) {
        return;
    }
    for (const ShapeMesh::Run& run : shapes_.runs()) {
        SDL_SetRenderDrawBlendMode(renderer_, run.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, nullptr, shapes_.vertices().data(),
                           int(shapes_.vertices().size()), shapes_.indices().data() + run.first,
                           int(run.count));
    }
    shapes_.Clear();
}

std::vector<std::string> CanvasRenderer::Draw(const DrawList& frame, Color background,
                                              const CanvasView& view, Color letterbox) {
    std::vector<std::string> errors;
    auto note = [&errors](std::string error) {
        if (std::find(errors.begin(), errors.end(), error) == errors.end()) {
            errors.push_back(std::move(error));
        }
    };

    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color edge = ToSdlColor(letterbox);
    SDL_SetRenderDrawColor(renderer_, edge.r, edge.g, edge.b, 255);
    SDL_RenderClear(renderer_);
    const Vec2 topLeft = view.ToPixels({0, 0});
    const Vec2 bottomRight = view.ToPixels(kCanvasSize);
    const SDL_Rect canvas{int(std::lround(topLeft.x)), int(std::lround(topLeft.y)),
                          int(std::lround(bottomRight.x - topLeft.x)),
                          int(std::lround(bottomRight.y - topLeft.y))};
    const SDL_Color fill = ToSdlColor(background);
    SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
    SDL_RenderFillRect(renderer_, &canvas);
    SDL_RenderSetClipRect(renderer_, &canvas);

    shapes_.SetView(view);
    for (const DrawCommand& c : frame.commands) {
        std::string error;
        switch (c.kind) {
            case DrawCommand::Kind::shape:
                shapes_.AddShape(c);
                break;
            case DrawCommand::Kind::line:
                shapes_.AddLine(c);
                break;
            case DrawCommand::Kind::text:
                FlushShapes();
                if (!text_.Draw(c, view, error)) {
                    note(std::move(error));
                }
                break;
            case DrawCommand::Kind::image:
                FlushShapes();
                if (!art_.Draw(c, view, error)) {
                    note(std::move(error));
                }
                break;
        }
    }
    FlushShapes();
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.EndFrame();
    art_.EndFrame();
    return errors;
}

}  // namespace zalvoria
