/*
 * Polls the input on each update and, when the back key went down, clicks the button on its own
 * object, if any.
 */
#include "scenes/kit/back_key.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/widgets.h"

namespace zalvoria::kit {

void BackKey::Update() {
    if (!engine().input().BackKeyDown()) {
        return;
    }
    if (auto* button = gameObject().GetComponent<Button>()) {
        button->Click();
    }
}

}  // namespace zalvoria::kit
