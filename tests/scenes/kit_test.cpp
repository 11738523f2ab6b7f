/*
 * Builds the kit's widgets straight into the world of a bare engine and checks their geometry,
 * their input and the actions they call. The pure layout and sign tests need no engine; the others
 * use KitTest, where pointer and key events are sent to the engine's input and take effect by the
 * end of the next frame. ButtonGridTest adds a paged grid of 1000 buttons and records the indices
 * its click action receives. Positions are centres, so edges are worked out from half the size.
 */
#include "scenes/kit/kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "shell/button_scaling.h"

namespace zalvoria {
namespace {

class KitTest : public ::testing::Test {
protected:
    void Frames(int n) { engine.Advance(n); }
    GameObject& Find(const std::string& path) {
        GameObject* o = engine.world().Find(path);
        if (!o) {
            // Throwing ends the one test and names the missing path; returning a reference through
            // a null pointer would be undefined behaviour.
            throw std::runtime_error("no object " + path);
        }
        return *o;
    }
    // The tap goes in by position, not by object, so it reaches a button only if that button lies
    // under the point.
    void TapAt(Vec2 at) {
        engine.input().PointerDown(at);
        engine.input().PointerUp(at);
        Frames(1);
    }

    Engine engine;
    // Refers into engine and so must stay declared after it: members are initialised in the order
    // of their declaration.
    World& world = engine.world();
};

TEST(KitLayout, GridBlocksCoverTheirCellsAndTheGapsBetween) {
    // Origin, cell size and gap. At gives a block's centre, so the first cell lies half a cell in
    // from the origin: 36 + 118.5 = 154.5 across and 1236 + 59 = 1295 down.
    constexpr kit::Grid grid{{36, 1236}, {237, 118}, {20, 16}};
    EXPECT_EQ(grid.At(0, 0), (Vec2{36 + 118.5f, 1236 + 59}));
    // A block of n cells also covers the n - 1 gaps inside it: 2 * 237 + 20 = 494.
    EXPECT_EQ(grid.Size(2, 1), (Vec2{2 * 237 + 20, 118}));
    EXPECT_EQ(grid.Size(1, 4), (Vec2{237, 4 * 118 + 3 * 16}));
    // A block's centre lies midway between the centres of its first and last cells.
    const Vec2 tall = grid.At(3, 1, 1, 4);
    EXPECT_FLOAT_EQ(tall.y, (grid.At(3, 1).y + grid.At(3, 4).y) / 2);
    const kit::Grid row = kit::Row({0, 0}, {100, 50}, 10);
    // Two steps of 100 + 10 and then half a cell: 220 + 50 = 270.
    EXPECT_EQ(row.At(2, 0), (Vec2{270, 25}));
    // Three cells of 100 with two gaps of 50 take 400, laid from -200 to 200 around the centre, so
    // the middle cell's centre falls on 0.
    const kit::Grid centred = kit::CentredGrid({{0, 0}, {1000, 0}}, 3, {100, 100}, {50, 50});
    EXPECT_FLOAT_EQ(centred.At(1, 0).x, 0);
}

TEST_F(KitTest, EveryKitButtonShrinksWhilePressedAndAnswersToItsKey) {
    GameObject& canvas = kit::MakeCanvas(world);
    int pressed = 0;
    Button& b = kit::MakeButton(world, &canvas, "Play", {{540, 960}, {400, 160}}, "Play",
                                kit::look::goButton, [&] { ++pressed; }, {"Return"});
    ASSERT_NE(b.gameObject().GetComponent<ButtonScaling>(), nullptr);
    EXPECT_EQ(Find("Canvas/Play/Label").GetComponent<TextLabel>()->text, "Play");
    Frames(1);
    engine.input().PointerDown({540, 960});
    Frames(1);
    EXPECT_LT(b.gameObject().localScale.x, 1.0f);
    // The release over the button counts as one press and its key as another, which makes the 2
    // below.
    engine.input().PointerUp({540, 960});
    engine.input().Key("Return");
    Frames(1);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(b.gameObject().localScale, (Vec2{1, 1}));
}

TEST_F(KitTest, AKeypadPlacesEachKeyOnItsCellsAndAKeyWithArtShowsItsPicture) {
    GameObject& canvas = kit::MakeCanvas(world);
    constexpr kit::Grid grid{{0, 0}, {100, 100}, {10, 10}};
    std::vector<std::string> typed;
    // A copy, so the art set on the next line stays out of the shared digit look.
    kit::KeyLook arrow = kit::look::digitKey;
    arrow.art = "arrow_left";
    // A key's row holds its name, label, keyboard key, column, row, columns covered, rows covered,
    // look and action.
    GameObject& pad = kit::MakeKeypad(
        world, &canvas, "Keypad", grid,
        {{"Key 1", "1", "1", 0, 0, 1, 1, kit::look::digitKey, [&] { typed.push_back("1"); }},
         {"Key 0", "0", "0", 0, 1, 2, 1, kit::look::digitKey, [&] { typed.push_back("0"); }},
         {"Left", "<", "Left", 2, 0, 1, 2, arrow, [&] { typed.push_back("left"); }}});
    // Key 0 covers columns 0 and 1 of row 1: it is 100 + 10 + 100 = 210 wide with its centre at
    // 105, and row 1 begins at 110, which puts the centre at 160.
    EXPECT_EQ(Find("Canvas/Keypad/Key 0").localPosition, (Vec2{105, 160}));
    EXPECT_EQ(Find("Canvas/Keypad/Key 0").size, (Vec2{210, 100}));
    EXPECT_EQ(Find("Canvas/Keypad/Left").size, (Vec2{100, 210}));
    EXPECT_EQ(Find("Canvas/Keypad/Left/Picture").GetComponent<VectorImage>()->image, "arrow_left");
    EXPECT_EQ(Find("Canvas/Keypad/Left").Find("Label"), nullptr);
    Frames(1);
    TapAt({50, 50});
    // This point lies in column 1, beyond the first cell, so it shows that the wide key answers
    // over its whole block.
    TapAt({150, 160});
    engine.input().Key("Left");
    Frames(1);
    EXPECT_EQ(typed, (std::vector<std::string>{"1", "0", "left"}));
    EXPECT_THROW(kit::KeyOf(pad, "Key 9"), std::out_of_range);
}

TEST_F(KitTest, TheHeaderBackButtonAnswersToEscape) {
    GameObject& canvas = kit::MakeCanvas(world);
    int back = 0;
    kit::Header header = kit::MakeHeader(world, canvas, "Settings", [&] { ++back; });
    EXPECT_EQ(header.title.text, "Settings");
    Frames(1);
    engine.input().Key("Escape");
    Frames(1);
    EXPECT_EQ(back, 1);
    TapAt(header.back.gameObject().position());
    EXPECT_EQ(back, 2);
    // Once its header is hidden the button no longer answers Escape, so the count stays at 2.
    header.root.SetActive(false);
    engine.input().Key("Escape");
    Frames(1);
    EXPECT_EQ(back, 2);
}

TEST_F(KitTest, APanelStartsHiddenAndMovesInFromBelow) {
    GameObject& canvas = kit::MakeCanvas(world);
    GameObject& panel =
        kit::MakePanel(world, &canvas, "Panel", kit::Across(1500, {1000, 600}), kit::look::board);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(panel.raycastTarget);
    panel.SetActive(true);
    ASSERT_TRUE(engine.tweens().Restart(panel, "move in"));
    Frames(1);
    // Y grows downwards, so a value above 1500 right after the start means that the panel is still
    // below its resting place. The 60 frames after this are enough for the move to end.
    EXPECT_GT(panel.localPosition.y, 1500);
    Frames(60);
    EXPECT_FLOAT_EQ(panel.localPosition.y, 1500);
    EXPECT_TRUE(engine.tweens().Restart(panel, "move out"));
}

TEST_F(KitTest, AProgressBarFillsFromTheLeftWithinItsTrack) {
    GameObject& bar = kit::MakeProgressBar(world, nullptr, "Bar", {{500, 100}, {400, 40}}, 0.5f);
    GameObject& fill = *bar.Find("Fill");
    EXPECT_FLOAT_EQ(fill.size.x, 200);
    // Half of a 400 track is 200 wide. Its centre lies at -200 + 200 / 2 = -100 from the track's
    // centre, so the left edge stays put while the width changes.
    EXPECT_FLOAT_EQ(fill.localPosition.x, -100);
    // A value above 1 counts as 1, which keeps the fill inside the track.
    kit::SetProgress(bar, 2.0f);
    EXPECT_FLOAT_EQ(fill.size.x, 400);
    EXPECT_FLOAT_EQ(fill.localPosition.x, 0);
    // At zero the fill is switched off, since the least width checked below would otherwise show
    // some progress.
    kit::SetProgress(bar, 0.0f);
    EXPECT_FALSE(fill.activeSelf());
    kit::SetProgress(bar, 0.01f);  // a sliver still shows its round ends
    // 0.01 of 400 would be 4, but the width does not go below the bar's height of 40.
    EXPECT_FLOAT_EQ(fill.size.x, 40);
}

TEST_F(KitTest, ACounterShowsItsPictureBeforeItsValue) {
    TextLabel& value =
        kit::MakeCounter(world, nullptr, "Gems", {{300, 100}, {300, 80}}, "gem", "12");
    EXPECT_EQ(value.text, "12");
    EXPECT_LT(Find("Gems/Icon").localPosition.x, Find("Gems/Value").localPosition.x);
    EXPECT_EQ(Find("Gems/Icon").GetComponent<VectorImage>()->image, "gem");
}

TEST_F(KitTest, ASliderTellsItsListenerWhereItWasTapped) {
    // Starts outside the slider's values, so a listener that is not called fails the check.
    float heard = -1;
    kit::MakeSlider(world, nullptr, "Volume", {{540, 500}, {600, 80}}, 1.0f,
                    [&](float v) { heard = v; });
    Frames(1);
    // The track runs from 240 to 840. The tap at 390 is 150 of its 600 along, hence 0.25.
    TapAt({540 - 150, 500});
    EXPECT_NEAR(heard, 0.25f, 1e-4);
}

TEST(KitSigns, TheDrawnSignsAreTheSchoolBookOnes) {
    EXPECT_EQ(kit::DrawnSign(Operators::add), "+");
    // U+2212 is the true minus sign, not the ASCII hyphen.
    EXPECT_EQ(kit::DrawnSign(Operators::minus), "\u2212");
    EXPECT_EQ(kit::DrawnSign(Operators::multiply), "\u00d7");
    EXPECT_EQ(kit::DrawnSign(Operators::divide), "\u00f7");
}

// A set's 1000 levels in 4 tabs of 250.
class ButtonGridTest : public KitTest {
protected:
    ButtonGridTest() {
        kit::ButtonGridSpec spec;
        spec.area = kit::Across(1100, {1000, 1400});
        spec.tabs = {"1-250", "251-500", "501-750", "751-1000"};
        // Indices count from 0 and names from 1, so a click on Level 250 reports 249.
        spec.name = [](int i) { return "Level " + std::to_string(i + 1); };
        spec.onClick = [this](int i) { chosen.push_back(i); };
        grid =
            std::make_unique<kit::ButtonGrid>(kit::MakeButtonGrid(world, nullptr, "Levels", spec));
        Frames(1);
    }
    // Keeps the grid's order, so the front is the lowest level in view and the back the highest.
    // Asking the hierarchy also leaves out buttons on a hidden page.
    std::vector<GameObject*> ShownButtons() {
        std::vector<GameObject*> shown;
        for (auto& b : grid->buttons) {
            if (b->gameObject().activeInHierarchy()) {
                shown.push_back(&b->gameObject());
            }
        }
        return shown;
    }
    std::vector<int> chosen;
    std::unique_ptr<kit::ButtonGrid> grid;
};

TEST_F(ButtonGridTest, OnlyAScreenfulOfTheFirstTabIsShownAndNoneReachesOutOfThePage) {
    // All 1000 buttons exist, yet fewer than 100 are active: those of the open tab that are
    // scrolled out of the page are switched off as well.
    ASSERT_EQ(grid->buttons.size(), 1000u);
    const std::vector<GameObject*> shown = ShownButtons();
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 100u);
    const GameObject& page = Find("Levels/Page 1");
    for (GameObject* b : shown) {
        SCOPED_TRACE(b->name);
        EXPECT_GE(b->position().y - b->size.y / 2, page.position().y - page.size.y / 2);
        EXPECT_LE(b->position().y + b->size.y / 2, page.position().y + page.size.y / 2);
    }
    EXPECT_EQ(shown.front()->name, "Level 1");
    EXPECT_EQ(shown.front()->GetComponentInChildren<TextLabel>()->text, "1");
}

TEST_F(ButtonGridTest, ScrollingToTheEndShowsTheLastLevelsOfTheTab) {
    // Position 0 is the end of the list. The frame after it lets the grid switch its buttons
    // before they are collected.
    Find("Levels/Page 1").GetComponent<ScrollView>()->SetNormalizedPosition(0);
    Frames(1);
    const std::vector<GameObject*> shown = ShownButtons();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->name, "Level 250");
    TapAt(shown.back()->position());
    EXPECT_EQ(chosen, (std::vector<int>{249}));
}

TEST_F(ButtonGridTest, ATabShowsItsOwnPageAndStaysLitWhileShown) {
    GameObject& tab = Find("Levels/Tabs/Tab 3");
    TapAt(tab.position());
    // Pages count from 0, so Tab 3 is page 2, and its first level has the index 2 * 250 = 500.
    EXPECT_EQ(grid->pages.shown(), 2);
    EXPECT_FALSE(Find("Levels/Page 1").activeSelf());
    EXPECT_TRUE(Find("Levels/Page 3").activeSelf());
    EXPECT_FALSE(tab.GetComponent<Button>()->Clickable());
    EXPECT_TRUE(Find("Levels/Tabs/Tab 1").GetComponent<Button>()->Clickable());
    const std::vector<GameObject*> shown = ShownButtons();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()->name, "Level 501");
    TapAt(shown.front()->position());
    EXPECT_EQ(chosen, (std::vector<int>{500}));
}

}  // namespace
}  // namespace zalvoria
