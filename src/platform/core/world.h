#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class Behaviour;
class RoutineScheduler;

// Owns every object of the loaded scene (and those kept across loads) and runs the lifecycle
// of their behaviours.
//
// Rules:
// - Create/Instantiate give a shown object at once. Its behaviours wake (Awake, OnEnable) when
//   the call returns, or, inside a scene build, when the build ends.
// - Destroy is deferred to the next removal point of the frame order (after the tweens, and
//   after the end-of-frame routines); until then the object is still there. A delay makes it
//   a timed removal.
// - Removing an object removes its subtree; every Ref to any of them reads as gone.
class World {
public:
    explicit World(RoutineScheduler& routines);
    ~World();
    // The scheduler that runs the routines of this world's behaviours.
    RoutineScheduler& routines() { return routines_; }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& Create(std::string name, GameObject* parent = nullptr);
    // Deep copy of `original` (objects and components) under `parent` with the given local
    // placement. The copy is shown even when the original (a template) is hidden.
    GameObject& Instantiate(const GameObject& original, Vec2 localPosition, float localRotation,
                            GameObject* parent);
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // An object by its names from a root, joined with "/"; hidden objects are found too.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // Scene loading: everything not kept across loads is removed at once.
    void UnloadScene();
    void BeginBuild();
    void EndBuild();

    // Frame-order hooks.
    void RunPendingStarts();
    void ForEachActiveBehaviour(const std::function<void(Behaviour&)>& visit);
    void RemoveDue(double now);

    // Lifecycle plumbing used by GameObject.
    void OnComponentAdded(GameObject& object, Component& component);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void Reparent(GameObject& object, GameObject* newParent);
    std::unique_ptr<GameObject>& OwnerSlot(GameObject& object);

private:
    void Wake(GameObject& subtreeRoot);
    void WakeBehaviour(Behaviour& b);
    void Sleep(GameObject& subtreeRoot);
    void RemoveNow(GameObject& object);
    void Collect(GameObject& object, std::vector<GameObject*>& out);
    GameObject& CopyTree(const GameObject& original, GameObject* parent, RefRemap& map,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs);

    RoutineScheduler& routines_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    int deferAwake_ = 0;
    std::vector<ObjectId> pendingWake_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    struct TimedRemoval {
        ObjectId id;
        double at;
    };
    std::vector<TimedRemoval> removals_;
};

}  // namespace zalvoria
