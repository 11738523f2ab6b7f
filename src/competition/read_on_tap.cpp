/*
 * Passes the stored text to ReadAloud on pointer down, ignoring the event's details.
 */
#include "competition/read_on_tap.h"

#include "shell/stage/read_aloud.h"

namespace zalvoria {

void ReadOnTap::OnPointerDown(const PointerEvent&) {
    ReadAloud(spoken);
}

}  // namespace zalvoria
