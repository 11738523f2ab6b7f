/*
 * Drives the home screen, the operation menus, a level selection and the settings switch as a
 * child would use them, and judges them by label text, active objects, stored preferences and the
 * name of the active scene. Most tests keep one order: seed the preferences, register the scenes,
 * open one, act on it, let frames run, then read the result. Seeding comes before opening, so the
 * screen is built from the seeded values. Input takes effect in a later frame, so a check made
 * without advancing first would see the old state.
 */
#include "scenes/home_scene.h"

#include <gtest/gtest.h>

#include "game_scenes_test_support.h"
#include "levels/level_selection_manager.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

TEST_F(GameScenesTest, TheGameOpensAtHome) {
    EXPECT_EQ(FirstSceneName(), "home");
}

// Addition's 15 is its Easy 12 plus its Hard 3. Subtraction has nothing stored and shows 0, which
// also proves that the other operations' counts do not leak into it.
TEST_F(GameScenesTest, HomeShowsEachOperationsOwnCountsAndItsRankAndGems) {
    prefs().SetInt("add Total Solve Easy", 12);
    prefs().SetInt("add Total Solve Hard", 3);
    prefs().SetInt("divide Total Solve Intermediate", 7);
    prefs().SetInt("player exp", 35);
    Register();
    Open("home");
    EXPECT_EQ(Text("Canvas/Operations/Addition/Solved"), "15 / 10\u202F000");
    EXPECT_EQ(Text("Canvas/Operations/Subtraction/Solved"), "0 / 10\u202F000");
    EXPECT_EQ(Text("Canvas/Operations/Division/Solved"), "7 / 10\u202F000");
    EXPECT_EQ(Text("Canvas/Experience/Level"), "Level 3");
    EXPECT_EQ(Text("Canvas/Experience/Rank"), "Digit Explorer");
    EXPECT_EQ(Text("Canvas/Experience/Total/Value"), "35");
    // No gem count was seeded, so 10 is what a fresh store shows.
    EXPECT_EQ(Text("Canvas/Gems/Value"), "10");
    Tap("Canvas/Operations/Multiplication");
    EXPECT_EQ(Active(), "menu-multiply");
}

TEST_F(GameScenesTest, TheWaysToTheRestOfTheGameShowOnlyWhenTheirScenesExist) {
    // Home alone with one more scene: only that scene's way shows, and it leads there.
    SceneManager& scenes = engine.scenes();
    // The builder runs when home is loaded, not when it is registered, so its question about which
    // scenes exist also finds the leaderboard registered after it.
    scenes.Register("home", [&scenes](World& w) {
        BuildHomeScene(w, [&scenes](const std::string& name) { return scenes.Has(name); });
    });
    scenes.Register("leaderboard", [](World& w) { w.Create("Board"); });
    Open("home");
    for (const char* way : {"Competition", "Toys", "Settings"}) {
        // Find fails the test for a missing object, so a way without a scene must still be built,
        // only inactive.
        EXPECT_FALSE(Find(std::string("Canvas/More/") + way).activeSelf()) << way;
    }
    ASSERT_TRUE(Find("Canvas/More/Leaderboard").activeSelf());
    Tap("Canvas/More/Leaderboard");
    EXPECT_EQ(Active(), "leaderboard");
}

TEST_F(GameScenesTest, AFirstStartAsksForTheNameAtHomeAndLaterVisitsShowIt) {
    Register();
    Open("home");
    ASSERT_TRUE(Find("Canvas/Name Panel").activeSelf());
    Find("Canvas/Name Panel/Field").GetComponent<InputField>()->SetText("Ayu");
    Tap("Canvas/Name Panel/OK");
    EXPECT_FALSE(Find("Canvas/Name Panel").activeSelf());
    EXPECT_EQ(prefs().GetString("Player Username"), "Ayu");
    EXPECT_EQ(Text("Canvas/Name Bar/Name"), "Ayu");
    // Home is loaded a second time, so the name shown now comes from the store and not from the
    // field.
    Open("home");
    EXPECT_FALSE(Find("Canvas/Name Panel").activeSelf());
    EXPECT_EQ(Text("Canvas/Name Bar/Name"), "Ayu");
}

// The first-name panel as a child meets it: typing goes straight into the field, the count
// says how much of the longest name is used, Enter is OK with what is typed, and a tap beside
// the panel reaches nothing under it.
TEST_F(GameScenesTest, TheNamePanelTakesTypingAtOnceCountsItAndEnterIsOk) {
    Register();
    Open("home");
    GameObject& panel = Find("Canvas/Name Panel");
    ASSERT_TRUE(panel.activeSelf());
    engine.Advance(60);

    // A tap on a way on below the panel opens nothing.
    const Vec2 beside = Find("Canvas/More/Competition").position();
    // The raw pointer events go to a point on the screen, where whatever lies on top takes them.
    // That is the matter under test, so the button itself is not named as the target.
    engine.input().PointerDown(beside);
    engine.input().PointerUp(beside);
    // Thirty frames leave time for a load, so still being at home shows that the tap was held
    // back.
    engine.Advance(30);
    EXPECT_EQ(Active(), "home");

    // The field was never tapped, so the letters arrive only if it has the focus from the start.
    engine.input().Text("Ayu");
    engine.Advance(1);
    EXPECT_EQ(Find("Canvas/Name Panel/Field").GetComponent<InputField>()->text, "Ayu");
    EXPECT_EQ(Text("Canvas/Name Panel/Count"), "3 / 25");
    // Three letters and thirty more make 33, of which the field keeps 25.
    engine.input().Text(std::string(30, 'x'));
    engine.Advance(1);
    EXPECT_EQ(Text("Canvas/Name Panel/Count"), "25 / 25") << "one limit, shown as it is reached";

    // Replaces the 25 letters, so that the name stored by Enter is a known one.
    Find("Canvas/Name Panel/Field").GetComponent<InputField>()->SetText("Ayu");
    engine.input().Key("Return");
    engine.Advance(2);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(prefs().GetString("Player Username"), "Ayu");
    EXPECT_EQ(Active(), "home");
}

