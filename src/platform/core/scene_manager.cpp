/*
 * Maps scene names to builders and swaps the world's content from one scene to the next. Load only
 * records a name; ProcessPendingLoad later hands it to LoadNow, which unloads, builds and starts.
 * A scene's position in scenes_ is its build index.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/guarded_step.h"
#include "platform/core/world.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& e : scenes_) {
        if (e.name == name) {
            // Replacing in place keeps the build index of this scene and the others.
            e.builder = std::move(builder);
            return;
        }
    }
    scenes_.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::Has(std::string_view name) const {
    return BuildIndexOf(name).has_value();
}

std::vector<std::string> SceneManager::names() const {
    std::vector<std::string> out;
    for (auto& e : scenes_) {
        out.push_back(e.name);
    }
    return out;
}

std::optional<int> SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            return int(i);
        }
    }
    return std::nullopt;
}

int SceneManager::activeBuildIndex() const {
    return BuildIndexOf(active_).value_or(-1);
}

void SceneManager::Load(std::string_view name) {
    // A later request overwrites this one; the name is first checked in LoadNow.
    pending_ = std::string(name);
}

void SceneManager::Load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(scenes_.size())) {
        Log("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pending_ = scenes_[std::size_t(buildIndex)].name;
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) {
        return;
    }
    const std::string name = std::move(*pending_);
    // Cleared before loading, so a Load made while the new scene builds stays pending for the next
    // call.
    pending_.reset();
    LoadNow(name);
}

bool SceneManager::LoadNow(std::string_view name) {
    // Looked up before unloading, so an unknown name leaves the current scene in place.
    const auto index = BuildIndexOf(name);
    if (!index) {
        Log("no scene named " + std::string(name));
        return false;
    }
    world_.UnloadScene();
    active_ = std::string(name);
    // Runs between unload and build, so what it clears cannot belong to the new scene.
    if (onLoaded) {
        onLoaded();
    }
    world_.BeginBuild();
    const std::string step = "the build of scene " + active_;
    GuardedStep(
        [&] {
            if (everyScene) {
                everyScene(world_);
            }
            scenes_[std::size_t(*index)].builder(world_);
        },
        StepName{step});
    // Reached even when a builder threw, which closes the BeginBuild above.
    world_.EndBuild();
    world_.RunPendingStarts();
    return true;
}

}  // namespace zalvoria
