#include "shell/dont_destroy.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace zalvoria {

namespace {
// Hidden now, so it takes no further part, and removed at the next removal point (not in the
// middle of the wake-up that is running).
void GiveWay(GameObject& object) {
    object.SetActive(false);
    object.world().Destroy(object);
}
}  // namespace

void DontDestroy::Awake() {
    const bool slotFree = !instance || instance.get() == this || !instance->attached();
    if (!slotFree) {
        if (flagDestroyOtherWhenExist) {
            GiveWay(instance->gameObject());
        } else {
            GiveWay(gameObject());
            return;
        }
    }
    TakeInstanceSlot();
    if (flagDontDestroy) {
        gameObject().world().DontDestroyOnLoad(gameObject());
    }
}

}  // namespace zalvoria
