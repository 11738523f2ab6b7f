/*
 * Sends pointer events and taps to level selection buttons and checks what follows. On an open
 * button, a release over it stores the question index, names the scene to load and activates the
 * transition; a locked button, or a release after dragging off, does none of this. The tests share
 * a screen of three buttons, all wired by SetUp to one transition object.
 */
#include "levels/button_level_selection_click.h"

#include <gtest/gtest.h>

#include "levels_test_support.h"
#include "platform/core/tween.h"

namespace zalvoria {
namespace {

using testing::LevelsTest;
using testing::Screen;

class SpriteButtonTest : public LevelsTest {
protected:
    void SetUp() override {
        // With only question 0 solved, button 1 is the next open one and button 2 is locked.
        WriteList({0});
        Open(Screen{.buttons = 3, .perTab = 3, .tabs = 1, .sprites = true, .scroll = false});
        transition = &engine.world().Create("Transition");
        transition->AddComponent<NamedAnimations>().Add("transition in",
                                                        AnimationClip::TransitionIn());
        // Starts inactive, so finding it active later proves that a press went through.
        transition->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            auto* click = ButtonAt(i).GetComponent<ButtonLevelSelectionClick>();
            click->setQuestionIndex = i;
            click->goPanelTransition = Ref<GameObject>(*transition);
        }
    }
    ButtonLevelSelectionClick& Click(int i) {
        return *ButtonAt(i).GetComponent<ButtonLevelSelectionClick>();
    }
    GameObject* transition = nullptr;
    const PointerEvent at{};
};

TEST_F(SpriteButtonTest, AnOpenButtonReleasedOnItRecordsTheQuestionAndBringsTheTransitionIn) {
    ButtonLevelSelectionClick& b = Click(1);
    b.OnPointerEnter(at);
    EXPECT_EQ(ButtonAt(1).localScale, (Vec2{1.1f, 1.1f}));
    b.OnPointerDown(at);
    b.OnPointerUp(at);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 1);
    EXPECT_EQ(LoadScene::Instance().sceneName, "practice");
    EXPECT_TRUE(transition->activeSelf());
    EXPECT_EQ(transition->GetComponent<NamedAnimations>()->current, "transition in");
}

TEST_F(SpriteButtonTest, ATapCountsAsBeingOverTheButton) {
    ASSERT_TRUE(Input::Tap(ButtonAt(0)));
    // The default of -1 tells a stored 0 from no stored index.
    EXPECT_EQ(prefs().GetInt(kIndexKey, -1), 0);
    EXPECT_TRUE(transition->activeSelf());
}

TEST_F(SpriteButtonTest, ALockedButtonIgnoresPressesAndKeepsItsFlags) {
    ButtonLevelSelectionClick& b = Click(2);
    ASSERT_FALSE(b.clickable);
    b.OnPointerDown(at);
    b.OnPointerUp(at);
    EXPECT_FALSE(prefs().HasKey(kIndexKey));
    EXPECT_FALSE(transition->activeSelf());
    // The release clears neither flag here, unlike on the open button in the next test.
    EXPECT_TRUE(b.flagMouseDown);
    EXPECT_TRUE(b.flagMouseOver);
}

TEST_F(SpriteButtonTest, ReleasedAfterDraggingOffItLoadsNothingAndStaysEnlarged) {
    ButtonLevelSelectionClick& b = Click(0);
    b.OnPointerDown(at);
    b.OnPointerExit(at);
    EXPECT_EQ(ButtonAt(0).localScale, (Vec2{1, 1}));
    b.OnPointerUp(at);
    EXPECT_FALSE(prefs().HasKey(kIndexKey));
    EXPECT_FALSE(transition->activeSelf());
    EXPECT_FALSE(b.flagMouseDown);
    EXPECT_FALSE(b.flagMouseOver);
    // The exit had brought the scale back to 1; the release enlarges it again even though the
    // pointer has left.
    EXPECT_EQ(ButtonAt(0).localScale, (Vec2{1.1f, 1.1f}));
}

}  // namespace
}  // namespace zalvoria
