#include "platform/core/behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/world.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

bool Behaviour::isActiveAndEnabled() const {
    return enabled && attached() && gameObject().activeInHierarchy();
}

Behaviour::RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log("routine not started: its object is hidden or removed");
        return 0;
    }
    return gameObject().world().routines().Start(this, std::move(routine));
}

// A behaviour whose object is gone has no routines left: its world stopped them on removal.
void Behaviour::StopCoroutine(RoutineId id) {
    if (attached()) {
        gameObject().world().routines().Stop(id);
    }
}

void Behaviour::StopAllCoroutines() {
    if (attached()) {
        gameObject().world().routines().StopAll(this);
    }
}

}  // namespace zalvoria
