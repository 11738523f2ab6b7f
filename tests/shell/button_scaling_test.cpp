/*
 * Presses and releases a scaled button through the engine's input and checks its scale, its fill
 * colour and the click count. Down and Up send a pointer event and then advance one frame, after
 * which the tests read the state. Only the colour tests add a fill to the button.
 */
#include "shell/button_scaling.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

// A 200 x 100 button at the canvas's middle, as a kit key is made.
class ButtonScalingTest : public ::testing::Test {
protected:
    ButtonScalingTest() {
        key.localPosition = centre;
        key.size = {200, 100};
        key.raycastTarget = true;
        key.AddComponent<Button>().AddListener([this] { ++clicks; });
        scaling = &key.AddComponent<ButtonScaling>();
        engine.Advance(1);
    }

    void Down(int pointer = 0) {
        engine.input().PointerDown(centre, pointer);
        engine.Advance(1);
    }
    void Up(int pointer = 0, Vec2 at = {540, 960}) {
        engine.input().PointerUp(at, pointer);
        engine.Advance(1);
    }

    Engine engine;
    const Vec2 centre{540, 960};
    // Declared after engine and centre because members are initialised in that order: the object
    // comes from the engine's world, which has to exist by then.
    GameObject& key = engine.world().Create("Key");
    ButtonScaling* scaling = nullptr;
    int clicks = 0;
};

TEST_F(ButtonScalingTest, APressShrinksTheButtonUntilTheReleaseAndTheClickStillLands) {
    Down();
    EXPECT_FLOAT_EQ(key.localScale.x, 0.95f);
    EXPECT_FLOAT_EQ(key.localScale.y, 0.95f);
    EXPECT_TRUE(scaling->pressed());
    EXPECT_EQ(clicks, 0);
    Up();
    EXPECT_EQ(key.localScale, (Vec2{1, 1}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScalingTest, TheOffsetIsAddedToAScaleOtherThanOneAndTakenOffAgain) {
    key.localScale = {2.0f, 1.5f};
    scaling->scaleOffset = 0.1f;
    Down();
    EXPECT_FLOAT_EQ(key.localScale.x, 2.1f);
    // The offset is added to each axis, not multiplied: 1.5 + 0.1 = 1.6, where a factor taken from
    // x would give 1.575.
    EXPECT_FLOAT_EQ(key.localScale.y, 1.6f);
    Up();
    EXPECT_EQ(key.localScale, (Vec2{2.0f, 1.5f}));
}

TEST_F(ButtonScalingTest, ReleasingOffTheButtonRestoresItWithoutAClick) {
    Down();
    // The button spans x 440 to 640 and y 910 to 1010, so this point is well outside it.
    Up(0, {10, 10});
    EXPECT_EQ(key.localScale, (Vec2{1, 1}));
    EXPECT_EQ(clicks, 0);
}

// The second finger must not apply the offset again, which would give 0.90.
TEST_F(ButtonScalingTest, TwoFingersOnOneButtonShrinkItOnce) {
    Down(0);
    Down(1);
    EXPECT_FLOAT_EQ(key.localScale.x, 0.95f);
    Up(0);
    Up(1);
    EXPECT_EQ(key.localScale, (Vec2{1, 1}));
}

TEST_F(ButtonScalingTest, AButtonHiddenWhilePressedComesBackAtItsFullSize) {
    Down();
    key.SetActive(false);
    Up();  // the release never reaches a hidden button
    key.SetActive(true);
    engine.Advance(1);
    EXPECT_EQ(key.localScale, (Vec2{1, 1}));
    EXPECT_FALSE(scaling->pressed());
    // A second press has to shrink the button again, so the hiding must have ended the first press
    // completely.
    Down();
    EXPECT_FLOAT_EQ(key.localScale.x, 0.95f);
}

TEST_F(ButtonScalingTest, APressDarkensTheFillUntilTheReleaseOrTheHiding) {
    auto& fill = key.AddComponent<SpriteRenderer>();
    fill.color = Color::Hex(0xffffff);
    Down();
    EXPECT_LT(fill.color.r, 0.85f);
    EXPECT_FLOAT_EQ(fill.color.r, fill.color.b);  // darker, not another colour
    EXPECT_FLOAT_EQ(fill.color.a, 1.0f);
    Up();
    EXPECT_EQ(fill.color, Color::Hex(0xffffff));
    Down();
    // No frame runs before the check, so the hiding itself has to put the colour back.
    key.SetActive(false);
    EXPECT_EQ(fill.color, Color::Hex(0xffffff));
}

TEST_F(ButtonScalingTest, AFillTheClickChangedIsKeptOnRelease) {
    auto& fill = key.AddComponent<SpriteRenderer>();
    fill.color = Color::Hex(0xffffff);
    // The listener recolours the fill during the click, so the release must not write back the
    // colour from before the press.
    key.GetComponent<Button>()->AddListener([&fill] { fill.color = Color::Hex(0xb3d8ff); });
    Down();
    Up();
    EXPECT_EQ(fill.color, Color::Hex(0xb3d8ff));
}

TEST_F(ButtonScalingTest, AKeyOrADriverTapPressesAndReleasesWithinTheFrame) {
    key.GetComponent<Button>()->keyText = "7";
    engine.input().Key("7");
    engine.Advance(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(key.localScale, (Vec2{1, 1}));
}

}  // namespace
}  // namespace zalvoria
