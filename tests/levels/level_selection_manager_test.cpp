/*
 * Checks the level selection screen's solved total, its tabs and its button numbers. The manager
 * counts the solved questions, shows the total and stores the count under a key for the current
 * difficulty and set, while the tab controller shows one group of buttons at a time. A test that
 * needs solved questions writes their list before Open, because the screen reads it while opening.
 */
#include "levels/level_selection_manager.h"

#include <gtest/gtest.h>

#include "levels_test_support.h"

namespace zalvoria {
namespace {

using testing::LevelsTest;
using testing::Screen;

TEST_F(LevelsTest, TheScreenShowsAndStoresItsSolvedTotal) {
    WriteList({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    Open(Screen{});
    EXPECT_EQ(engine.world().Find("Canvas/Total")->GetComponent<TextLabel>()->text,
              "Total Solve : 12 / 1000");
    EXPECT_EQ(prefs().GetInt("test Easy Set 1"), 12);
    EXPECT_EQ(LevelSelectionManager::Instance().levelSceneName, "levels");

    Open(Screen{.buttons = 100, .perTab = 100, .tabs = 1});
    EXPECT_EQ(engine.world().Find("Canvas/Total")->GetComponent<TextLabel>()->text,
              "Total Solve : 12 / 100");
}

TEST_F(LevelsTest, TheCountGoesToTheSetterOfItsDifficultyAndSet) {
    struct Case {
        bool easy, intermediate, hard;
        QuestionSet set;
        const char* key;  // nullptr: nothing stored
    };
    // Set 4 is stored for hard alone; easy and intermediate have no key for it. With all three
    // flags up, easy decides.
    const Case cases[] = {
        {true, false, false, QuestionSet::set1, "test Easy Set 1"},
        {true, false, false, QuestionSet::set3, "test Easy Set 3"},
        {true, false, false, QuestionSet::set4, nullptr},
        {false, true, false, QuestionSet::set2, "test Intermediate Set 2"},
        {false, true, false, QuestionSet::set4, nullptr},
        {false, false, true, QuestionSet::set4, "test Hard Set 4"},
        {true, true, true, QuestionSet::set2, "test Easy Set 2"},  // the first flag wins
        {false, false, false, QuestionSet::set1, nullptr},
    };
    WriteList({0, 1, 2});
    Open(Screen{.buttons = 10, .perTab = 10, .tabs = 1});
    LevelSelectionManager& m = LevelSelectionManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "none");
        // Opening the screen has already stored a count, and so may the case before; both must go
        // for a missing key to prove anything.
        prefs().DeleteAll();
        debugLog().Clear();
        m.isLevelSelectionEasy = c.easy;
        m.isLevelSelectionIntermediate = c.intermediate;
        m.isLevelSelectionHard = c.hard;
        m.questionSet = c.set;
        m.UpdateTotalSolve();
        EXPECT_EQ(engine.world().Find("Canvas/Total")->GetComponent<TextLabel>()->text,
                  "Total Solve : 3 / 10")
            << "the total shows in every case";
        if (c.key) {
            EXPECT_EQ(prefs().GetInt(c.key, -1), 3);
        } else {
            for (const char* prefix : {"test Easy", "test Intermediate", "test Hard"}) {
                EXPECT_FALSE(prefs().HasKey(prefix));
            }
        }
        // This line belongs to the setter of easy set 3, so both sides are true in that one case.
        // A null key is turned into "" first, because a std::string cannot be built from a null
        // pointer.
        EXPECT_EQ(LogHas("enter PlayerprefManager.Instance.SetTotalSolveLevelSelectionEasySet3("
                         "currentQuestion);"),
                  std::string(c.key ? c.key : "") == "test Easy Set 3");
    }
}

TEST_F(LevelsTest, AfterTheScreenHasGoneTheCountIsStillStored) {
    Open(Screen{.buttons = 10, .perTab = 10, .tabs = 1});
    ASSERT_TRUE(Input::Tap(ButtonAt(0)));
    // After this frame the practice scene is active and the level buttons are gone, yet both
    // Instance() calls below still have to work.
    engine.Advance(1);
    ASSERT_EQ(engine.scenes().activeSceneName(), "practice");
    LevelSelectionUnlock::Instance().AddLevelUnlockData(0);
    debugLog().Clear();
    LevelSelectionManager::Instance().UpdateTotalSolve();
    EXPECT_EQ(prefs().GetInt("test Easy Set 1"), 1);
    EXPECT_EQ(prefs().GetInt("test Easy"), 1);
    EXPECT_TRUE(LogHas("no level buttons here; the solved count is only stored"));
}

TEST_F(LevelsTest, TheTabAtStartHoldsTheFirstQuestionNotYetSolved) {
    struct Case {
        int solved, buttons, perTab, tabs;
        int tab;
    };
    // The tab is the first unsolved question divided by the tab size: 250 / 100 gives tab 2, 99
    // stays in tab 0 and 100 opens tab 1. With all 1000 solved there is no such question, and tab
    // 0 is used.
    const Case cases[] = {
        {0, 1000, 100, 10, 0},    {250, 1000, 100, 10, 2},
        {1000, 1000, 100, 10, 0},  // every tab solved
        {99, 1000, 100, 10, 0},   {100, 1000, 100, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solved);
        std::vector<std::int32_t> list;
        for (int i = 0; i < c.solved; ++i) {
            list.push_back(i);
        }
        WriteList(list);
        // Without a scroll view the store chooses no tab of its own.
        Open(Screen{.buttons = c.buttons, .perTab = c.perTab, .tabs = c.tabs, .scroll = false});
        LevelSelectionTabController& tabs = LevelSelectionTabController::Instance();
        EXPECT_EQ(tabs.shownTab(), c.tab);
        EXPECT_EQ(tabs.groupCount, c.perTab) << "taken from the manager";
        const std::vector<int> shown = Shown();
        ASSERT_EQ(int(shown.size()), c.perTab);
        EXPECT_EQ(shown.front(), c.tab * c.perTab);
        GameObject& tab = *tabs.goTabs[std::size_t(c.tab)];
        EXPECT_EQ(tab.localScale, (Vec2{1.05f, 1.05f}));
        EXPECT_EQ(tab.GetSiblingIndex(), c.tabs - 1) << "drawn in front";
    }
}

TEST_F(LevelsTest, ShowingATabScalesTheOthersBackAndShowsWhatButtonsThereAre) {
    Open(Screen{.buttons = 230, .perTab = 100, .tabs = 3, .scroll = false});
    LevelSelectionTabController& tabs = LevelSelectionTabController::Instance();
    // Tab 2 begins at button 200 of 230, so 30 are left to show.
    tabs.ShowTab(2);
    EXPECT_EQ(Shown().size(), 30u) << "the last tab runs past the last button";
    EXPECT_EQ(Shown().front(), 200);
    EXPECT_EQ(tabs.goTabs[0]->localScale, (Vec2{1, 1}));
    EXPECT_EQ(tabs.goTabs[2]->localScale, (Vec2{1.05f, 1.05f}));
    // There are just three tabs, and a sixth would begin at button 500, past the last one; the
    // call is still accepted and leaves no button showing.
    tabs.ShowTab(5);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LevelsTest, ButtonsAreNumberedFromTheirFirstNumber) {
    Open(Screen{});
    GameObject& buttons = Buttons();
    // Samples from both ends and the middle: button k is labelled k + 1 but keeps the index k.
    for (const int k : {0, 1, 499, 999}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(buttons.GetChild(k).GetChild(0).GetComponent<TextLabel>()->text,
                  std::to_string(k + 1));
        EXPECT_EQ(buttons.GetChild(k).GetComponent<QuestionIndex>()->questionIndex, k);
    }
    auto& numbers = engine.world().Create("Numbers").AddComponent<SetTextChildNumber>();
    numbers.goParentLevelSelection = Ref<GameObject>(buttons);
    // Counting from 101, the first button gets the label 101 and the index 100, one less as
    // before. Both fields must be set before Start, which does the numbering.
    numbers.initialNum = 101;
    numbers.Start();
    EXPECT_EQ(buttons.GetChild(0).GetChild(0).GetComponent<TextLabel>()->text, "101");
    EXPECT_EQ(buttons.GetChild(0).GetComponent<QuestionIndex>()->questionIndex, 100);
}

}  // namespace
}  // namespace zalvoria
