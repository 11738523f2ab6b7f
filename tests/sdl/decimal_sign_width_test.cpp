#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/text_painter.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

// A column's digits stay lined up in a language that writes the decimal sign as a comma: the
// game's font draws "," exactly as wide as ".", at every size a column uses.
TEST(DecimalSignWidth, ACommaTakesTheRoomOfThePoint) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 400, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    TextPainter painter(renderer.get(), RenderAssetsFor(testing::TestAssets()));
    for (float size : {56.0f, 100.0f}) {
        for (float spacing : {0.0f, 70.0f}) {
            DrawCommand text;
            text.kind = DrawCommand::Kind::text;
            text.center = {540, 200};
            text.size = {1000, 300};
            text.fontSize = size;
            text.characterSpacing = spacing;
            text.alignment = TextAlign::left;
            text.bold = true;
            text.color = colors::black;
            text.text = "12.5";
            const SDL_Rect point = painter.Bounds(text, CanvasView{});
            text.text = "12,5";
            const SDL_Rect comma = painter.Bounds(text, CanvasView{});
            EXPECT_GT(point.w, 0);
            EXPECT_EQ(comma.x, point.x) << size;
            EXPECT_EQ(comma.w, point.w) << size << " " << spacing;
        }
    }
}

}  // namespace
}  // namespace zalvoria
