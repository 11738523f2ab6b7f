#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/vec2.h"

namespace zalvoria {

// Shows a button's press: while the pointer is down on the button its width and height scale
// take `scaleOffset` more (the default shrinks it a little) and its fill darkens by `pressShade`
// (a share of the way to black), so a child sees the key go down; letting go puts both back.
//
// Rules:
// - A second pointer going down before the first went up does not shrink the button twice; the
//   release gives back exactly the scale the first press found.
// - A button hidden, disabled or removed while pressed gets its scale back at once, as its
//   release would never come, so it never stays small.
// - A fill the button's own click changed while it was down (a tab that lights) is kept: only
//   the shade the press put on is taken off.
class ButtonScaling final : public Behaviour {
public:
    float scaleOffset = -0.05f;
    float pressShade = 0.18f;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override;

    bool pressed() const { return pressed_; }

private:
    void Restore();

    bool pressed_ = false;
    Vec2 restingScale_{1.0f, 1.0f};
    Color restingFill_;
    Color pressedFill_;
};

}  // namespace zalvoria
