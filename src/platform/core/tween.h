#pragma once
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class GameObject;

// A length of game time; keeps seconds apart from speeds and counts at call sites.
struct Seconds {
    float value;
    constexpr explicit Seconds(float v) : value(v) {}
};

enum class Ease { linear, outQuad, outBack };
float Eased(Ease ease, float t);

// One named animation of an object ("appear", "move in", "move out", "transition in"): over
// `duration` it takes the object's scale, its offset from its resting place and its alpha
// from the `from` values to the `to` values. `onEnd` runs when it finishes, so an animation
// can call an operation at its end.
struct AnimationClip {
    float duration = 0.3f;
    Vec2 scaleFrom{1, 1}, scaleTo{1, 1};
    Vec2 offsetFrom{}, offsetTo{};
    float alphaFrom = 1.0f, alphaTo = 1.0f;
    Ease ease = Ease::outQuad;
    std::function<void()> onEnd;

    // The game's usual clips.
    static AnimationClip Appear(float seconds = 0.25f);
    static AnimationClip MoveIn(Vec2 fromOffset, float seconds = 0.35f);
    static AnimationClip MoveOut(Vec2 toOffset, float seconds = 0.35f);
    // For a panel that covers the screen between scenes: fades in, settling from slightly larger.
    static AnimationClip TransitionIn(float seconds = 0.4f);
};

// The named animations attached to one object, and which one plays.
struct NamedAnimations : Component {
    std::map<std::string, AnimationClip> clips;

    // Playback state (the tweening facility's).
    std::string current;
    double elapsed = 0.0;
    bool running = false;
    bool restKnown = false;
    Vec2 rest{};
    Vec2 restScale{1, 1};
    float restAlpha = 1.0f;

    NamedAnimations& Add(std::string name, AnimationClip clip) {
        clips[std::move(name)] = std::move(clip);
        return *this;
    }
};

// Position tweens and named animations, stepped once per frame after the routines.
//
// Rules:
// - A tween starts from where its object stands when it is made and moves its local position
//   in a straight line; "at speed" tweens take distance / speed seconds.
// - A tween whose object is gone ends silently, without its completion callback.
// - Restart plays a named animation from its beginning; Play starts it only when it is not
//   already playing or finished (a finished clip stays at its end).
class TweenSystem {
public:
    class Builder;

    Builder MoveLocal(GameObject& object, Vec2 to, Seconds duration);
    Builder MoveLocalAtSpeed(GameObject& object, Vec2 to, float unitsPerSecond);

    void Pause(const std::string& id);
    void Resume(const std::string& id);
    void Kill(const std::string& id);
    void KillAll();
    std::size_t Count() const { return tweens_.size(); }
    bool AnyRunning() const;

    bool Restart(GameObject& object, const std::string& animation);
    bool Play(GameObject& object, const std::string& animation);

    void Step(float dt);

private:
    struct Tween {
        Ref<GameObject> target;
        Vec2 from, to;
        float duration = 0;
        double elapsed = 0;
        Ease ease = Ease::linear;
        std::string id;
        bool paused = false;
        bool killed = false;
        std::function<void()> onComplete;
    };
    bool Start(GameObject& object, const std::string& animation, bool fromBeginning);
    std::list<Tween> tweens_;
    std::vector<Ref<NamedAnimations>> animating_;

public:
    class Builder {
    public:
        Builder& SetId(std::string id) {
            tween_->id = std::move(id);
            return *this;
        }
        Builder& SetEase(Ease e) {
            tween_->ease = e;
            return *this;
        }
        Builder& OnComplete(std::function<void()> f) {
            tween_->onComplete = std::move(f);
            return *this;
        }

    private:
        friend class TweenSystem;
        explicit Builder(Tween* t) : tween_(t) {}
        Tween* tween_;
    };
};

}  // namespace zalvoria
