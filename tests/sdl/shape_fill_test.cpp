#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/canvas_renderer.h"
#include "sdl/test_commands.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

const Color kPaper = Color::Hex(0xfff8e7);

// One shape drawn by SDL's software renderer, by default at the window's usual half size (540 x
// 960 pixels show the whole canvas, no letterbox), and its pixels looked at one by one.
class Drawn {
public:
    explicit Drawn(const DrawCommand& shape, int width = 540, int height = 960)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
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
        const Drawn drawn(shape);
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

// A key's edge is a band of its colour all around: along each straight side, from outside in,
// the paper gives way to the edge and never shows again before the key's face, and every
// column (or row) of a side shows the band the same. SDL's software renderer fills a flat
// rectangle of two triangles by its own rounding; a side drawn so lost a row of its band (the
// paper showed between edge and face) where the corner arcs kept it, a notch at each end.
TEST(ShapeFillTest, AKeysEdgeRunsUnbrokenAlongEachSideIntoItsCorners) {
    struct Case {
        const char* name;
        int width, height;  // the target; the canvas is fitted into it
        Vec2 center;
    } const cases[] = {
        {"half size", 540, 960, {300, 300}},
        {"half size, off the pixel grid", 540, 960, {300.5f, 301.3f}},
        {"a 1440 x 900 laptop's window", 480, 853, {300.5f, 301.3f}},
        {"a 1440 x 900 laptop's window, elsewhere", 480, 853, {611.7f, 1402.9f}},
        {"full size", 1080, 1920, {300.3f, 300.7f}},
    };
    const Color edge = Color::Hex(0x5f8fd0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCommand key =
            testing::Shape(Shape::roundedRectangle, c.center, {230, 110}, colors::white);
        key.outlineWidth = 6;
        key.outlineColor = edge;
        const Drawn drawn(key, c.width, c.height);
        const CanvasView view = FitCanvas(c.width, c.height);
        const Vec2 lo = view.ToPixels(c.center - Vec2{115, 55});
        const Vec2 hi = view.ToPixels(c.center + Vec2{115, 55});
        const int depth = int(std::ceil(6 * view.scale)) + 3;
        const Uint32 paper = drawn.At(0, 0);
        // One line across a side, from a pixel outside it inwards: where the paper shows again
        // after the edge began, or -1; and the pixels it crossed, as the side's look.
        const auto across = [&](int x, int y, int dx, int dy, std::vector<Uint32>& look) {
            bool begun = false;
            look.clear();
            for (int i = 0; i < depth; ++i, x += dx, y += dy) {
                const Uint32 pixel = drawn.At(x, y);
                look.push_back(pixel);
                if (pixel != paper) {
                    begun = true;
                } else if (begun) {
                    return i;
                }
            }
            return -1;
        };
        // The sides' straight runs, between the corner arcs (the radius is 40 canvas units);
        // an arc's soft rim fades into its side over the first pixels.
        const int r = int(std::ceil(40 * view.scale)) + 2;
        struct Side {
            const char* name;
            int from, to;  // along the side
            int start;     // across it, just outside
            int dx, dy;    // inwards
        } const sides[] = {
            {"top", int(lo.x) + r, int(hi.x) - r, int(lo.y) - 2, 0, 1},
            {"bottom", int(lo.x) + r, int(hi.x) - r, int(hi.y) + 2, 0, -1},
            {"left", int(lo.y) + r, int(hi.y) - r, int(lo.x) - 2, 1, 0},
            {"right", int(lo.y) + r, int(hi.y) - r, int(hi.x) + 2, -1, 0},
        };
        for (const Side& side : sides) {
            SCOPED_TRACE(side.name);
            std::vector<Uint32> first, look;
            std::string problem;
            for (int along = side.from; along <= side.to && problem.empty(); ++along) {
                const bool upright = side.dx == 0;
                const int x = upright ? along : side.start;
                const int y = upright ? side.start : along;
                if (across(x, y, side.dx, side.dy, look) != -1) {
                    problem = "the paper shows inside the edge at " + std::to_string(along);
                } else if (first.empty()) {
                    first = look;
                } else if (look != first) {
                    problem = "the band changes at " + std::to_string(along);
                }
            }
            EXPECT_EQ(problem, "");
        }
    }
}

}  // namespace
}  // namespace zalvoria
