#include "scenes/kit/contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tree_walk.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/ui/draw_list.h"
#include "practice/gameplay_controller.h"
#include "practice/worked_steps_controller.h"
#include "scenes/game_scenes.h"
#include "scenes/kit/theme.h"
#include "scenes/practice_scene.h"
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

// WCAG asks 3:1 of what a sign or a control's bounds is told by.
constexpr double kNonTextRatio = 3.0;

// The strokes a result mark is drawn with, without its thin shine: each is seen against where
// the mark stands (the paper beside the answer, a card in the lists).
TEST(Contrast, TheResultMarksStandOutFromThePaperAndACard) {
    const Assets assets = testing::TestAssets();
    const std::string colourAttribute = "stroke=\"#", widthAttribute = "stroke-width=\"";
    for (const char* mark : {"tick", "cross"}) {
        const std::string svg = assets.Read(std::string("art/") + mark + ".svg");
        int strokes = 0;
        for (std::size_t at = svg.find(colourAttribute); at != std::string::npos;
             at = svg.find(colourAttribute, at + 1)) {
            const std::string hex = svg.substr(at + colourAttribute.size(), 6);
            const std::size_t width = svg.find(widthAttribute, at);
            ASSERT_NE(width, std::string::npos) << mark;
            constexpr double kShine = 10;
            if (std::stod(svg.substr(width + widthAttribute.size())) < kShine) {
                continue;
            }
            ++strokes;
            const Color colour = Color::Hex(unsigned(std::stoul(hex, nullptr, 16)));
            for (const Color behind : {kit::colour::paper, kit::colour::card}) {
                EXPECT_GE(kit::ContrastRatio(colour, behind), kNonTextRatio)
                    << mark << " #" << hex << " on #" << std::hex << HexOf(behind);
            }
        }
        EXPECT_GT(strokes, 0) << mark;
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

// A translucent colour as it shows over `behind`.
Color Over(Color c, Color behind) {
    const auto mix = [&](float a, float b) { return a * c.a + b * (1 - c.a); };
    return {mix(c.r, behind.r), mix(c.g, behind.g), mix(c.b, behind.b), 1};
}

// The paths of every button in the shown world that takes taps (a locked one, drawn greyed, is
// not asked to stand out).
std::set<std::string> ButtonPaths(World& world) {
    std::set<std::string> paths;
    for (const auto& root : world.roots()) {
        WalkTree(*root, [&](GameObject& o) {
            if (const auto* button = o.GetComponent<Button>(); button && button->Clickable()) {
                paths.insert(o.Path());
            }
        });
    }
    return paths;
}

// Drawn marks that tell the child something and so must stand out as a sign does.
constexpr const char* kSigns[] = {"Play Area/Line"};

bool IsSign(const std::string& path) {
    for (const char* sign : kSigns) {
        const std::string_view s(sign);
        if (path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0) {
            return true;
        }
    }
    return false;
}

// Every game scene as drawn, with its question on the board and every hidden panel brought
// out: each text that is shown (a placeholder too) stands out enough from what is behind it, a
// sign stands out as a sign, and a button's bounds are told by its edge or its fill.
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
        const std::set<std::string> buttons = ButtonPaths(engine.world());
        int texts = 0;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const DrawCommand& c = list.commands[i];
            if (c.color.a <= 0.0f) {
                continue;
            }
            const Color behind = BehindText(list, i);
            const Color shown = Over(c.color, behind);
            if (c.kind == DrawCommand::Kind::text) {
                ++texts;
                EXPECT_GE(kit::ContrastRatio(shown, behind), AskedRatio(c.fontSize))
                    << c.path << " \"" << c.text << "\" #" << std::hex << HexOf(shown) << " on #"
                    << HexOf(behind);
            } else if (c.kind == DrawCommand::Kind::shape && IsSign(c.path)) {
                EXPECT_GE(kit::ContrastRatio(shown, behind), kNonTextRatio)
                    << c.path << " #" << std::hex << HexOf(shown) << " on #" << HexOf(behind);
            } else if (c.kind == DrawCommand::Kind::shape && buttons.contains(c.path)) {
                const Color edge = c.outlineWidth > 0 ? Over(c.outlineColor, behind) : behind;
                EXPECT_GE(
                    std::max(kit::ContrastRatio(edge, behind), kit::ContrastRatio(shown, behind)),
                    kNonTextRatio)
                    << c.path << " edge #" << std::hex << HexOf(edge) << ", fill #" << HexOf(shown)
                    << " on #" << HexOf(behind);
            }
        }
        EXPECT_GT(texts, 0);
    }
}

