#include "shell/button_scaling.h"

#include "platform/core/game_object.h"

namespace zalvoria {

void ButtonScaling::OnPointerDown(const PointerEvent&) {
    if (pressed_) {
        return;
    }
    GameObject& button = gameObject();
    restingScale_ = button.localScale;
    button.localScale = {restingScale_.x + scaleOffset, restingScale_.y + scaleOffset};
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
    }
}

}  // namespace zalvoria
