/*
 * Remembers a button's scale and fill at the press and puts them back through Restore, which
 * release and disabling share; `pressed_` makes sure each press is undone once.
 */
#include "shell/button_scaling.h"

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void ButtonScaling::OnPointerDown(const PointerEvent&) {
    if (pressed_) {
        return;
    }
    GameObject& button = gameObject();
    restingScale_ = button.localScale;
    button.localScale = {restingScale_.x + scaleOffset, restingScale_.y + scaleOffset};
    if (auto* fill = button.GetComponent<SpriteRenderer>()) {
        restingFill_ = fill->color;
        // With the default shade of 0.18 each colour channel keeps 0.82 of its value; alpha is
        // left as it was.
        const float keep = 1.0f - pressShade;
        pressedFill_ = {restingFill_.r * keep, restingFill_.g * keep, restingFill_.b * keep,
                        restingFill_.a};
        fill->color = pressedFill_;
    }
    pressed_ = true;
}

void ButtonScaling::OnPointerUp(const PointerEvent&) {
    Restore();
}

void ButtonScaling::OnDisable() {
    Restore();
}

void ButtonScaling::Restore() {
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    if (attached()) {
        gameObject().localScale = restingScale_;
        // A fill that no longer equals the pressed shade was changed meanwhile, so it stays.
        if (auto* fill = gameObject().GetComponent<SpriteRenderer>();
            fill != nullptr && fill->color == pressedFill_) {
            fill->color = restingFill_;
        }
    }
}

}  // namespace zalvoria
