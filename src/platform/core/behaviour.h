#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class Collider2D;
struct Collision2D;

struct PointerEvent {
    Vec2 position;  // canvas units
    int pointerId = 0;
};

// A component with a lifecycle, called by the frame loop:
// - Awake once, when its object is first shown in the world; during a scene build, after the
//   whole scene was built (fields are set by then).
// - Start once, before its first Update, after every Awake of its scene.
// - Update once per frame while it and its object are shown.
// - OnEnable / OnDisable when it starts or stops taking part (shown/hidden, created/removed).
// - OnDestroy when its object is removed; its routines are stopped by then.
// - Pointer hooks on its own object's area, 2D contact hooks after the physics step.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled(other.enabled) {}

    bool enabled = true;
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // The pointer moved while pressed on this object (it may be off the object by now).
    virtual void OnDrag(const PointerEvent&) {}

    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*contact*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*contact*/) {}

    // Routines of this behaviour (rules next to Routine). Starting one while the object is
    // hidden logs a line and does nothing, as there would be no frame to resume it.
    using RoutineId = std::uint64_t;
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class World;
    bool awoken_ = false;
    bool startQueued_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable was called and OnDisable not yet
};

}  // namespace zalvoria
