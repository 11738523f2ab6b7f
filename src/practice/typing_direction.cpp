/*
 * The two keys get opposite settings from one flag: with backward true, the backward key is off
 * and the forward key on.
 */
#include "practice/typing_direction.h"

namespace zalvoria {

void ShowTypingDirection(bool backward, const Ref<Button>& btnBackwardTyping,
                         const Ref<Button>& btnForwardTyping) {
    if (btnBackwardTyping) {
        btnBackwardTyping->selectable = !backward;
    }
    if (btnForwardTyping) {
        btnForwardTyping->selectable = backward;
    }
}

}  // namespace zalvoria
