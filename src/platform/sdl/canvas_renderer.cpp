/*
 * Paints a frame's commands onto an SDL renderer, either whole or only in the parts that differ
 * from the frame shown before. A full draw clears, fills and paints, then measures the pixels each
 * command covers; a partial one reuses those measurements for kept commands, gathers the changed
 * areas and repaints within them. Both paths go through one command loop, which batches shapes and
 * lines into a mesh and flushes it ahead of text and pictures. Both end by storing the frame with
 * its bounds, and the next partial update depends on that record matching the target.
 */
#include "platform/sdl/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/damage_region.h"
#include "platform/sdl/kept_commands.h"
#include "platform/sdl/sdl_color.h"

namespace zalvoria {

namespace {

// Pixels around a command's own area that its drawing may still touch: soft rims, rounding,
// smoothing where it is turned.
constexpr int kBleed = 2;
// Past this share of the canvas, drawing everything is as quick as drawing the parts.
constexpr double kMostlyChanged = 0.6;

// Exact comparison is intended: stored bounds are in pixels, so they hold only for an identical
// scale and offset.
bool SameView(const CanvasView& a, const CanvasView& b) {
    return a.scale == b.scale && a.offset == b.offset;
}

bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The pixels of an area of `size` canvas units around `center`, turned by `degrees` about it.
PixelRect TurnedArea(const CanvasView& view, Vec2 center, Vec2 size, float degrees) {
    // The half size goes straight to pixels: at scale 2, a 100 by 40 area gives a half of (100,
    // 40), so 200 by 80 pixels around the centre before turning.
    const Vec2 c = view.ToPixels(center);
    const Vec2 half = size * (0.5f * view.scale);
    const PixelRect flat = PixelRect::Around(c - half, c + half);
    return flat.TurnedAbout(c, degrees);
}

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, RenderAssets assets)
    : renderer_(renderer), text_(renderer, assets), art_(renderer, assets.artFolder) {
    SDL_RendererInfo info{};
    // If the renderer's info can't be read, the first test fails and whole pixels stay off.
    shapes_.SetWholePixels(SDL_GetRendererInfo(renderer_, &info) == 0 &&
                           (info.flags & SDL_RENDERER_SOFTWARE) != 0);
}

// Sends the batched shapes to SDL and empties the batch. The runs share one vertex array and
// differ in their slice of the indices. The renderer's blend mode stays at the last run's setting
// afterwards.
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

// Width and height are rounded from the unrounded difference, not edge by edge, so the canvas
// keeps its pixel size whatever its offset. With edges at 0.4 and 100.6 the width is lround(100.2)
// = 100; rounding each edge would give 0 and 101.
PixelRect CanvasRenderer::CanvasPixels(const CanvasView& view) const {
    const Vec2 topLeft = view.ToPixels({0, 0});
    const Vec2 bottomRight = view.ToPixels(kCanvasSize);
    const int x = int(std::lround(topLeft.x)), y = int(std::lround(topLeft.y));
    return PixelRect{x, y, x + int(std::lround(bottomRight.x - topLeft.x)),
                     y + int(std::lround(bottomRight.y - topLeft.y))};
}

PixelRect CanvasRenderer::Bounds(const DrawCommand& c, const CanvasView& view) {
    switch (c.kind) {
        case DrawCommand::Kind::shape:
        case DrawCommand::Kind::image:
            return TurnedArea(view, c.center, c.size, c.rotation).Grown(kBleed);
        case DrawCommand::Kind::line: {
            if (c.points.empty()) {
                return {};
            }
            Vec2 lo = c.points.front(), hi = c.points.front();
            for (Vec2 p : c.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            // The stroke reaches half its width beyond the points, added in canvas units before
            // scaling. Points (10, 20) and (30, 5) with width 4 give (8, 3) to (32, 22).
            const Vec2 half{c.lineWidth / 2, c.lineWidth / 2};
            return PixelRect::Around(view.ToPixels(lo - half), view.ToPixels(hi + half))
                .Grown(kBleed);
        }
        case DrawCommand::Kind::text:
            return PixelRect::Of(text_.Bounds(c, view)).Grown(kBleed);
    }
    return {};
}

// With a clip, `bounds_` must already hold one entry per command of `frame`, in the same order.
// Without one it is not read, which lets a full draw measure afterwards.
void CanvasRenderer::DrawCommands(const DrawList& frame, const CanvasView& view,
                                  const PixelRect* clip, std::vector<std::string>& errors) {
    // `errors` carries over between calls for the same frame, so a picture missing from two
    // repainted parts is still named once.
    auto note = [&errors](std::string error) {
        if (std::find(errors.begin(), errors.end(), error) == errors.end()) {
            errors.push_back(std::move(error));
        }
    };
    shapes_.SetView(view);
    text_.SetLetters(frame.letters);
    text_.SetRightToLeft(frame.rightToLeft);
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
        const DrawCommand& c = frame.commands[i];
        if (clip && !bounds_[i].Intersects(*clip)) {
            continue;
        }
        std::string error;
        switch (c.kind) {
            case DrawCommand::Kind::shape:
                shapes_.AddShape(c);
                break;
            case DrawCommand::Kind::line:
                shapes_.AddLine(c);
                break;
            case DrawCommand::Kind::text:
                // Shapes queued so far lie beneath this text, so they must reach the renderer
                // first; otherwise they would be painted over it.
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
}

// `bounds` must run parallel to `frame.commands`, since the next update looks both up by the same
// index. The painters' frame end is called here so that it happens once per frame, also when an
// update turns into a full draw.
void CanvasRenderer::Remember(const DrawList& frame, Color background, const CanvasView& view,
                              Color letterbox, std::vector<PixelRect> bounds) {
    shownValid_ = true;
    shown_ = frame;
    shownBounds_ = std::move(bounds);
    shownBackground_ = background;
    shownLetterbox_ = letterbox;
    shownView_ = view;
    text_.EndFrame();
    art_.EndFrame();
}

std::vector<std::string> CanvasRenderer::Draw(const DrawList& frame, Color background,
                                              const CanvasView& view, Color letterbox) {
    std::vector<std::string> errors;
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color edge = ToSdlColor(letterbox);
    SDL_SetRenderDrawColor(renderer_, edge.r, edge.g, edge.b, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect canvas = CanvasPixels(view).ToSdl();
    const SDL_Color fill = ToSdlColor(background);
    // Alpha 255 makes the fill cover fully whichever blend mode the last shape run left behind.
    SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
    SDL_RenderFillRect(renderer_, &canvas);
    SDL_RenderSetClipRect(renderer_, &canvas);
    DrawCommands(frame, view, nullptr, errors);
    SDL_RenderSetClipRect(renderer_, nullptr);

    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    drawn_ = {SDL_Rect{0, 0, width, height}};
    // Bounds are measured after drawing, when fonts and glyphs are at hand.
    text_.SetLetters(frame.letters);
    text_.SetRightToLeft(frame.rightToLeft);
    bounds_.clear();
    for (const DrawCommand& c : frame.commands) {
        bounds_.push_back(Bounds(c, view));
    }
    Remember(frame, background, view, letterbox, std::move(bounds_));
    return errors;
}

std::vector<std::string> CanvasRenderer::Update(const DrawList& frame, Color background,
                                                const CanvasView& view, Color letterbox) {
    // Letters and reading direction belong to the whole list, not to a command, so comparing
    // commands alone would miss a change in them.
    if (!shownValid_ || !SameView(view, shownView_) || !SameColor(background, shownBackground_) ||
        !SameColor(letterbox, shownLetterbox_) || frame.letters != shown_.letters ||
        frame.rightToLeft != shown_.rightToLeft) {
        return Draw(frame, background, view, letterbox);
    }
    const PixelRect canvas = CanvasPixels(view);
    text_.SetLetters(frame.letters);
    text_.SetRightToLeft(frame.rightToLeft);
    const std::vector<int> kept = KeptCommands(shown_.commands, frame.commands);
    std::vector<bool> stays(shown_.commands.size(), false);
    DamageRegion damage(canvas);
    bounds_.assign(frame.commands.size(), PixelRect{});
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
        // A negative entry marks a command with no counterpart in the shown frame. The others give
        // the index of the shown command whose bounds can be reused without measuring.
        if (kept[i] >= 0) {
            bounds_[i] = shownBounds_[std::size_t(kept[i])];
            stays[std::size_t(kept[i])] = true;
        } else {
            bounds_[i] = Bounds(frame.commands[i], view);
            damage.Add(bounds_[i]);
        }
    }
    // Shown commands that nothing matched have gone or changed, so their old pixels need
    // repainting too. A shape that moved thus damages both its old place and its new one.
    for (std::size_t j = 0; j < shown_.commands.size(); ++j) {
        if (!stays[j]) {
            damage.Add(shownBounds_[j]);
        }
    }
    // On a 1000 by 500 canvas the limit is 300000 pixels: exactly that many is still drawn in
    // parts, one more draws everything. The bounds gathered so far are then discarded and measured
    // again.
    if (double(damage.Area()) > kMostlyChanged * double(canvas.Area())) {
        return Draw(frame, background, view, letterbox);
    }

    std::vector<std::string> errors;
    drawn_.clear();
    const SDL_Color fill = ToSdlColor(background);
    // Each part is wiped to the background and then gets every command that meets it, unchanged
    // ones included, in list order, so overlaps come out as in a full draw.
    for (const PixelRect& part : damage.rects()) {
        const SDL_Rect clip = part.ToSdl();
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
        DrawCommands(frame, view, &part, errors);
        drawn_.push_back(clip);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    Remember(frame, background, view, letterbox, std::move(bounds_));
    return errors;
}

}  // namespace zalvoria
