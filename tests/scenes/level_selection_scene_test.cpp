/*
 * Opens the level selection with a prepared number of solved questions and checks which tab,
 * buttons and locks it shows. Solved writes the list file of a set, the scene reads it when
 * opened, and the tests then look at the buttons or at the live tab controller and unlock objects.
 * Button numbers and tab names count from 1, while stored questions and the controller's tabs
 * count from 0.
 */
#include "scenes/level_selection_scene.h"

#include <gtest/gtest.h>

#include "game_scenes_test_support.h"
#include "levels/level_selection_tab_controller.h"
#include "levels/level_selection_unlock.h"
#include "platform/storage/int_list_file.h"
#include "practice/gameplay_controller.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

class LevelSelectionSceneTest : public GameScenesTest {
protected:
    // Writes the indices 0 to count - 1 as the set's solved list. Call it before Open, because the
    // scene chooses its tab and place from this list.
    void Solved(int count, const char* set = "add-easy-set1") {
        std::vector<std::int32_t> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(i);
        }
        std::string error;
        ASSERT_TRUE(WriteIntList(installed.folder.path / (std::string(set) + ".dat"), list, error));
    }
    GameObject& Level(int number) {
        return Find("Canvas/Levels/Buttons/Level " + std::to_string(number));
    }
    // A button that is active but faded out counts as not drawn. Only the button's own flag is
    // asked, not its parents'.
    bool Drawn(int number) { return Level(number).activeSelf() && Level(number).alpha > 0.5f; }
    int DrawnButtons() {
        int n = 0;
        for (int i = 1; i <= kLevelButtons; ++i) {
            n += Drawn(i);
        }
        return n;
    }
};

TEST_F(LevelSelectionSceneTest, OpensOnTheTabAndPlaceOfTheNextOpenQuestion) {
    struct Case {
        int solved;
        int tab;      // from 0
        int visible;  // a button number that is in view
    };
    // The next open question is the one after the solved ones: with 300 solved it is button 301,
    // and 300 / 250 = 1 is its tab. With 999 solved it is the last button, which has no locked one
    // after it to check.
    const Case cases[] = {{0, 0, 1},     {3, 0, 4},     {60, 0, 61},
                          {300, 1, 301}, {777, 3, 778}, {999, 3, 1000}};
    Register();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solved);
        Solved(c.solved);
        Open("levels-add-easy-1");
        // Together with the frame inside Open this makes two, as many as the scroll coroutine is
        // given in the next test.
        engine.Advance(1);
        EXPECT_EQ(LevelSelectionTabController::Instance().shownTab(), c.tab);
        EXPECT_TRUE(Drawn(c.visible));
        EXPECT_TRUE(Level(c.visible).GetComponent<Button>()->Clickable());
        EXPECT_EQ(Text("Canvas/Total"), "Total Solve : " + std::to_string(c.solved) + " / 1000");
        // A screenful: ten or eleven whole rows of five, none from another tab.
        EXPECT_GE(DrawnButtons(), 50);
        EXPECT_LE(DrawnButtons(), 55);
        if (c.solved < 999) {
            EXPECT_FALSE(Level(c.visible + 1).GetComponent<Button>()->Clickable()) << "locked";
        }
    }
}

TEST_F(LevelSelectionSceneTest, EveryButtonOfATabCanBeScrolledWhollyIntoView) {
    Register();
    Open("levels-add-easy-1");
    LevelSelectionUnlock& unlock = LevelSelectionUnlock::Instance();
    for (int k = 0; k < kLevelButtons; ++k) {
        SCOPED_TRACE(k);
        // The coroutine takes an index from 0, so k brings button k + 1 into view. Nothing is
        // solved here, so most of these buttons are locked and must be reachable all the same.
        unlock.StartCoroutine(unlock.MoveScrollRectToUncompleteLevel(k));
        engine.Advance(2);
        EXPECT_TRUE(Drawn(k + 1));
    }
}

