#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/sdl/canvas_renderer.h"
#include "sdl/test_commands.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

const Color kPaper = Color::Hex(0xfff8e7);

// One shape drawn at the window's usual half size by SDL's software renderer (540 x 960
// pixels show the whole canvas, no letterbox), and its pixels looked at one by one.
class HalfSize {
public:
    explicit HalfSize(const DrawCommand& shape)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888),
                   SDL_FreeSurface) {
        std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
            SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer);
        EXPECT_TRUE(renderer) << SDL_GetError();
        CanvasRenderer canvas(renderer.get(), RenderAssetsFor(testing::TestAssets()));
        DrawList frame;
        frame.commands.push_back(shape);
        EXPECT_TRUE(
            canvas.Draw(frame, kPaper, FitCanvas(surface_->w, surface_->h), kPaper).empty());
        SDL_RenderFlush(renderer.get());
    }

    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }
    // How many of the pixels whose centre (in canvas units) `wanted` picks are not `colour`;
    // `checked` counts the pixels picked.
    long Unlike(const std::function<bool(Vec2)>& wanted, Uint32 colour, long& checked) const {
        long wrong = 0;
        checked = 0;
        for (int y = 0; y < surface_->h; ++y) {
            for (int x = 0; x < surface_->w; ++x) {
                if (wanted({(float(x) + 0.5f) * 2, (float(y) + 0.5f) * 2})) {
                    ++checked;
                    wrong += At(x, y) != colour ? 1 : 0;
                }
            }
        }
        return wrong;
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_;
};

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
        DrawCommand shape =
            testing::Shape(c.shape, centre, c.size, Color::Hex(0x2060c0).WithAlpha(0.5f));
        shape.rotation = c.rotation;
        const HalfSize drawn(shape);
        const Uint32 inside = drawn.At(270, 480);
        ASSERT_NE(inside, drawn.At(0, 0)) << "the shape is not drawn";
        const Vec2 half = c.size * 0.5f - Vec2{kMargin, kMargin};
        long checked = 0;
        const long wrong = drawn.Unlike(
            [&](Vec2 p) {
                const Vec2 at = Rotated(p - centre, -c.rotation);
                // A rounded rectangle's corners are left out: the sides' straight run is enough.
                return c.shape == Shape::circle
                           ? std::pow(at.x / half.x, 2.0f) + std::pow(at.y / half.y, 2.0f) <= 1.0f
                           : std::abs(at.x) <= half.x - 40 && std::abs(at.y) <= half.y;
            },
            inside, checked);
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(wrong, 0) << "of " << checked << " pixels inside";
    }
}

}  // namespace
}  // namespace zalvoria
