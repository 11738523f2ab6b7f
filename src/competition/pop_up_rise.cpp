/*
 * Restarts the object's "rise" tween once, when the behaviour starts.
 */
#include "competition/pop_up_rise.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace zalvoria {

void PopUpRise::Start() {
    engine().tweens().Restart(gameObject(), "rise");
}

}  // namespace zalvoria
