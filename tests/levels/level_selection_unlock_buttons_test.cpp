// The level selection screen's part of the unlock store: button looks and bringing the next
// open question into view.
#include <gtest/gtest.h>

#include "levels/level_selection_unlock.h"
#include "levels_test_support.h"

namespace zalvoria {
namespace {

using testing::kLockedColour;
using testing::kNextColour;
using testing::kSolvedColour;
using testing::LevelsTest;
using testing::Screen;

// The end is left out: Range(0, 60) holds 0 to 59, so question 60 is the next one.
std::vector<std::int32_t> Range(int from, int to) {
    std::vector<std::int32_t> list;
    for (int i = from; i < to; ++i) {
        list.push_back(i);
    }
    return list;
}

// The next open question is the one after the last entry in list order, not after the largest: {5,
// 2} opens 3, not 6. A list authored in the scene does not count as progress: with no file, {0, 1}
// still leaves question 0 as the next.
TEST_F(LevelsTest, SolvedButtonsAndTheNextOpenOneArePressableAndTheRestStayLocked) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::int32_t>> file;  // nullopt: no file
        std::vector<std::int32_t> authored;
        std::vector<int> solved;
        int next;  // -1: none
    };
    const Case cases[] = {
        {"no file", std::nullopt, {}, {}, 0},
        {"no file, an authored list", std::nullopt, {0, 1}, {}, 0},
        {"an empty file", std::vector<std::int32_t>{}, {}, {}, 0},
        {"a short list", std::vector<std::int32_t>{0, 1, 2}, {}, {0, 1, 2}, 3},
        {"out of order", std::vector<std::int32_t>{5, 2}, {}, {5, 2}, 3},
        {"a full set", Range(0, 1000), {}, {0, 500, 999}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file written by the case before must not be found by a case that wants none.
        std::filesystem::remove(DataFile());
        if (c.file) {
            WriteList(*c.file);
        }
        Open(Screen{.authoredList = c.authored});
        for (const int i : c.solved) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Colour(i), kSolvedColour);
            EXPECT_TRUE(Pressable(i));
            EXPECT_TRUE(ButtonAt(i).GetChild(1).activeSelf()) << "the solved mark shows";
        }
        if (c.next >= 0) {
            EXPECT_EQ(Colour(c.next), kNextColour);
            EXPECT_TRUE(Pressable(c.next));
            EXPECT_FALSE(ButtonAt(c.next).GetChild(1).activeSelf());
        }
        // The button after the next open one stands for the locked ones. A full set has no next
        // question, so the -1 skips the check.
        const int locked = c.next >= 0 ? c.next + 1 : -1;
        if (locked > 0 && locked < 1000 && c.solved.size() < 4) {
            EXPECT_EQ(Colour(locked), kLockedColour);
            EXPECT_FALSE(Pressable(locked));
        }
    }
}

TEST_F(LevelsTest, AnIndexWithNoButtonIsSkippedAndThePassGoesOn) {
    // 5000 and -3 fall outside the 100 buttons; the pass must still reach the 2 behind them, which
    // makes 3 the next open question.
    WriteList({0, 1, 5000, -3, 2});
    Open(Screen{.buttons = 100, .perTab = 50, .tabs = 2});
    for (const int i : {0, 1, 2}) {
        EXPECT_EQ(Colour(i), kSolvedColour) << i;
    }
    EXPECT_EQ(Colour(3), kNextColour) << "the one after the last entry that has a button";
    EXPECT_TRUE(LogHas("solved question 5000 has no level button; skipped"));
    EXPECT_TRUE(LogHas("solved question -3 has no level button; skipped"));
}

// The next open question n lies in tab n / 250, and its scroll position is 1 minus its place in
// that tab over 250, where 1 is the top. A place below 51 leaves the view at the top, though the
// log still gives the computed figure. So 300, at place 50, logs 0.8 but shows 1, while 301, at
// place 51, scrolls to 1 - 51/250 = 0.796. The log numbers the tabs from 1, the tab field from 0.
TEST_F(LevelsTest, TheViewScrollsToTheTabAndPlaceOfTheNextOpenQuestion) {
    struct Case {
        std::vector<std::int32_t> list;
        int tab;              // the tab shown after the first frame
        float position;       // the scroll view's normalised position
        const char* logLine;  // nullptr: no position is logged
    };
    const Case cases[] = {
        {{}, 0, 1.0f, "pos 1 = 1"},
        {{0, 1, 2}, 0, 1.0f, "pos 1 = 0.988"},              // 3 < 51: seen from the top
        {Range(0, 60), 0, 0.76f, "pos 1 = 0.76"},           // 1 - 60/250
        {Range(0, 300), 1, 1.0f, "pos 2 = 0.8"},            // 300 < 250 + 51
        {Range(0, 301), 1, 0.796f, "pos 2 = 0.796"},        // the first one scrolled to in tab 2
        {Range(0, 999), 3, 0.004f, "pos 4 = 0.004000008"},  // single precision, as computed
        {Range(0, 1000), 0, 1.0f, nullptr},  // the whole set: the top, no tab chosen here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.size());
        WriteList(c.list);
        Open(Screen{});
        EXPECT_FALSE(LogHas("enter MoveScrollRectToUncompleteLevel")) << "waits for a frame";
        engine.Advance(1);
        EXPECT_TRUE(LogHas("enter MoveScrollRectToUncompleteLevel"));
        // In single precision 1 - 249/250 does not come out as exactly 0.004, so a small tolerance
        // is needed.
        EXPECT_NEAR(Scroll().normalizedPosition, c.position, 1e-6);
        EXPECT_EQ(LevelSelectionTabController::Instance().shownTab(), c.tab);
        // The full set puts the view at the top without computing a position, hence no such line.
        EXPECT_EQ(LogCountStartingWith("pos "), c.logLine ? 1 : 0);
        if (c.logLine) {
            EXPECT_TRUE(LogHas(c.logLine)) << debugLog().lines().back();
        }
        const std::vector<int> shown = Shown();
        ASSERT_EQ(shown.size(), 250u);
        EXPECT_EQ(shown.front(), c.tab * 250);
    }
}

