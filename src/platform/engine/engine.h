#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "platform/services/debug_log.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/input.h"

namespace zalvoria {

// The engine: one per process, made by main() (or a test), owning the world, the frame loop
// and the services. Game code reaches it through engine().
//
// Frame order of Tick(dt):
//   1. a scene load asked for during the last frame
//   2. input events (pointer, keys, back key)
//   3. Start of behaviours new since the last frame, then Update of every shown behaviour
//   4. routines waiting for seconds or for the next frame
//   5. tweens and named animations; then deferred removals
//   6. physics step, then its contact events
//   7. layouts, then drawing (the presenter gets the frame's draw list)
//   8. end-of-frame routines; then deferred removals
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Input& input() { return input_; }
    TweenSystem& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    DebugLog& log() { return debugLog(); }

    void Tick(float dt);
    // Runs `frames` frames of 1/60 s: the headless clock.
    void Advance(int frames);
    static constexpr float kFrame = 1.0f / 60.0f;

    // Drawing: the presenter sees every frame's draw list (a window draws it, headless runs
    // record it). Without one, no list is built.
    void SetPresenter(std::function<void(const DrawList&)> presenter) {
        presenter_ = std::move(presenter);
    }
    DrawList CurrentFrame(bool withPaths = false);
    Color background = Color::Hex(0xfff8e7);

    // Steps run at the physics point of the frame order (the 2D physics world registers here).
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }

    // Headless runs and shots wait up to this long at the start of each frame for the
    // leaderboard replies still on the wire, so what they show does not hang on the network's
    // speed. Zero (a window's frame loop) never waits.
    std::chrono::milliseconds awaitBackendReplies{0};

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether anything will change without input: tweens, animations, timed routines, a
    // pending load. A window sleeps while this is false and nothing was drawn differently.
    bool Busy() const;
    // How long a window may sleep before its next frame, in game seconds: 0 while anything
    // moves or waits for a frame (tweens, animations, routines waiting for a frame, a pending
    // load, queued input), the time until the first timed routine resumes, or nullopt when
    // nothing changes until input or a WakeFrameLoop() (leaderboard replies wake the loop).
    std::optional<double> SecondsUntilDue() const;

private:
    void ApplyLayouts();

    RoutineScheduler routines_;
    World world_;
    SceneManager scenes_;
    Input input_;
    TweenSystem tweens_;
    std::function<void(const DrawList&)> presenter_;
    std::function<void(float)> physicsStep_;
    bool quitRequested_ = false;
};

// The running engine; throws when there is none.
Engine& engine();
bool HasEngine();

}  // namespace zalvoria
