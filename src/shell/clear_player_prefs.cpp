/*
 * Deletes every stored preference, not a chosen few, on waking.
 */
#include "shell/clear_player_prefs.h"

#include "platform/engine/services.h"

namespace zalvoria {

void ClearPlayerPrefs::Awake() {
    preferences().DeleteAll();
}

}  // namespace zalvoria
