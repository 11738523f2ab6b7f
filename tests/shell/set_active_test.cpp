/*
 * Exercises a component that shows and hides objects at once, after a delay or with an animation.
 * Each test starts with that component on a "Buttons" object and a hidden "Panel", calls an
 * operation, moves the manual clock on and reads activeSelf(). Delays are measured in whole
 * frames, since Seconds() converts its argument at 60 frames a second.
 */
#include "shell/set_active.h"

#include <gtest/gtest.h>

#include "platform/core/tween.h"
#include "shell_test_support.h"

namespace zalvoria {
namespace {

class SetActiveTest : public testing::ShellTest {
protected:
    // The component sits on a different object from the panel, so hiding the panel does not end
    // the waits running on "Buttons".
    SetActiveTest() {
        GameObject& holder = world().Create("Buttons");
        setActive = &holder.AddComponent<SetActive>();
        panel = &world().Create("Panel");
        panel->SetActive(false);
    }
    SetActive* setActive = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(SetActiveTest, AShowThenAHideWithinTheDelayBothRunInTheOrderTheyWereStarted) {
    setActive->SetActiveTrueWithDelay(*panel);
    Seconds(0.5);
    setActive->SetActiveFalseWithDelay(*panel);
    // 30 and 29 frames make 59, one short of the show. The next 0.02 s is one frame, the 60th; 28
    // more reach 88, and the last 2 reach 90, where the hide asked at frame 30 is due. A hide that
    // cancelled the pending show would fail at frame 60.
    Seconds(0.49);
    EXPECT_FALSE(panel->activeSelf()) << "nothing happens before the delay";
    Seconds(0.02);
    EXPECT_TRUE(panel->activeSelf()) << "shown one second after the show was asked";
    Seconds(0.47);
    EXPECT_TRUE(panel->activeSelf());
    Seconds(0.03);
    EXPECT_FALSE(panel->activeSelf()) << "hidden one second after the hide was asked";
}

TEST_F(SetActiveTest, ADelayedShowIsLostWithItsOwnObjectAndHarmlessWhenItsTargetIsGone) {
    struct Case {
        const char* name;
        void (*meanwhile)(World&, GameObject& holder, GameObject& target);
        bool shown;
    };
    const Case cases[] = {
        {"nothing happens", [](World&, GameObject&, GameObject&) {}, true},
        {"its own object is hidden", [](World&, GameObject& h, GameObject&) { h.SetActive(false); },
         false},
        {"its own object is removed", [](World& w, GameObject& h, GameObject&) { w.Destroy(h); },
         false},
        {"hidden and shown again",
         [](World&, GameObject& h, GameObject&) {
             // Showing the object again does not bring the wait back: the hide ended it for good.
             h.SetActive(false);
             h.SetActive(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = world().Create("Holder");
        // One case destroys the holder, after which the plain reference dangles, so the cleanup
        // asks this Ref whether the object still exists.
        const Ref<GameObject> held(holder);
        auto& sa = holder.AddComponent<SetActive>();
        sa.delay = 0.5f;
        GameObject& target = world().Create("Target");
        target.SetActive(false);
        sa.SetActiveTrueWithDelay(target);
        Seconds(0.2);
        c.meanwhile(world(), holder, target);
        // 12 frames before the change and 30 after it make 42, past the 30 of the half-second
        // delay, so a target still hidden here means a lost wait and not a late one.
        Seconds(0.5);
        EXPECT_EQ(target.activeSelf(), c.shown);
        world().DestroyImmediate(target);
        if (held) {
            world().DestroyImmediate(*held);
        }
    }
    // A target removed while the hide waits: the wait ends with nothing to do.
    GameObject& target = world().Create("Target");
    setActive->SetActiveFalseWithDelay(target);
    world().Destroy(target);
    Seconds(1.1);
    EXPECT_FALSE(debugLog().Contains("failed"));
}

TEST_F(SetActiveTest, TheImmediateOperationsShowAndHideTheirObjectOrItsParent) {
    GameObject& parent = world().Create("Parent");
    GameObject& child = world().Create("Child", &parent);
    auto& own = child.AddComponent<SetActive>();
    struct Case {
        const char* name;
        void (*act)(SetActive& sa, SetActive& own, GameObject& child);
        bool parentShown;
        bool childShown;
    };
    // The cases share one parent and child and run in order, each hide undone by the show after
    // it, so moving a row changes what the others start from. The child stays true while its
    // parent is hidden because activeSelf() is the object's own flag.
    const Case cases[] = {
        {"hide", [](SetActive& sa, SetActive&, GameObject& c) { sa.SetActiveFalse(c); }, true,
         false},
        {"show", [](SetActive& sa, SetActive&, GameObject& c) { sa.SetActiveTrue(c); }, true, true},
        {"hide the parent",
         [](SetActive& sa, SetActive&, GameObject& c) { sa.SetParentActiveFalse(c); }, false, true},
        {"show the parent",
         [](SetActive& sa, SetActive&, GameObject& c) { sa.SetParentActiveTrue(c); }, true, true},
        {"hide this", [](SetActive&, SetActive& o, GameObject&) { o.SetThisActiveFalse(); }, true,
         false},
        {"show this (from elsewhere)",
         [](SetActive&, SetActive& o, GameObject&) { o.SetThisActiveTrue(); }, true, true},
        {"hide this parent",
         [](SetActive&, SetActive& o, GameObject&) { o.SetThisParentActiveFalse(); }, false, true},
        {"show this parent",
         [](SetActive&, SetActive& o, GameObject&) { o.SetThisParentActiveTrue(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*setActive, own, child);
        EXPECT_EQ(parent.activeSelf(), c.parentShown);
        EXPECT_EQ(child.activeSelf(), c.childShown);
    }
    setActive->SetParentActiveFalse(*panel);  // a root has no parent: nothing happens
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SetActiveTest, TransitionsPlayTheirAnimationAndAMoveOutLeavesTheObjectShown) {
    auto& clips = panel->AddComponent<NamedAnimations>();
    clips.Add("move in", AnimationClip::MoveIn({0, 500}, 0.35f));
    clips.Add("move out", AnimationClip::MoveOut({0, 500}, 0.35f));
    setActive->SetActiveTrueWithTransition(*panel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(clips.current, "move in");
    EXPECT_TRUE(clips.running);
    // 60 frames outlast the 0.35 s clip, so the move out begins after the move in has ended.
    Seconds(1);
    setActive->SetActiveFalseWithTransition(*panel);
    EXPECT_EQ(clips.current, "move out");
    Seconds(1);
    EXPECT_TRUE(panel->activeSelf()) << "only something else hides it";
}

}  // namespace
}  // namespace zalvoria