TEST_F(LevelsTest, WithoutAScrollViewOrButtonsNothingMoves) {
    WriteList({0, 1});
    Open(Screen{.scroll = false});
    // Two frames pass, more than the one the scroll waits for, so a late move would show up in the
    // log.
    engine.Advance(2);
    EXPECT_FALSE(LogHas("enter MoveScrollRectToUncompleteLevel"));
    Open(Screen{.container = false});
    engine.Advance(2);
    EXPECT_FALSE(LogHas("enter MoveScrollRectToUncompleteLevel"));
    EXPECT_EQ(LevelSelectionUnlock::Instance().levelUnlockData.size(), 2u)
        << "the list still loads";
}

TEST_F(LevelsTest, SolvedButtonsShowAResultMarkerByTheirStoredResult) {
    WriteList({0, 1, 2});
    // Two results are stored for three solved buttons, so one button has none; the three are
    // expected in three different colours.
    prefs().SetString("test-set1 result", "no");
    prefs().SetString("test-set2 result", "yes");
    Open(Screen{.markers = true});
    const Color grey{0.5f, 0.5f, 0.5f, 1}, yellow{1, 0.92156863f, 0.015686275f, 1},
        green{0, 1, 0, 1};
    const Color expected[] = {grey, yellow, green};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject& marker = ButtonAt(i).GetChild(2);
        EXPECT_TRUE(marker.activeSelf());
        EXPECT_EQ(marker.GetComponent<VectorImage>()->color, expected[i]);
    }
    EXPECT_FALSE(ButtonAt(3).GetChild(2).activeSelf()) << "the next open one has no result";
}

TEST_F(LevelsTest, LooksCanBePicturesInsteadOfColours) {
    WriteList({0});
    Open(Screen{.sprites = true, .colours = false});
    EXPECT_EQ(ButtonAt(0).GetComponent<VectorImage>()->image, "level_solved");
    EXPECT_EQ(ButtonAt(1).GetComponent<VectorImage>()->image, "level_next");
    EXPECT_EQ(ButtonAt(2).GetComponent<VectorImage>()->image, "");
}

TEST_F(LevelsTest, OnALevelMapSolvedPicturesTurnFromBlackToWhiteAndOpenTheirButtons) {
    WriteList({0, 1});
    Open(Screen{.buttons = 3, .perTab = 3, .tabs = 1, .sprites = true, .imageDisplay = true});
    // On this screen child 1 is the level's picture, and its colour tells solved from unsolved.
    auto picture = [&](int i) {
        return ButtonAt(i).GetChild(1).GetComponent<VectorImage>()->color;
    };
    EXPECT_EQ(picture(0), colors::white);
    EXPECT_EQ(picture(1), colors::white);
    EXPECT_EQ(picture(2), colors::black);
    for (int i = 0; i < 3; ++i) {
        // Button 2 can be pressed as the next open question although its picture is still black.
        EXPECT_TRUE(ButtonAt(i).GetComponent<ButtonLevelSelectionClick>()->clickable) << i;
    }
    // The solved mark of the button after each solved one shows too: button 2's after 1.
    EXPECT_TRUE(ButtonAt(2).GetChild(1).activeSelf());
}

TEST_F(LevelsTest, ALevelMapMovesItsCameraTargetToTheNextOpenQuestionAfterAFrame) {
    WriteList({0, 1, 2, 3, 4, 5});
    engine.scenes().Register("map", [](World& w) {
        // The target is created along with the map, so it already exists when the first frame
        // runs. Its x of 77 is there to show that the move changes y alone.
        Build(w, Screen{.buttons = 20, .perTab = 20, .tabs = 1, .sprites = true, .scroll = false});
        w.Create("PC2DPanTarget").localPosition = {77, 0};
    });
    engine.scenes().LoadNow("map");
    GameObject& target = *engine.world().Find("PC2DPanTarget");
    // Loading alone leaves the target at its starting height. With questions 0 to 5 solved, the
    // frame that follows takes it level with button 6.
    EXPECT_EQ(target.position().y, 0.0f);
    engine.Advance(1);
    EXPECT_EQ(target.position(), (Vec2{77, ButtonAt(6).position().y}));
}

}  // namespace
}  // namespace zalvoria