TEST_F(LevelSelectionSceneTest,
       AnOpenButtonStartsThePracticeAtItsQuestionAndALockedOneSaysWhatOpensIt) {
    Register();
    // Indices 0 to 2 are solved, so buttons 1 to 4 are open and 5 is the first locked one.
    Solved(3);
    Open("levels-add-easy-1");
    // Only the locked buttons carry the lock.
    for (int number : {1, 3, 4}) {
        EXPECT_FALSE(
            Find("Canvas/Levels/Buttons/Level " + std::to_string(number) + "/Lock").activeSelf())
            << number;
    }
    EXPECT_TRUE(Find("Canvas/Levels/Buttons/Level 5/Lock").activeSelf());
    GameObject& note = Find("Canvas/Locked Note");
    EXPECT_FALSE(note.activeSelf());

    Tap("Canvas/Levels/Buttons/Level 5");
    EXPECT_EQ(Active(), "levels-add-easy-1");
    // A refused tap must not store a place, because the practice opens at the question stored
    // under this key.
    EXPECT_FALSE(prefs().HasKey("add-easy-set1 Question Index"));
    EXPECT_TRUE(note.activeSelf());
    EXPECT_EQ(Text("Canvas/Locked Note/Line"), "Solve question 4 first");
    // A second tap keeps it up for a while again; then it goes by itself.
    engine.Advance(90);
    Tap("Canvas/Levels/Buttons/Level 9");
    engine.Advance(90);
    // The second tap starts the note's time again: 184 frames have passed since the first tap, but
    // only 92 since the second. Another 40 bring it to 132, and the note is gone.
    EXPECT_TRUE(note.activeSelf());
    engine.Advance(40);
    EXPECT_FALSE(note.activeSelf());
    Tap("Canvas/Levels/Buttons/Level 4");
    EXPECT_EQ(Active(), "practice-add");
    // Button 4 stores index 3, and the practice's label adds the 1 back.
    EXPECT_EQ(prefs().GetInt("add-easy-set1 Question Index"), 3);
    EXPECT_EQ(Text("Canvas/Header/Question Label"), "Question 4");
    EXPECT_EQ(Text("Canvas/Set Name"), "Addition, easy set 1");
    // Its way back is the level selection it came from.
    Tap("Canvas/Back");
    EXPECT_EQ(Active(), "levels-add-easy-1");
}

TEST_F(LevelSelectionSceneTest, TheTabsShowTheirOwnButtonsFromTheTop) {
    Register();
    Open("levels-add-easy-1");
    Tap("Canvas/Tabs/Tab 3");
    EXPECT_EQ(LevelSelectionTabController::Instance().shownTab(), 2);
    EXPECT_TRUE(Drawn(501));
    EXPECT_FALSE(Drawn(1));
    // From the top of a tab eleven whole rows of five are in view.
    EXPECT_EQ(DrawnButtons(), 55);
    EXPECT_EQ(Find("Canvas/Tabs/Tab 3").localScale, (Vec2{1.05f, 1.05f}));
    // The chosen tab is lit: it cannot be pressed again, and the others can.
    for (int tab = 1; tab <= 4; ++tab) {
        EXPECT_EQ(
            Find("Canvas/Tabs/Tab " + std::to_string(tab)).GetComponent<Button>()->Clickable(),
            tab != 3)
            << tab;
    }
}

TEST_F(LevelSelectionSceneTest, BackGoesToTheOperationsMenuAndOnHome) {
    Register();
    Open("levels-divide-hard-4");
    // The scene name carries the operation, and back follows it to that operation's own menu.
    Tap("Canvas/Header/Back");
    EXPECT_EQ(Active(), "menu-divide");
    Tap("Canvas/Header/Back");
    EXPECT_EQ(Active(), "home");
}

}  // namespace
}  // namespace zalvoria
