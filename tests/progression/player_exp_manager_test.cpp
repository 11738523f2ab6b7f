/*
 * Runs a PlayerExpManager with a three-level table in the test engine and checks how a total of
 * experience becomes a level, a rank name and a pair of milestones, and how a PlayerExpController
 * turns those into labels and a slider. The total is shared through the preferences under "player
 * exp", which tests seed and read back. A test that wants a starting total sets that key before it
 * calls Manager(), because the helper also runs the first frame. The view takes its values during
 * a frame too, so the bar tests advance the engine before they read it.
 */
#include "progression/player_exp_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services_test_support.h"
#include "progression/player_exp_controller.h"

namespace zalvoria {
namespace {

class ExperienceTest : public testing::ServicesTest {
protected:
    // A manager with the floors 10, 30, 60, started on what the store holds.
    PlayerExpManager& Manager() {
        GameObject& o = engine.world().Create("Experience");
        auto& m = o.AddComponent<PlayerExpManager>();
        m.levelExp.expName = {"Sprout", "Cub", "Scout"};
        // A floor is the first total of the next level: 10 begins level 2 and 30 begins level 3.
        // No level follows 60, which only marks where the progress is complete.
        m.levelExp.expLevelFloor = {10, 30, 60};
        // The table has to be filled in before this frame, so that a stored total is placed on
        // these floors; a stored 20 gives level 2.
        engine.Advance(1);
        return m;
    }
};

TEST_F(ExperienceTest, ATotalMapsToItsLevelRankAndMilestones) {
    struct Case {
        std::int32_t exp;
        int level;
        const char* rank;
        std::int32_t from, to;
    };
    // The totals lie on both sides of each floor. The last span ends one past the last floor, so
    // 59 is 29 of 31 on the way from 30 to 61. From 60 on the span is 60 to 61, and the start
    // progress is not capped: 5000 gives 4940 against an end of 1.
    const Case cases[] = {
        {0, 1, "Sprout", 0, 10},  {9, 1, "Sprout", 0, 10},    {10, 2, "Cub", 10, 30},
        {29, 2, "Cub", 10, 30},   {30, 3, "Scout", 30, 61},   {59, 3, "Scout", 30, 61},
        {60, 3, "Scout", 60, 61}, {5000, 3, "Scout", 60, 61},
    };
    PlayerExpManager& m = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        m.SetPlayerExp(c.exp);
        EXPECT_EQ(m.playerLevel, c.level);
        EXPECT_EQ(m.playerExpLevelName, c.rank);
        EXPECT_EQ(m.currentMilestone, c.from);
        EXPECT_EQ(m.nextMilestone, c.to);
        EXPECT_EQ(m.CalculateEndProgressMilestone(), c.to - c.from);
        EXPECT_EQ(m.CalculateStartProgressMilestone(), c.exp - c.from);
        EXPECT_EQ(preferences().GetInt("player exp"), c.exp);
    }
}

TEST_F(ExperienceTest, AddingIsStoredAtOnceAndReachesTheNextLevelAtItsFloor) {
    preferences().SetInt("player exp", 9);
    PlayerExpManager& m = Manager();
    EXPECT_EQ(m.playerLevel, 1);
    m.AddPlayerExp(1);
    EXPECT_EQ(m.playerLevel, 2);
    m.AddPlayerExp(1);
    EXPECT_EQ(preferences().GetInt("player exp"), 11);
    EXPECT_EQ(m.GetPlayerExp(), 11);
    // A total can never wrap round to a negative one.
    m.SetPlayerExp(2147483600);
    // Only 47 of these 1000 fit below the largest std::int32_t, so the sum stops at that limit.
    m.AddPlayerExp(1000);
    EXPECT_EQ(m.GetPlayerExp(), 2147483647);
}

TEST_F(ExperienceTest, AssigningTheStoredTotalLeavesTheLevelUntilItIsRecomputed) {
    PlayerExpManager& m = Manager();
    preferences().SetInt("player exp", 45);
    // This refreshes playerExp alone. Code that needs the level to match has to call
    // SetPlayerLevel afterwards, as below, where 45 falls between 30 and 60 and gives level 3.
    m.AssignPlayerExp();
    EXPECT_EQ(m.playerExp, 45);
    EXPECT_EQ(m.playerLevel, 1);
    m.SetPlayerLevel(m.playerExp);
    EXPECT_EQ(m.playerLevel, 3);
}

TEST_F(ExperienceTest, AnOddTableStillGivesALevel) {
    PlayerExpManager& m = Manager();
    // The table is swapped after the start, so SetPlayerExp has to cope with whatever it finds:
    // without floors it gives level 1 and an empty rank.
    m.levelExp = {};
    m.SetPlayerExp(7);
    EXPECT_EQ(m.playerLevel, 1);
    EXPECT_EQ(m.playerExpLevelName, "");
    m.levelExp.expLevelFloor = {10, 20};
    m.levelExp.expName = {"Only one"};
    // 15 lies past the floor 10, so the level is 2, but the only name belongs to level 1.
    m.SetPlayerExp(15);
    EXPECT_EQ(m.playerLevel, 2);
    EXPECT_EQ(m.playerExpLevelName, "") << "a rank without a name";
}

TEST_F(ExperienceTest, TheBarShowsLevelRankTotalAndProgressBetweenMilestones) {
    preferences().SetInt("player exp", 20);
    PlayerExpManager& m = Manager();
    GameObject& bar = engine.world().Create("Bar");
    auto& view = bar.AddComponent<PlayerExpController>();
    view.textLevel = Ref<TextLabel>(engine.world().Create("Level", &bar).AddComponent<TextLabel>());
    view.textRank = Ref<TextLabel>(engine.world().Create("Rank", &bar).AddComponent<TextLabel>());
    view.textTotalExp =
        Ref<TextLabel>(engine.world().Create("Total", &bar).AddComponent<TextLabel>());
    Slider& slider = engine.world().Create("Slider", &bar).AddComponent<Slider>();
    view.sliderExp = Ref<Slider>(slider);
    engine.Advance(1);
    EXPECT_EQ(view.textLevel->text, "Level 2");
    EXPECT_EQ(view.textRank->text, "Cub");
    EXPECT_EQ(view.textTotalExp->text, "20");
    // The slider runs between the milestones themselves and its value is the plain total, so 20
    // stands halfway between 10 and 30.
    EXPECT_EQ(slider.minValue, 10);
    EXPECT_EQ(slider.maxValue, 30);
    EXPECT_EQ(slider.value, 20);
    // Past the last floor the bar is full.
    m.AddPlayerExp(1000);
    // The total is now 1020 while the slider ends at 61, so its value is held at the maximum.
    engine.Advance(1);
    EXPECT_EQ(view.textLevel->text, "Level 3");
    EXPECT_EQ(slider.value, slider.maxValue);
}

// The bar is full at the last floor and above, and nearly so just below it; the fill bar (the
// kit's) agrees with the slider.
TEST_F(ExperienceTest, TheBarIsFullFromTheLastFloorOn) {
    PlayerExpManager& m = Manager();
    GameObject& bar = engine.world().Create("Bar");
    auto& view = bar.AddComponent<PlayerExpController>();
    Slider& slider = engine.world().Create("Slider", &bar).AddComponent<Slider>();
    view.sliderExp = Ref<Slider>(slider);
    for (const int total : {59, 60, 61, 5000}) {
        SCOPED_TRACE(total);
        m.SetPlayerExp(total);
        engine.Advance(1);
        const float filled = (slider.value - slider.minValue) / (slider.maxValue - slider.minValue);
        // At 60 the milestones alone would give 0 of 1, yet a full bar is expected, so reaching
        // the last floor has to be treated as complete. 59 gives (59 - 30) / (61 - 30).
        EXPECT_EQ(PlayerExpController::Progress(m), total >= 60 ? 1.0f : 29.0f / 31.0f);
        EXPECT_FLOAT_EQ(filled, total >= 60 ? 1.0f : 29.0f / 31.0f);
    }
}

}  // namespace
}  // namespace zalvoria
