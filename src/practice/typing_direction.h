#pragma once

#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// Shows the typing direction on its two keys: the active direction's key cannot be pressed,
// the other can. A key the scene does not have is left out.
void ShowTypingDirection(bool backward, const Ref<Button>& btnBackwardTyping,
                         const Ref<Button>& btnForwardTyping);

}  // namespace zalvoria