// Every text the steps board draws, at every step of a worked example and of the child's own
// question step by step (a wrong digit too), meets AA on what is behind it: the board, or the
// lit column; and the sentence keeps to its room however long it is.
TEST(Contrast, TheStepsBoardMeetsAaAtEveryStep) {
    Services services;
    services.assets = testing::TestAssets();
    ServicesScope scope(services);
    Engine engine;
    const std::pair<const char*, Operators> lines[] = {
        {"34409.543 - 5184.357 - 1793.214 = 27431.972", Operators::minus},
        {"1000 - 1 = 999", Operators::minus},
        {"994.020 + 351.113 + 206.792 + 351.872 + 735.222 = 2639.019", Operators::add},
        {"746.195 x 46 x 16 = 549199.52", Operators::multiply},
        {"123 x 205 = 25215", Operators::multiply},
        {"97823.656 \u00f7 16 = 6113.9785", Operators::divide},
        {"12.5 \u00f7 2.5 = 5", Operators::divide},
    };
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        engine.Advance(1);
        const DrawList list = BuildDrawList(engine.world(), kit::colour::paper, true);
        int texts = 0;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const DrawCommand& c = list.commands[i];
            if (c.kind != DrawCommand::Kind::text || c.color.a <= 0.0f ||
                c.path.rfind("Canvas/Steps/", 0) != 0) {
                continue;
            }
            ++texts;
            if (c.path == "Canvas/Steps/Say") {
                // Its lines stay inside its own room (DejaVu's lines are 1.17 of its size).
                const auto lines = float(std::count(c.text.begin(), c.text.end(), '\n') + 1);
                EXPECT_LE(lines * c.fontSize * 1.17f, engine.world().Find(c.path)->size.y)
                    << c.text;
            }
            const Color behind = BehindText(list, i);
            EXPECT_GE(kit::ContrastRatio(Over(c.color, behind), behind), AskedRatio(c.fontSize))
                << c.path << " \"" << c.text << "\" at " << c.fontSize << " #" << std::hex
                << HexOf(c.color) << " on #" << HexOf(behind);
        }
        EXPECT_GT(texts, 0);
    };
    for (const auto& [line, op] : lines) {
        SCOPED_TRACE(line);
        PracticeSceneSettings settings;
        settings.operators = op;
        settings.set.setText = line;
        settings.set.setName = "contrast";
        engine.scenes().Register("practice",
                                 [settings](World& w) { BuildPracticeScene(w, settings); });
        engine.scenes().LoadNow("practice");
        engine.Advance(3 * 60);
        GameplayController& c = GameplayController::Instance();
        auto& steps =
            *engine.world().Find("Canvas/Worked Steps")->GetComponent<WorkedStepsController>();
        c.EnterNumber("1");
        c.CheckAnswer();
        engine.Advance(1);
        steps.ShowMeHow();
        ASSERT_TRUE(steps.showing());
        for (std::size_t k = 0; k < steps.solution()->steps.size(); ++k) {
            check("example step " + std::to_string(k));
            steps.NextStep();
        }
        steps.StepByStep();
        ASSERT_TRUE(steps.stepByStep());
        const std::vector<WorkedStep> own = steps.solution()->steps;
        for (std::size_t k = std::size_t(steps.stepIndex()); k < own.size(); ++k) {
            if (own[k].expect.empty()) {
                continue;
            }
            const char wrong = own[k].expect[0] == '9' ? '0' : char(own[k].expect[0] + 1);
            c.EnterNumber(std::string(1, wrong));
            check("a wrong digit at step " + std::to_string(k));
            for (char digit : own[k].expect) {
                c.EnterNumber(std::string(1, digit));
            }
            check("after step " + std::to_string(k));
        }
        EXPECT_TRUE(c.solved());
    }
}

}  // namespace
}  // namespace zalvoria
