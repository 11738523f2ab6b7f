/*
 * Drives tweens and named animations with the fixture's clock and reads the animated object's
 * position, alpha and scale part way and after the end. Moves are started directly on the engine's
 * tweens, while named clips are first added to an object's NamedAnimations and then started by
 * name with Restart or Play. Values on the way are compared with a tolerance or as a range, end
 * values exactly, because a finished tween has to land on its target.
 */
#include "platform/core/tween.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace zalvoria {
namespace {

using TweenTest = testing::EngineTest;

TEST_F(TweenTest, MovesLinearlyOverItsDurationThenCallsBack) {
    GameObject& o = world().Create("enemy");
    int completed = 0;
    // Qualified because the fixture's own Seconds, which advances the clock, hides the duration of
    // the same name inside a test body.
    engine_.tweens().MoveLocal(o, {0, 600}, zalvoria::Seconds(1.0f)).OnComplete([&] {
        ++completed;
    });
    Seconds(0.5);
    EXPECT_NEAR(o.localPosition.y, 300.0f, 0.5f);
    EXPECT_EQ(completed, 0);
    Seconds(0.5);
    EXPECT_EQ(o.localPosition, (Vec2{0, 600}));
    EXPECT_EQ(completed, 1);
    // Running on past the end must not fire the callback again.
    Seconds(0.5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AtSpeedTakesDistanceOverSpeed) {
    GameObject& o = world().Create("enemy");
    engine_.tweens().MoveLocalAtSpeed(o, {0, 100}, 50.0f);
    // 100 units at 50 per second take 2 s, so this is the halfway point.
    Seconds(1.0);
    EXPECT_NEAR(o.localPosition.y, 50.0f, 0.5f);
    Seconds(1.0);
    EXPECT_EQ(o.localPosition.y, 100.0f);
}

TEST_F(TweenTest, PauseByIdHoldsOnlyThoseTweens) {
    GameObject& a = world().Create("a");
    GameObject& b = world().Create("b");
    engine_.tweens().MoveLocal(a, {0, 60}, zalvoria::Seconds(1.0f)).SetId("enemies");
    engine_.tweens().MoveLocal(b, {0, 60}, zalvoria::Seconds(1.0f)).SetId("other");
    Seconds(0.5);
    engine_.tweens().Pause("enemies");
    // Only b moves on: it has had 0.75 s and stands at 45, while a is held at the 30 it reached
    // after 0.5 s.
    Seconds(0.25);
    EXPECT_NEAR(a.localPosition.y, 30.0f, 0.5f);
    EXPECT_NEAR(b.localPosition.y, 45.0f, 0.5f);
    engine_.tweens().Resume("enemies");
    // Together with the 0.5 s before the pause this fills a's one second; the paused time does not
    // count.
    Seconds(0.5);
    EXPECT_EQ(a.localPosition.y, 60.0f);
}

TEST_F(TweenTest, ATweenOfARemovedObjectEndsWithoutItsCallback) {
    GameObject& o = world().Create("enemy");
    bool called = false;
    engine_.tweens().MoveLocal(o, {0, 60}, zalvoria::Seconds(0.5f)).OnComplete([&] {
        called = true;
    });
    world().Destroy(o);
    Seconds(1.0);
    EXPECT_FALSE(called);
    // The tween itself is gone too, not merely its callback.
    EXPECT_EQ(engine_.tweens().Count(), 0u);
}

TEST_F(TweenTest, RestartPlaysANamedAnimationFromItsBeginningAndFiresItsEnd) {
    GameObject& o = world().Create("cell");
    o.alpha = 0.0f;  // templates start invisible until their "appear"
    int ended = 0;
    AnimationClip appear = AnimationClip::Appear(0.25f);
    appear.onEnd = [&] { ++ended; };
    o.AddComponent<NamedAnimations>().Add("appear", appear);

    EXPECT_FALSE(engine_.tweens().Restart(o, "missing"));
    ASSERT_TRUE(engine_.tweens().Restart(o, "appear"));
    Seconds(0.1);
    EXPECT_GT(o.alpha, 0.0f);
    EXPECT_LT(o.alpha, 1.0f);
    // 0.3 s in all, past the clip's 0.25 s.
    Seconds(0.2);
    EXPECT_EQ(o.alpha, 1.0f);
    EXPECT_EQ(o.localScale, (Vec2{1, 1}));
    EXPECT_EQ(ended, 1);

    engine_.tweens().Play(o, "appear");
    Seconds(0.3);
    EXPECT_EQ(ended, 1) << "Play leaves a finished clip where it is";
    engine_.tweens().Restart(o, "appear");
    // No frame has run since Restart, so the clip's first state is applied by the call itself.
    EXPECT_EQ(o.alpha, 0.0f);
    Seconds(0.3);
    EXPECT_EQ(ended, 2);
}

TEST_F(TweenTest, MoveInReturnsToTheRestingPlace) {
    GameObject& panel = world().Create("panel");
    panel.localPosition = {540, 960};
    panel.AddComponent<NamedAnimations>().Add("move in", AnimationClip::MoveIn({0, 1920}));
    engine_.tweens().Restart(panel, "move in");
    // The clip's vector is an offset from where the panel rests: 960 + 1920 = 2880. Restart puts
    // the panel there at once.
    EXPECT_EQ(panel.localPosition, (Vec2{540, 2880}));
    Seconds(0.5);
    EXPECT_EQ(panel.localPosition, (Vec2{540, 960}));
}

TEST_F(TweenTest, TransitionInFadesThePanelInAndCanLoadTheNextSceneAtItsEnd) {
    GameObject& cover = world().Create("cover");
    AnimationClip clip = AnimationClip::TransitionIn(0.4f);
    clip.onEnd = [this] { calls.push_back("load next scene"); };
    cover.AddComponent<NamedAnimations>().Add("transition in", clip);
    engine_.tweens().Restart(cover, "transition in");
    EXPECT_EQ(cover.alpha, 0.0f);
    Seconds(0.2);
    EXPECT_GT(cover.alpha, 0.0f);
    EXPECT_LT(cover.alpha, 1.0f);
    EXPECT_TRUE(calls.empty());
    // Brings the total to 0.45 s, just past the clip's 0.4 s, so the end callback has run once.
    Seconds(0.25);
    EXPECT_EQ(cover.alpha, 1.0f);
    EXPECT_EQ(cover.localScale, (Vec2{1, 1}));
    EXPECT_EQ(calls, (std::vector<std::string>{"load next scene"}));
}

}  // namespace
}  // namespace zalvoria
