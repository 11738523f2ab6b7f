/*
 * Switches objects on and off directly, through their parent, after a wait in a coroutine, or
 * along with a named tween. The parent variants share SetParentShown; the delayed ones hand a Ref
 * to a coroutine that tests it again after the wait.
 */
#include "shell/set_active.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace zalvoria {

namespace {
void SetParentShown(GameObject& go, bool shown) {
    // For an object without a parent the call does nothing.
    if (GameObject* parent = go.parent()) {
        parent->SetActive(shown);
    }
}
}  // namespace

void SetActive::SetActiveTrue(GameObject& go) {
    go.SetActive(true);
}

void SetActive::SetActiveFalse(GameObject& go) {
    go.SetActive(false);
}

void SetActive::SetActiveTrueWithDelay(GameObject& go) {
    // Wrapped in a Ref because the object may be removed during the wait, which a plain reference
    // could not reveal.
    StartCoroutine(IESetActiveTrueWithDelay(Ref<GameObject>(go)));
}

void SetActive::SetActiveFalseWithDelay(GameObject& go) {
    StartCoroutine(IESetActiveFalseWithDelay(Ref<GameObject>(go)));
}

void SetActive::SetParentActiveTrue(GameObject& go) {
    SetParentShown(go, true);
}

void SetActive::SetParentActiveFalse(GameObject& go) {
    SetParentShown(go, false);
}

void SetActive::SetThisActiveTrue() {
    gameObject().SetActive(true);
}

void SetActive::SetThisActiveFalse() {
    // Hiding its own object also drops the delayed shows and hides still waiting on this
    // behaviour.
    gameObject().SetActive(false);
}

void SetActive::SetThisParentActiveTrue() {
    SetParentShown(gameObject(), true);
}

void SetActive::SetThisParentActiveFalse() {
    SetParentShown(gameObject(), false);
}

void SetActive::SetActiveTrueWithTransition(GameObject& go) {
    go.SetActive(true);
    engine().tweens().Restart(go, "move in");
}

void SetActive::SetActiveFalseWithTransition(GameObject& go) {
    engine().tweens().Restart(go, "move out");
}

Routine SetActive::IESetActiveTrueWithDelay(Ref<GameObject> go) {
    // The delay is read as the wait begins, so changing it later leaves running waits as they are.
    co_await WaitForSeconds{delay};
    if (go) {
        go->SetActive(true);
    }
}

Routine SetActive::IESetActiveFalseWithDelay(Ref<GameObject> go) {
    co_await WaitForSeconds{delay};
    if (go) {
        go->SetActive(false);
    }
}

}  // namespace zalvoria
