/*
 * Builds a home scene and checks the text its counters show for the stored solve counts. Home
 * registers the scene, loads it and returns the live HomeManager. Counts have to be stored before
 * Home is called, because the labels are filled once and do not follow later changes.
 */
#include "shell/home_manager.h"

#include <gtest/gtest.h>

#include "scene_switch_test_support.h"

namespace zalvoria {
namespace {

using testing::SceneSwitchTest;

class HomeTest : public SceneSwitchTest {
protected:
    // A home screen with every counter of one operation; the first frame has run.
    HomeManager& Home() {
        engine.scenes().Register("home", [](World& w) {
            GameObject& holder = w.Create("Home");
            auto& counts = holder.AddComponent<PlayerprefManager>();
            // These names are the keys of the difficulty totals; the key of a single set adds its
            // number, as in "add Easy Set 2".
            counts.prefNameTotalSolveLevelSelectionEasy = "add Easy";
            counts.prefNameTotalSolveLevelSelectionIntermediate = "add Intermediate";
            counts.prefNameTotalSolveLevelSelectionHard = "add Hard";
            auto& home = holder.AddComponent<HomeManager>();
            for (const Difficulty d :
                 {Difficulty::easy, Difficulty::intermediate, Difficulty::hard}) {
                // Runs from 0 up to and including the set count: label 0 shows the total of the
                // difficulty and the others one set each, so hard uses labels 0 to 4.
                for (int set = 0; set <= PlayerprefManager::SetCount(d); ++set) {
                    home.Label(d, set) =
                        Ref<TextLabel>(w.Create("Label", &holder).AddComponent<TextLabel>());
                }
            }
            home.textAllTotalSolve =
                Ref<TextLabel>(w.Create("All", &holder).AddComponent<TextLabel>());
        });
        engine.scenes().LoadNow("home");
        return *engine.world().Find("Home")->GetComponent<HomeManager>();
    }
};

TEST_F(HomeTest, OnAFreshInstallEveryCounterShowsZeroBeforeItsTotal) {
    HomeManager& home = Home();
    EXPECT_EQ(home.Label(Difficulty::easy, 0)->text, "0 / 3000");
    EXPECT_EQ(home.Label(Difficulty::easy, 3)->text, "0 / 1000");
    EXPECT_EQ(home.Label(Difficulty::intermediate, 0)->text, "0 / 3000");
    EXPECT_EQ(home.Label(Difficulty::hard, 0)->text, "0 / 4000");
    EXPECT_EQ(home.Label(Difficulty::hard, 4)->text, "0 / 1000");
    // The grand total is 3000 + 3000 + 4000. A narrow no-break space parts its thousands, while
    // the four-digit totals are written without one.
    EXPECT_EQ(home.textAllTotalSolve->text, "0 / 10\u202F000");
}

TEST_F(HomeTest, TheCountersShowTheStoredCountsAndAreWrittenOnce) {
    preferences().SetInt("add Easy Set 2", 12);
    // The total has a key of its own, so it is stored beside the count of the set.
    preferences().SetInt("add Easy", 12);
    preferences().SetInt("add Hard Set 4", 3);
    preferences().SetInt("add Hard", 3);
    HomeManager& home = Home();
    EXPECT_EQ(home.Label(Difficulty::easy, 2)->text, "12 / 1000");
    EXPECT_EQ(home.Label(Difficulty::easy, 0)->text, "12 / 3000");
    EXPECT_EQ(home.Label(Difficulty::hard, 4)->text, "3 / 1000");
    // Adds the stored totals of the three difficulties: 12 + 0 + 3 = 15.
    EXPECT_EQ(home.textAllTotalSolve->text, "15 / 10\u202F000");
    preferences().SetInt("add Easy Set 2", 13);
    Frames(3);
    EXPECT_EQ(home.Label(Difficulty::easy, 2)->text, "12 / 1000") << "not refreshed";
}

}  // namespace
}  // namespace zalvoria
