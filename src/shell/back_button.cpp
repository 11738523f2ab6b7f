/*
 * Polls the back key on each Update and acts on the first choice that applies: quit, the previous
 * menu, or the named scene.
 */
#include "shell/back_button.h"

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

void BackButton::Update() {
    if (!engine().input().BackKeyDown()) {
        return;
    }
    if (quitApplication) {
        engine().Quit();
        return;
    }
    if (previousePage) {
        const std::string previous = preferences().GetString(LoadScene::kPreviousMenuKey);
        // No previous menu was ever recorded: staying here is the safe way.
        if (previous.empty()) {
            Log("no previous menu recorded; staying here");
            return;
        }
        engine().scenes().Load(previous);
        return;
    }
    // Reached only with both flags off; a missing previous menu does not fall through to here.
    engine().scenes().Load(sceneNameToLoad);
}

}  // namespace zalvoria
