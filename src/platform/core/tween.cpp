/*
 * Moves objects over time in two ways: position tweens kept in a list, and named clips whose
 * playback state sits in a component on the animated object. Step advances both by the frame's
 * delta, using Progress for a fraction from 0 to 1 and Eased to bend it. Pausing, resuming and
 * killing by id only set flags on tweens, which Step reads later. Completion callbacks are
 * gathered during Step and run once both passes are done.
 */
#include "platform/core/tween.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace zalvoria {

float Eased(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::linear:
            return t;
        case Ease::outQuad:
            return 1 - (1 - t) * (1 - t);
        // Overshoots before it settles: t = 0.5 gives 1 - 0.338 + 0.425 = about 1.09, and t = 1
        // gives exactly 1.
        case Ease::outBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * (t - 1) * (t - 1) * (t - 1) + c1 * (t - 1) * (t - 1);
        }
    }
    return t;
}

AnimationClip AnimationClip::Appear(float seconds) {
    AnimationClip c;
    c.duration = seconds;
    c.scaleFrom = {0.4f, 0.4f};
    c.alphaFrom = 0.0f;
    // With this ease the scale swells a little past its resting size before coming back to it.
    c.ease = Ease::outBack;
    return c;
}

AnimationClip AnimationClip::MoveIn(Vec2 fromOffset, float seconds) {
    AnimationClip c;
    c.duration = seconds;
    c.offsetFrom = fromOffset;
    return c;
}

AnimationClip AnimationClip::MoveOut(Vec2 toOffset, float seconds) {
    AnimationClip c;
    c.duration = seconds;
    c.offsetTo = toOffset;
    return c;
}

AnimationClip AnimationClip::TransitionIn(float seconds) {
    AnimationClip c;
    c.duration = seconds;
    c.scaleFrom = {1.08f, 1.08f};
    c.alphaFrom = 0.0f;
    return c;
}

// The builder points straight at the new list element. A std::list keeps that address valid while
// other tweens are added, but not after a Step has removed this one, so set the options right
// away.
TweenSystem::Builder TweenSystem::MoveLocal(GameObject& object, Vec2 to, Seconds duration) {
    Tween t;
    t.target = Ref<GameObject>(object);
    t.from = object.localPosition;
    t.to = to;
    t.duration = std::max(0.0f, duration.value);
    tweens_.push_back(std::move(t));
    return Builder(&tweens_.back());
}

// 300 units at 600 units per second take 0.5 s. A speed of zero or less gives a zero duration, so
// the object arrives on the next Step.
TweenSystem::Builder TweenSystem::MoveLocalAtSpeed(GameObject& object, Vec2 to, float speed) {
    const float distance = (to - object.localPosition).Length();
    return MoveLocal(object, to, Seconds(speed > 0 ? distance / speed : 0.0f));
}

void TweenSystem::Pause(const std::string& id) {
    for (auto& t : tweens_) {
        if (t.id == id) {
            t.paused = true;
        }
    }
}
void TweenSystem::Resume(const std::string& id) {
    for (auto& t : tweens_) {
        if (t.id == id) {
            t.paused = false;
        }
    }
}
// Several tweens may share an id, and all of them are flagged. They stay in the list, and in
// Count(), until the next Step sweeps them out, and their completion callbacks are not run.
void TweenSystem::Kill(const std::string& id) {
    for (auto& t : tweens_) {
        if (t.id == id) {
            t.killed = true;
        }
    }
}
void TweenSystem::KillAll() {
    for (auto& t : tweens_) {
        t.killed = true;
    }
    animating_.clear();
}

bool TweenSystem::AnyRunning() const {
    for (auto& t : tweens_) {
        if (!t.paused && !t.killed) {
            return true;
        }
    }
    return !animating_.empty();
}

bool TweenSystem::Restart(GameObject& object, const std::string& animation) {
    return Start(object, animation, true);
}
bool TweenSystem::Play(GameObject& object, const std::string& animation) {
    return Start(object, animation, false);
}

