/*
 * Checks that a frame drawn only where it changed ends up pixel for pixel like the same frame
 * drawn whole. A Target draws into a surface in memory; Draw paints a frame whole, Update paints
 * the next one over what the surface already holds, and Differences compares two surfaces. The
 * cases change one hand-made frame in different ways, and the last test does the same with running
 * frames of the game. The drawn area is checked as well, since an update that always repainted the
 * whole window would pass the comparison too.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/sdl/canvas_renderer.h"
#include "platform/temp_folder.h"
#include "scenes/game_scenes.h"
#include "sdl/test_commands.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

using testing::Label;
using testing::Line;
using testing::Picture;
using testing::Shape;

const Color kPaper = Color::Hex(0xfff8e7);
const Color kLetterbox = Color::Hex(0xd8d0c0);

// A window-sized target drawn by SDL's software renderer, as the window's own pixels are:
// 600 x 960 shows the canvas at half size with a letterbox at each side.
class Target {
public:
    // Each member is made from the one before it: the renderer draws into the surface, and the
    // canvas draws through the renderer.
    Target()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 600, 960, 32, SDL_PIXELFORMAT_ARGB8888),
                   SDL_FreeSurface),
          renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
          canvas_(std::make_unique<CanvasRenderer>(renderer_.get(),
                                                   RenderAssetsFor(testing::TestAssets()))) {}
    // The canvas goes first, while its renderer still lives; the other members then follow in
    // reverse order, the renderer before the surface it draws into.
    ~Target() { canvas_.reset(); }

    void Draw(const DrawList& frame, Color background = kPaper) {
        EXPECT_TRUE(canvas_->Draw(frame, background, View(), kLetterbox).empty());
        // SDL may hold drawing commands back in a batch, so they are flushed before the pixels are
        // read directly from the surface.
        SDL_RenderFlush(renderer_.get());
    }
    // Relies on the surface still holding the frame drawn last on this same target, as the
    // unchanged parts are left as they are.
    void Update(const DrawList& frame, Color background = kPaper) {
        EXPECT_TRUE(canvas_->Update(frame, background, View(), kLetterbox).empty());
        SDL_RenderFlush(renderer_.get());
    }
    long long DrawnArea() const {
        long long area = 0;
        for (const SDL_Rect& r : canvas_->drawn()) {
            // Widened before multiplying. Rectangles that overlap are counted twice, so the sum
            // can only overstate the pixels covered.
            area += (long long)r.w * r.h;
        }
        return area;
    }
    long long Area() const { return (long long)surface_->w * surface_->h; }
    // How many pixels differ from the other target's.
    long long Differences(const Target& other) const {
        long long differ = 0;
        for (int y = 0; y < surface_->h; ++y) {
            // The pitch is the length of a row in bytes and may be more than four times the width,
            // so rows are stepped in bytes and only then read as 32-bit pixels. Both targets must
            // have the same size, as the constructor gives them.
            const auto* a = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(other.surface_->pixels) + y * other.surface_->pitch);
            for (int x = 0; x < surface_->w; ++x) {
                differ += a[x] != b[x] ? 1 : 0;
            }
        }
        return differ;
    }

private:
    CanvasView View() const { return FitCanvas(surface_->w, surface_->h); }

    // The order of declaration is the order of construction, so these three must not be
    // rearranged.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_;
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_;
    std::unique_ptr<CanvasRenderer> canvas_;
};

// A screen like the practice's: a board, a question, a keypad of labelled keys, a picture, a
// line and a turned label.
DrawList Board() {
    // The tests change commands by index, so the order here matters: 0 the board, 1 the question,
    // 2 the line, then a shape and a label for each key, 3 and 4 for "1", 5 and 6 for "2", up to
    // 20. The star is 21 and the turned label 22.
    DrawList frame;
    frame.commands.push_back(
        Shape(Shape::roundedRectangle, {540, 500}, {900, 600}, Color::Hex(0xffffff)));
    frame.commands.push_back(Label("12 + 34", {540, 450}, {800, 160}, TextAlign::center));
    frame.commands.push_back(Line({{200, 600}, {880, 600}}, 12, Color::Hex(0x2d3a5a)));
    for (int key = 0; key < 9; ++key) {
        // Three keys to a row: key 5 gets column 2 and row 1, so it lies at 840, 1320 and is
        // labelled "6".
        const Vec2 at{240.0f + 300.0f * float(key % 3), 1100.0f + 220.0f * float(key / 3)};
        frame.commands.push_back(
            Shape(Shape::roundedRectangle, at, {260, 190}, Color::Hex(0x4aa3ff)));
        frame.commands.push_back(Label(std::to_string(key + 1), at, {260, 190}, TextAlign::center));
    }
    frame.commands.push_back(Picture("star", {900, 180}, {160, 160}));
    DrawCommand turned = Label("Well done", {300, 1800}, {500, 100}, TextAlign::left);
    turned.rotation = 8;
    frame.commands.push_back(turned);
    return frame;
}

TEST(CanvasUpdateTest, APartlyDrawnFrameIsTheSameAsTheWholeFrameDrawnAfresh) {
    struct Case {
        const char* name;
        std::function<void(DrawList&)> change;
        // False only means that the area is not checked; it does not ask for a large one.
        bool small;  // drawn in part, well under a tenth of the window
    } const cases[] = {
        {"nothing changes", [](DrawList&) {}, true},
        {"a key is pressed: darker and smaller",
         [](DrawList& f) {
             f.commands[3].color = Color::Hex(0x2f7fd0);
             // Shrinks the key from 260 x 190 to about 239 x 175, so the rim it gives up must be
             // repainted with what lies behind it.
             f.commands[3].size = f.commands[3].size * 0.92f;
         },
         true},
        {"the question's text grows", [](DrawList& f) { f.commands[1].text = "12 + 345"; }, false},
        {"a key's label goes", [](DrawList& f) { f.commands.erase(f.commands.begin() + 6); }, true},
        {"a panel comes over the keypad",
         [](DrawList& f) {
             f.commands.push_back(
                 Shape(Shape::roundedRectangle, {540, 1300}, {400, 300}, Color::Hex(0x3fd07a)));
         },
         false},
        {"two overlapping keys swap their drawing order",
         [](DrawList& f) {
             // The keys' centres are 300 apart, so at a width of 400 they share a strip 100 wide,
             // from 340 to 440, where the later one must win.
             f.commands[3].size = {400, 250};
             f.commands[5].size = {400, 250};
             std::swap(f.commands[3], f.commands[5]);
         },
         false},
        {"the turned label turns further", [](DrawList& f) { f.commands.back().rotation = 20; },
         false},
        {"the picture moves and turns",
         [](DrawList& f) {
             // The star is last but one, before the turned label. Both its old place and its new,
             // turned one have to be repainted.
             DrawCommand& star = f.commands[f.commands.size() - 2];
             star.center = star.center + Vec2{-40, 30};
             star.rotation = 30;
         },
         true},
        {"the line reaches further",
         [](DrawList& f) {
             f.commands[2].points.push_back({880, 700});
         },
         true},
        {"a label lies beyond its own area",
         [](DrawList& f) { f.commands[4].text = "a label much wider than its key"; }, false},
    };
    const DrawList before = Board();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own copy, so changes do not pile up from one case to the next.
        DrawList after = before;
        c.change(after);
        // The fresh target never sees the earlier frame, so nothing stale can be on it and it
        // serves as the measure.
        Target updated, fresh;
        updated.Draw(before);
        updated.Update(after);
        fresh.Draw(after);
        EXPECT_EQ(updated.Differences(fresh), 0);
        if (c.small) {
            // The window has 600 x 960 = 576000 pixels, so a small change must draw fewer than
            // 57600.
            EXPECT_LT(updated.DrawnArea() * 10, updated.Area());
        }
    }
}

TEST(CanvasUpdateTest, ANewBackgroundOrAForgottenTargetIsDrawnWhole) {
    const DrawList frame = Board();
    Target target;
    target.Draw(frame);
    // The commands are the same as before; only the background differs, and that alone must cause
    // a whole repaint, letterbox included.
    target.Update(frame, Color::Hex(0xe8f4ff));
    EXPECT_EQ(target.DrawnArea(), target.Area());
    Target fresh;
    fresh.Draw(frame, Color::Hex(0xe8f4ff));
    EXPECT_EQ(target.Differences(fresh), 0);
}

// The game's first screen as a child plays it: every frame of the first seconds, keys typed,
// checked and cleared, drawn in part over the last frame, is the same as drawn whole.
TEST(CanvasUpdateTest, EveryFrameOfTheFirstScreenDrawnInPartIsTheSameAsDrawnWhole) {
    // Declared first so that the folder outlives the services and the engine that use it.
    testing::TempFolder folder;
    Services services;
    services.folders = {folder.path, folder.path / "cache", folder.path / "config",
                        folder.path / "state"};
    services.assets = testing::TestAssets();
    ServicesScope scope(services);
    Engine engine;
    PhysicsWorld2D physics(engine);
    RegisterGameScenes(engine.scenes(), GameOptions{});
    ASSERT_TRUE(engine.scenes().LoadNow(FirstSceneName()));

    // Kept outside the loop, because each update must build on the pixels of the frame before; the
    // first one starts on a target not drawn yet.
    Target updated;
    int partial = 0;
    for (int frame = 0; frame < 240; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 40) {
            engine.input().Key("7");
        }
        if (frame == 70) {
            engine.input().Key("4");
        }
        if (frame == 100) {
            engine.input().Key("Return");
        }
        if (frame == 180) {
            engine.input().Key("Backspace");
        }
        engine.Advance(1);
        const DrawList now = engine.CurrentFrame();
        updated.Update(now);
        // Counts the frames that were really drawn in part, so the test cannot pass by repainting
        // everything each time.
        partial += updated.DrawnArea() < updated.Area() ? 1 : 0;
        Target fresh;
        fresh.Draw(now);
        // Stops at the first frame that differs, since later ones are painted over it and could
        // carry the same wrong pixels on.
        ASSERT_EQ(updated.Differences(fresh), 0);
    }
    EXPECT_GT(partial, 0);
}

}  // namespace
}  // namespace zalvoria
