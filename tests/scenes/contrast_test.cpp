#include "scenes/kit/contrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tree_walk.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/ui/draw_list.h"
#include "scenes/game_scenes.h"
#include "scenes/kit/theme.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

unsigned HexOf(Color c) {
    auto byte = [](float v) { return unsigned(std::lround(v * 255.0f)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// What WCAG AA asks of text of this size (in canvas units).
double AskedRatio(float fontSize) {
    return fontSize >= kit::type::large ? 3.0 : 4.5;
}

TEST(Contrast, RatiosFollowTheWcagFormula) {
    struct Case {
        Color a, b;
        double ratio;
    } const cases[] = {
        {colors::black, colors::white, 21.0},        {colors::white, colors::white, 1.0},
        {Color::Hex(0x777777), colors::white, 4.48},  // the grey just short of AA
        {colors::white, Color::Hex(0x777777), 4.48},  // either order
        {Color::Hex(0xff0000), colors::white, 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(kit::ContrastRatio(c.a, c.b), c.ratio, 0.01);
    }
}

// The theme's table of text colours: each ratio as stated, and each enough for its size. The
// table is printed, as the README quotes it.
TEST(Contrast, EveryTextColourOfTheThemeMeetsAaOnItsBackground) {
    std::printf("| text | on | used for | smallest size | ratio | AA asks |\n");
    for (const kit::TextPair& pair : kit::kTextPairs) {
        SCOPED_TRACE(pair.use);
        const double ratio = kit::ContrastRatio(pair.text, pair.background);
        EXPECT_NEAR(ratio, pair.ratio, 0.01);
        EXPECT_GE(ratio, AskedRatio(pair.smallestSize));
        std::printf("| #%06x | #%06x | %s | %.0f | %.2f | %.1f |\n", HexOf(pair.text),
                    HexOf(pair.background), pair.use, double(pair.smallestSize), ratio,
                    AskedRatio(pair.smallestSize));
    }
}

TEST(Contrast, APillCaptionTakesWhicheverOfWhiteAndInkStandsOutMore) {
    EXPECT_EQ(kit::look::Pill(kit::colour::go, 100).text, colors::white);
    EXPECT_EQ(kit::look::Pill(kit::scenery::glow, 100).text, kit::colour::ink);
    // The pills the samples show.
    for (const Color fill : {kit::scenery::nightSky, kit::scenery::amber, kit::colour::coral}) {
        const kit::KeyLook pill = kit::look::Pill(fill, 150);
        EXPECT_GE(kit::ContrastRatio(pill.text, fill), AskedRatio(pill.fontSize));
    }
}

// The colour behind a text: the last opaque shape drawn before it under its centre, else the
// screen's own background.
Color BehindText(const DrawList& list, std::size_t text) {
    const Vec2 at = list.commands[text].center;
    for (std::size_t i = text; i-- > 0;) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::shape && c.color.a >= 0.99f &&
            std::abs(at.x - c.center.x) <= c.size.x / 2 &&
            std::abs(at.y - c.center.y) <= c.size.y / 2) {
            return c.color;
        }
    }
    return list.background;
}

// Every game scene as drawn, with its question on the board and every hidden panel brought
// out: each text that is fully shown stands out enough from what is behind it.
TEST(Contrast, EveryTextOfEveryGameSceneMeetsAaWhereItIsDrawn) {
    Services services;
    services.assets = testing::TestAssets();
    ServicesScope scope(services);
    Engine engine;
    RegisterGameScenes(engine.scenes(), {});
    for (const std::string& name : engine.scenes().names()) {
        SCOPED_TRACE(name);
        engine.scenes().LoadNow(name);
        constexpr int kFramesToDrawAQuestion = 5 * 60;
        engine.Advance(kFramesToDrawAQuestion);
        for (const auto& root : engine.world().roots()) {
            for (auto& child : root->children()) {
                WalkTree(*child, [](GameObject& o) { o.SetActive(true); });
            }
        }
        engine.Advance(1);
        const DrawList list = BuildDrawList(engine.world(), kit::colour::paper, true);
        int texts = 0;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const DrawCommand& c = list.commands[i];
            if (c.kind != DrawCommand::Kind::text || c.color.a < 0.99f) {
                continue;
            }
            ++texts;
            const Color behind = BehindText(list, i);
            EXPECT_GE(kit::ContrastRatio(c.color, behind), AskedRatio(c.fontSize))
                << c.path << " \"" << c.text << "\" #" << std::hex << HexOf(c.color) << " on #"
                << HexOf(behind);
        }
        EXPECT_GT(texts, 0);
    }
}

}  // namespace
}  // namespace zalvoria
