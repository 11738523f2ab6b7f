#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/text_painter.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

class TextLanguagesTest : public ::testing::Test {
protected:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 400, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer};
    TextPainter painter{renderer.get(), RenderAssetsFor(testing::TestAssets())};

    static DrawCommand Text(std::string text, float size, Vec2 area) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::text;
        c.center = {540, 200};
        c.size = area;
        c.fontSize = size;
        c.bold = true;
        c.color = colors::black;
        c.text = std::move(text);
        return c;
    }
};

// Chinese has no spaces: a line of it wraps between its characters, and never puts the
// closing punctuation at the start of a line; text with spaces still wraps only at them.
TEST_F(TextLanguagesTest, ChineseWrapsBetweenItsCharacters) {
    const float size = 40;
    const SDL_Rect one = painter.Bounds(Text("\u8fd9\u4f1a", size, {300, 300}), CanvasView{});
    const SDL_Rect many = painter.Bounds(
        Text("\u8fd9\u4f1a\u6e05\u9664\u5df2\u89e3\u51fa\u7684\u9898\u76ee\u3001\u7ecf"
             "\u9a8c\u3001\u5b9d\u77f3\u548c\u6700\u9ad8\u5206\u3002",
             size, {300, 300}),
        CanvasView{});
    EXPECT_GT(2 * many.h, 3 * one.h) << "more than one line";
    EXPECT_LE(many.w, 300);
    const SDL_Rect word = painter.Bounds(Text("Einstellungen", size, {150, 300}), CanvasView{});
    const SDL_Rect wide = painter.Bounds(Text("Einstellungen", size, {1000, 300}), CanvasView{});
    EXPECT_EQ(word.h, wide.h) << "a word without spaces stays whole";
}

// Arabic is drawn joined: a word of four behs takes its joined forms, narrower than the four
// letters drawn each on its own. In a language read from the right a left-aligned text of its
// script starts at the area's right, a Latin one stays at the left; in English both stay left.
TEST_F(TextLanguagesTest, ArabicIsDrawnJoinedAndStartsAtTheRight) {
    const float size = 60;
    const std::string beh = "\u0628";
    const int alone = painter.Bounds(Text(beh, size, {1000, 300}), CanvasView{}).w;
    const int word = painter.Bounds(Text(beh + beh + beh + beh, size, {1000, 300}), CanvasView{}).w;
    EXPECT_GT(alone, 0);
    EXPECT_LT(word, 4 * alone) << "joined";

    auto leftAligned = [&](std::string text) {
        DrawCommand c = Text(std::move(text), size, {800, 300});
        c.alignment = TextAlign::left;
        return painter.Bounds(c, CanvasView{});
    };
    const int areaLeft = 540 - 400, areaRight = 540 + 400;
    const std::string arabic = "\u0627\u0644\u0625\u0639\u062f\u0627\u062f\u0627\u062a";
    for (bool rightToLeft : {false, true}) {
        painter.SetRightToLeft(rightToLeft);
        const SDL_Rect a = leftAligned(arabic);
        const SDL_Rect latin = leftAligned("Settings");
        EXPECT_NEAR(latin.x, areaLeft, 8) << rightToLeft;
        if (rightToLeft) {
            EXPECT_NEAR(a.x + a.w, areaRight, 8);
        } else {
            EXPECT_NEAR(a.x, areaLeft, 8);
        }
    }
}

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