TEST_F(GameScenesTest, TheFirstCompetitionStartsWithAHowToCardAndLaterOnesGoStraightIn) {
    // A stored name keeps the name panel closed; open, it would take the taps meant for the ways
    // under it.
    prefs().SetString("Player Username", "Ayu");
    Register();
    Open("home");
    // This reference belongs to the home loaded here and is not used again once Start has led to
    // the competition.
    GameObject& howTo = Find("Canvas/Competition How To");
    EXPECT_FALSE(howTo.activeSelf());
    Tap("Canvas/More/Competition");
    EXPECT_EQ(Active(), "home");
    EXPECT_TRUE(howTo.activeSelf());
    EXPECT_NE(Text("Canvas/Competition How To/Lines").find("Check"), std::string::npos);
    Tap("Canvas/Competition How To/Start");
    engine.Advance(60);
    EXPECT_EQ(Active(), "competition");

    Open("home");
    Tap("Canvas/More/Competition");
    engine.Advance(60);
    EXPECT_EQ(Active(), "competition") << "the card is shown once";
}

TEST_F(GameScenesTest, TheGameHasEveryWayHomeShows) {
    Register();
    Open("home");
    for (const char* way : {"Competition", "Leaderboard", "Toys", "Settings"}) {
        EXPECT_TRUE(Find(std::string("Canvas/More/") + way).activeSelf()) << way;
    }
}

TEST_F(GameScenesTest, TheBackKeyAtHomeQuits) {
    Register();
    Open("home");
    engine.input().Key("Escape");
    engine.Advance(1);
    EXPECT_TRUE(engine.quitRequested());
}

// Each solve is seeded under its set and under its difficulty. The goals follow from 1000
// questions a set: three Easy sets make 3000 and four Hard sets 4000, and all ten make 10 000. The
// header's 7 is 5 Easy and 2 Hard.
TEST_F(GameScenesTest, AnOperationsMenuCountsItsTenSetsAndOpensEach) {
    prefs().SetInt("minus Total Solve Hard Set 4", 2);
    prefs().SetInt("minus Total Solve Hard", 2);
    prefs().SetInt("minus Total Solve Easy Set 1", 5);
    prefs().SetInt("minus Total Solve Easy", 5);
    prefs().SetInt("add Total Solve Easy Set 1", 99);  // another operation's
    Register();
    Open("menu-minus");
    EXPECT_EQ(Text("Canvas/Header/Title"), "Subtraction");
    EXPECT_EQ(Text("Canvas/Solved/Value"), "7 / 10\u202F000");
    EXPECT_EQ(Text("Canvas/Easy/Total"), "5 / 3000");
    EXPECT_EQ(Text("Canvas/Easy/Set 1/Solved"), "5 / 1000");
    EXPECT_EQ(Text("Canvas/Intermediate/Set 3/Solved"), "0 / 1000");
    EXPECT_EQ(Text("Canvas/Hard/Total"), "2 / 4000");
    EXPECT_EQ(Text("Canvas/Hard/Set 4/Solved"), "2 / 1000");
    Tap("Canvas/Hard/Set 4");
    // The scene's name is put together from the operation, the difficulty and the set's number.
    EXPECT_EQ(Active(), "levels-minus-hard-4");
}

// Each set says what is inside it, from its config: under its number in the menu, and at the
// top of its level selection.
TEST_F(GameScenesTest, EachSetShowsItsTitleInTheMenuAndOnItsLevels) {
    Register();
    Open("menu-add");
    EXPECT_EQ(Text("Canvas/Easy/Set 1/Title"), "Sums to 100");
    EXPECT_EQ(Text("Canvas/Hard/Set 4/Title"), "Thousandths");
    Open("menu-divide");
    EXPECT_EQ(Text("Canvas/Easy/Set 1/Title"), "Sharing by 2 to 9");
    Open("levels-add-easy-1");
    // rfind with position 0 tests only the beginning, so the subtitle may go on after the title.
    EXPECT_EQ(Text("Canvas/Subtitle").rfind("Sums to 100", 0), 0u) << Text("Canvas/Subtitle");
}

// "Sums on one line" in Settings: the practice draws its questions on one line from then on.
TEST_F(GameScenesTest, SumsOnOneLineIsASettingThePracticeFollows) {
    Register();
    Open("settings");
    EXPECT_EQ(Text("Canvas/Practice/One Line Switch"), "Sums on one line: off");
    Tap("Canvas/Practice/One Line Switch");
    EXPECT_EQ(Text("Canvas/Practice/One Line Switch"), "Sums on one line: on");
    EXPECT_EQ(prefs().GetInt("Show Sums On One Line"), 1);
    Open("levels-add-easy-1");
    EXPECT_TRUE(LevelSelectionManager::Instance().questionIsHorizontalDisplay);
    // Switching back proves that the flag follows the setting both ways and does not stay on from
    // the first visit.
    Open("settings");
    Tap("Canvas/Practice/One Line Switch");
    Open("levels-add-easy-1");
    EXPECT_FALSE(LevelSelectionManager::Instance().questionIsHorizontalDisplay);
}

}  // namespace
}  // namespace zalvoria
