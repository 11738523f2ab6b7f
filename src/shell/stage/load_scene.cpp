/*
 * Turns requests from buttons and other screens into calls on the engine's scene manager, or into
 * a quit. Immediate loads go straight to the manager, while delayed ones start a coroutine that
 * waits delayTime and then makes the same kind of call. The methods share sceneName: SetSceneName
 * and the LoadLevel that takes a name write it, and the argument-free LoadLevel and
 * LoadLevelWithDelay read it, so the name has to be in place before either runs.
 */
#include "shell/stage/load_scene.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

void LoadScene::GoToScene(const std::string& name) {
    engine().scenes().Load(name);
}

void LoadScene::SetSceneName(const std::string& levelName) {
    sceneName = levelName;
}

void LoadScene::LoadLevel() {
    engine().scenes().Load(sceneName);
}

void LoadScene::LoadLevel(int levelID) {
    engine().scenes().Load(levelID);
}

void LoadScene::LoadLevel(const std::string& levelName) {
    sceneName = levelName;
    engine().scenes().Load(sceneName);
}

void LoadScene::RestartLevel() {
    engine().scenes().Load(engine().scenes().activeSceneName());
}

void LoadScene::LoadLevelWithDelay() {
    StartCoroutine(LoadWithDelay(sceneName));
}

void LoadScene::LoadLevelWithDelay(int levelID) {
    StartCoroutine(LoadWithDelay(std::to_string(levelID)));
}

void LoadScene::LoadLevelWithTransition(GameObject& go) {
    go.SetActive(true);
    // From its beginning, so a panel that already came in once comes in again.
    engine().tweens().Restart(go, "transition in");
}

void LoadScene::QuitApplication() {
    engine().Quit();
}

void LoadScene::QuitApplicationWithDelay() {
    StartCoroutine(QuitWithDelay());
}

void LoadScene::LoadPreviousColoringMenu() {
    const std::string previous = preferences().GetString(kPreviousMenuKey);
    if (previous.empty()) {
        Log("no previous menu recorded; staying here");
        return;
    }
    engine().scenes().Load(previous);
}

// Takes the name by value so the coroutine keeps its own copy: the caller's string, such as a
// temporary from std::to_string, is gone before the wait ends.
Routine LoadScene::LoadWithDelay(std::string level) {
    co_await WaitForSeconds{delayTime};
    engine().scenes().Load(level);
}

Routine LoadScene::QuitWithDelay() {
    co_await WaitForSeconds{delayTime};
    engine().Quit();
}

void LeaveScreen(const std::string& scene) {
    SceneManager& scenes = engine().scenes();
    std::string to = scene;
    if (!scenes.Has(to)) {
        const std::vector<std::string> names = scenes.names();
        // With neither a home scene nor any other, `to` keeps the unknown name.
        if (scenes.Has(LoadScene::kHomeSceneName)) {
            to = LoadScene::kHomeSceneName;
        } else if (!names.empty()) {
            to = names.front();
        }
        Log("no scene named " + scene + "; leaving for " + to);
    }
    if (LoadScene::instance) {
        // This also records `to` in sceneName, so a later argument-free LoadLevel goes there too.
        LoadScene::instance->LoadLevel(to);
    } else {
        scenes.Load(to);
    }
}

}  // namespace zalvoria
