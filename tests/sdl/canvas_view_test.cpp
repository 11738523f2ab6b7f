/*
 * Checks how FitCanvas places the 1080 by 1920 canvas in a target of another shape: the smaller of
 * the two axis ratios becomes the scale, and the spare pixels are split between two sides.
 * ToPixels and ToCanvas must undo each other.
 */
#include "platform/sdl/canvas_view.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

TEST(CanvasViewTest, TheCanvasFitsTheTargetWithLetterboxOnTheSpareSides) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
        Vec2 offset;
    } const cases[] = {
        {"exact size", 1080, 1920, 1.0f, {0, 0}},
        {"half size", 540, 960, 0.5f, {0, 0}},
        {"wider than tall: bars left and right", 1920, 1080, 0.5625f, {656, 0}},
        {"taller than the canvas: bars above and below", 540, 1200, 0.5f, {0, 120}},
        {"odd spare pixel stays whole", 541, 960, 0.5f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For 1920 by 1080 the scale is 1080 / 1920 = 0.5625, the canvas is 607.5 wide, and half
        // of the spare 1312.5 is cut down to 656.
        const CanvasView view = FitCanvas(c.width, c.height);
        EXPECT_FLOAT_EQ(view.scale, c.scale);
        EXPECT_EQ(view.offset, c.offset);
        // Canvas corners land inside the target, and pixels map back to where they came from.
        const Vec2 far = view.ToPixels({1080, 1920});
        EXPECT_LE(far.x, float(c.width));
        EXPECT_LE(far.y, float(c.height));
        const Vec2 back = view.ToCanvas(view.ToPixels({300, 1700}));
        EXPECT_NEAR(back.x, 300, 0.01);
        EXPECT_NEAR(back.y, 1700, 0.01);
    }
}

}  // namespace
}  // namespace zalvoria