namespace {
// Frames are sums of 1/60 s; the tolerance lets 60 frames make a whole second.
float Progress(double elapsed, float duration) {
    // A zero duration counts as finished at once, which also avoids dividing by zero.
    if (duration <= 0) {
        return 1.0f;
    }
    const double k = elapsed / double(duration);
    return k >= 1.0 - 1e-6 ? 1.0f : float(k);
}

// Each frame is worked out from the resting place, not from the frame before, so errors do not add
// up. Alpha follows the plain t, so an overshooting ease cannot push it past its end value: Appear
// at t = 0.5 has scale 0.4 + 0.6 * 1.09 = about 1.05 of rest, but alpha 0.5.
void Apply(GameObject& o, NamedAnimations& a, const AnimationClip& clip, float t) {
    const float e = Eased(clip.ease, t);
    o.localScale = a.restScale * Lerp(clip.scaleFrom, clip.scaleTo, e);
    o.localPosition = a.rest + Lerp(clip.offsetFrom, clip.offsetTo, e);
    o.alpha = clip.alphaFrom + (clip.alphaTo - clip.alphaFrom) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

bool TweenSystem::Start(GameObject& object, const std::string& name, bool fromBeginning) {
    auto* a = object.GetComponent<NamedAnimations>();
    if (!a) {
        return false;
    }
    auto it = a->clips.find(name);
    if (it == a->clips.end()) {
        return false;
    }
    if (!fromBeginning && a->current == name) {
        return true;  // playing or finished: stays
    }
    // The resting place is taken at the first start and then kept. Taking it again in the middle
    // of a clip, or after a move out, would make the offset part of it.
    if (!a->restKnown || a->current.empty()) {
        a->rest = object.localPosition;
        a->restScale = object.localScale;
        a->restKnown = true;
    } else if (a->running) {
        // Restarting mid-way: the resting place is where the clip started from.
    }
    a->current = name;
    a->elapsed = 0.0f;
    a->running = true;
    // Shows the first frame now, so the object is not drawn at its resting place before the next
    // Step.
    Apply(object, *a, it->second, 0.0f);
    Ref<NamedAnimations> ref(a);
    // A second entry for the same component would advance its clock twice per frame.
    if (std::find(animating_.begin(), animating_.end(), ref) == animating_.end()) {
        animating_.push_back(ref);
    }
    return true;
}

void TweenSystem::Step(float dt) {
    std::vector<std::function<void()>> done;
    for (auto& t : tweens_) {
        if (t.killed || t.paused) {
            continue;
        }
        if (!t.target) {
            t.killed = true;
            continue;
        }
        t.elapsed += double(dt);
        const float k = Progress(t.elapsed, t.duration);
        t.target->localPosition = Lerp(t.from, t.to, Eased(t.ease, k));
        if (k >= 1.0f) {
            t.killed = true;
            if (t.onComplete) {
                // Moved out, because the tween is about to be erased; a clip's onEnd below is
                // copied, because the clip can be played again.
                done.push_back(std::move(t.onComplete));
            }
        }
    }
    tweens_.remove_if([](const Tween& t) { return t.killed; });

    // The list is rebuilt from the clips that still play, so gone, stopped and finished ones drop
    // out by not being added back.
    auto animating = std::move(animating_);
    animating_.clear();
    for (auto& ref : animating) {
        if (!ref) {
            continue;
        }
        NamedAnimations& a = *ref;
        if (!a.running) {
            continue;
        }
        auto it = a.clips.find(a.current);
        if (it == a.clips.end()) {
            continue;
        }
        a.elapsed += double(dt);
        const float k = Progress(a.elapsed, it->second.duration);
        Apply(a.gameObject(), a, it->second, k);
        if (k >= 1.0f) {
            a.running = false;
            if (it->second.onEnd) {
                done.push_back(it->second.onEnd);
            }
        } else {
            animating_.push_back(ref);
        }
    }
    // Callbacks last: they may start tweens or load scenes.
    for (auto& f : done) {
        f();
    }
}

}  // namespace zalvoria
