/*
 * Moves the handle with the pointer and chooses the balls' material from how the handle's position
 * changes between frames. Pointer events only move the object and set flagIsPlaying; Update does
 * the comparing, and the first still frame starts a coroutine that brings the calm material later.
 */
#include "toys/drag_lato.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody_2d.h"

namespace zalvoria {

namespace {
// Squared distance below which two positions count as the same: the single-precision value
// nearest to 1e-10.
constexpr float kSameSquared = 9.9999994e-11f;
}  // namespace

void DragLato::OnPointerDown(const PointerEvent& e) {
    // Keeps the grabbed spot under the pointer: a handle at (5, 2) pressed at (4, 2) gives (1, 0),
    // added back at each drag.
    mousePositionOffset = gameObject().position() - e.position;
}

void DragLato::OnDrag(const PointerEvent& e) {
    gameObject().SetPosition(e.position + mousePositionOffset);
    flagIsPlaying = true;
}

void DragLato::Update() {
    if (!flagIsPlaying) {
        return;
    }
    const Vec2 now = gameObject().position();
    const Vec2 d = now - lastMousePosition;
    if (d.x * d.x + d.y * d.y < kSameSquared) {
        WhenMouseIsntMoving();
    } else {
        lastMousePosition = now;
        WhenMouseIsMoving();
    }
}

void DragLato::WhenMouseIsMoving() {
    flagMouseIsMoving = true;
    flagWaitingTimeNotMoving = false;
    // A wait begun in an earlier pause would otherwise end mid-move and calm the balls.
    StopAllCoroutines();
    GiveBalls(physicsMaterial2D);
}

void DragLato::WhenMouseIsntMoving() {
    flagMouseIsMoving = false;
    // Stays set until the next move, so one rest starts one wait, not one per still frame.
    if (flagWaitingTimeNotMoving) {
        return;
    }
    flagWaitingTimeNotMoving = true;
    StartCoroutine(IEMouseNotMoving());
}

Routine DragLato::IEMouseNotMoving() {
    co_await WaitForSeconds{1.0f};
    GiveBalls(physicsMaterial2D_2);
}

void DragLato::GiveBalls(const std::shared_ptr<PhysicsMaterial2D>& material) {
    for (const Ref<GameObject>& ball : {ballLato, ballLato2}) {
        if (!ball) {
            continue;
        }
        if (auto* body = ball->GetComponent<Rigidbody2D>()) {
            body->sharedMaterial = material;
        }
    }
}

}  // namespace zalvoria
