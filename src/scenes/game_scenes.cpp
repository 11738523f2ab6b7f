#include "scenes/game_scenes.h"

#include "platform/scene_manager.h"

namespace zalvoria {

void RegisterGameScenes(SceneManager&, const GameOptions&) {}

std::string FirstSceneName() {
    return "";
}

}  // namespace zalvoria
