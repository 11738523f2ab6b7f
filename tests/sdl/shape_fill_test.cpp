#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/sdl/canvas_renderer.h"
#include "sdl/test_commands.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

// A translucent shape shows its seams: a pixel covered by two of its triangles is blended twice
// (darker), one covered by none keeps the paper. Every pixel well inside must be the same.
TEST(ShapeFillTest, ATranslucentShapeCoversEachPixelInsideItExactlyOnce) {
    struct Case {
        const char* name;
        Shape shape;
        Vec2 size;
        float rotation;
    } const cases[] = {
        {"circle", Shape::circle, {900, 900}, 0},
        {"tall ellipse", Shape::circle, {360, 1500}, 0},
        {"turned rounded rectangle", Shape::roundedRectangle, {900, 500}, 30},
        {"wide rectangle", Shape::rectangle, {1000, 120}, 0},
    };
    const Vec2 centre = kCanvasSize * 0.5f;
    constexpr float kMargin = 6;  // canvas units: three pixels at half size
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half size: 540 x 960 pixels show the whole canvas, no letterbox.
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
            SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888),
            SDL_FreeSurface);
        std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
            SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
        ASSERT_TRUE(renderer) << SDL_GetError();
        {
            CanvasRenderer canvas(renderer.get(), RenderAssetsFor(testing::TestAssets()));
            DrawList frame;
            DrawCommand shape =
                testing::Shape(c.shape, centre, c.size, Color::Hex(0x2060c0).WithAlpha(0.5f));
            shape.rotation = c.rotation;
            frame.commands.push_back(shape);
            const CanvasView view = FitCanvas(surface->w, surface->h);
            ASSERT_TRUE(canvas.Draw(frame, Color::Hex(0xffffff), view, Color::Hex(0)).empty());
            SDL_RenderFlush(renderer.get());
        }
        auto pixel = [&](int x, int y) {
            return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        };
        const Uint32 inside = pixel(surface->w / 2, surface->h / 2);
        ASSERT_NE(inside, 0xffffffffu) << "the shape is not drawn";
        long checked = 0, wrong = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Vec2 at = Rotated(Vec2{(float(x) + 0.5f) * 2, (float(y) + 0.5f) * 2} - centre,
                                        -c.rotation);
                const Vec2 half = c.size * 0.5f - Vec2{kMargin, kMargin};
                const bool deepInside =
                    c.shape == Shape::circle
                        ? std::pow(at.x / half.x, 2.0f) + std::pow(at.y / half.y, 2.0f) <= 1.0f
                        // Leave out the rounded corners: the sides' straight run is enough.
                        : std::abs(at.x) <= half.x - 40 && std::abs(at.y) <= half.y;
                if (deepInside) {
                    ++checked;
                    wrong += pixel(x, y) != inside ? 1 : 0;
                }
            }
        }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(wrong, 0) << "of " << checked << " pixels inside";
    }
}

}  // namespace
}  // namespace zalvoria
