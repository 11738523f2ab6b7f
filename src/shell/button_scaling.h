#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/vec2.h"

namespace zalvoria {

// Shows a button's press: while the pointer is down on the button its width and height scale
// take `scaleOffset` more (the default shrinks it a little); letting go puts them back.
//
// Rules:
// - A second pointer going down before the first went up does not shrink the button twice; the
//   release gives back exactly the scale the first press found.
// - A button hidden, disabled or removed while pressed gets its scale back at once, as its
//   release would never come, so it never stays small.
class ButtonScaling final : public Behaviour {
public:
    float scaleOffset = -0.05f;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override;

    bool pressed() const { return pressed_; }

private:
    void Restore();

    bool pressed_ = false;
    Vec2 restingScale_{1.0f, 1.0f};
};

}  // namespace zalvoria
