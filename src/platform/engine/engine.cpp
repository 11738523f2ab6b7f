/*
 * Holds the one running engine and drives its frames: each Tick moves the shared game clock on and
 * then steps scenes, input, behaviours, routines, tweens, physics and drawing in a fixed order.
 * Advance repeats Tick at a fixed step. Busy and SecondsUntilDue tell a window loop whether it may
 * sleep.
 */
#include "platform/engine/engine.h"

#include <stdexcept>

#include "platform/core/behaviour.h"
#include "platform/core/game_time.h"
#include "platform/core/guarded_step.h"
#include "platform/core/instance_slot.h"
#include "platform/core/tree_walk.h"
#include "platform/engine/services.h"

namespace zalvoria {

namespace {
Engine* current = nullptr;
}

Engine& engine() {
    if (!current) {
        throw std::logic_error("no engine is running");
    }
    return *current;
}
bool HasEngine() {
    return current != nullptr;
}

Engine::Engine()
    : routines_([](const std::string& line) { Log(line); }), world_(routines_), scenes_(world_) {
    if (current) {
        throw std::logic_error("only one engine at a time");
    }
    current = this;
    MutableTime() = GameTime{};
    debugLog().Clear();
    // Ends every tween and clip on a load, including those on objects that are kept.
    scenes_.onLoaded = [this] { tweens_.KillAll(); };
}

Engine::~Engine() {
    routines_.StopEverything();
    world_.UnloadScene();
    ClearInstanceSlots();
    // Cleared last, so OnDestroy handlers run by the unload can still call engine().
    current = nullptr;
}

void Engine::Tick(float dt) {
    GameTime& t = MutableTime();
    ++t.frame;
    t.deltaTime = dt;
    t.time += double(dt);

    // Counts up before each of the eight stages and is not reset between frames, so it rises by
    // eight per Tick.
    ++t.phase;
    scenes_.ProcessPendingLoad();

    ++t.phase;
    // Replies of the leaderboard service reach their handlers here, with the other input.
    if (HasServices()) {
        if (awaitBackendReplies.count() > 0) {
            services().backend->AwaitReplies(awaitBackendReplies);
        }
        services().backend->Deliver();
    }
    input_.Dispatch(world_);

    ++t.phase;
    world_.RunPendingStarts();
    world_.ForEachActiveBehaviour(
        [](Behaviour& b) { GuardedStep([&b] { b.Update(); }, StepName{"Update"}); });

    ++t.phase;
    routines_.ResumeTimed();

    ++t.phase;
    tweens_.Step(dt);
    world_.RemoveDue(t.time);

    ++t.phase;
    if (physicsStep_) {
        physicsStep_(dt);
    }

    ++t.phase;
    ApplyLayouts();
    if (presenter_) {
        presenter_(BuildDrawList(world_, background));
    }

    ++t.phase;
    routines_.ResumeEndOfFrame();
    world_.RemoveDue(t.time);
}

void Engine::Advance(int frames) {
    // A quit asked for during a frame takes effect after that frame has finished.
    for (int i = 0; i < frames && !quitRequested_; ++i) {
        Tick(kFrame);
    }
}

DrawList Engine::CurrentFrame(bool withPaths) {
    // Objects may have changed since the last Tick laid them out.
    ApplyLayouts();
    return BuildDrawList(world_, background, withPaths);
}

void Engine::ApplyLayouts() {
    // Parents come before children, so an outer group has placed an inner one before the inner one
    // lays out its own content.
    WalkShown(world_, [](GameObject& o) {
        if (auto* l = o.GetComponent<LayoutGroup>()) {
            l->Apply(o);
        }
        if (auto* s = o.GetComponent<ScrollView>()) {
            s->Apply();
        }
    });
}

bool Engine::Busy() const {
    // Counts any live routine, even one that waits for seconds; SecondsUntilDue tells how long
    // that wait is.
    return tweens_.AnyRunning() || routines_.Count() > 0 || scenes_.HasPendingLoad() ||
           input_.HasQueued() || (HasServices() && services().backend->Pending());
}

std::optional<double> Engine::SecondsUntilDue() const {
    if (tweens_.AnyRunning() || scenes_.HasPendingLoad() || input_.HasQueued()) {
        return 0.0;
    }
    return routines_.SecondsUntilDue(Time().time);
}

}  // namespace zalvoria
