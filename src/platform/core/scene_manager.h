#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

class World;

// Scenes by name and by build index (the order they were registered in). A scene is a
// builder function that makes its objects in the world.
//
// Loading removes every object not kept across loads, builds the new scene, wakes its
// behaviours (Awake, after the whole build) and starts them (Start), all before the next
// frame. Load() asked from game code happens at the start of the next frame, so the caller
// finishes its own step first; LoadNow() is for the driver and tests, between frames.
class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world_(world) {}

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    std::vector<std::string> names() const;
    std::optional<int> BuildIndexOf(std::string_view name) const;

    void Load(std::string_view name);
    void Load(int buildIndex);
    bool LoadNow(std::string_view name);

    const std::string& activeSceneName() const { return active_; }
    int activeBuildIndex() const;
    bool HasPendingLoad() const { return pending_.has_value(); }
    // The frame loop's step.
    void ProcessPendingLoad();
    // Called after every load (the engine clears tweens of the old scene here).
    std::function<void()> onLoaded;
    // Builds what every scene has (the sound settings), before the scene's own builder, so it
    // is there whichever scene opens first.
    Builder everyScene;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    World& world_;
    std::vector<Entry> scenes_;
    std::string active_;
    std::optional<std::string> pending_;
};

}  // namespace zalvoria
