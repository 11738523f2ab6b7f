#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;

// Shows and hides objects for the buttons and panels that call it: at once, after `delay`
// seconds, or with the object's "move in" / "move out" animation.
//
// A delayed show or hide is a routine of this behaviour: it is lost when this behaviour's own
// object is hidden or removed before the wait ends, and does nothing when its target is gone by
// then. Several may wait at once; each runs in the order it was started.
class SetActive final : public Behaviour {
public:
    float delay = 1.0f;  // seconds

    void SetActiveTrue(GameObject& go);
    void SetActiveFalse(GameObject& go);
    void SetActiveTrueWithDelay(GameObject& go);
    void SetActiveFalseWithDelay(GameObject& go);
    void SetParentActiveTrue(GameObject& go);
    void SetParentActiveFalse(GameObject& go);
    void SetThisActiveTrue();
    void SetThisActiveFalse();
    void SetThisParentActiveTrue();
    void SetThisParentActiveFalse();
    // Shows `go`, then plays its "move in" from the beginning.
    void SetActiveTrueWithTransition(GameObject& go);
    // Plays the "move out" of `go` from the beginning; `go` stays shown until something else
    // (the animation's end, for example) hides it.
    void SetActiveFalseWithTransition(GameObject& go);

private:
    Routine IESetActiveTrueWithDelay(Ref<GameObject> go);
    Routine IESetActiveFalseWithDelay(Ref<GameObject> go);
};

}  // namespace zalvoria
