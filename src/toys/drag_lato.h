#pragma once

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class GameObject;
struct PhysicsMaterial2D;

// The lato-lato's handle, dragged by mouse or finger. While the handle moves, both balls use
// the lively material; once it has rested for one second, the calm one. Before the first drag
// nothing is compared, however the handle is moved.
//
// Positions are world positions: the toy lives on the canvas, so a pointer's canvas position is
// its world position.
class DragLato final : public Behaviour {
public:
    Vec2 mousePositionOffset{};
    Ref<GameObject> ballLato;
    Ref<GameObject> ballLato2;
    std::shared_ptr<PhysicsMaterial2D> physicsMaterial2D;    // while the handle moves
    std::shared_ptr<PhysicsMaterial2D> physicsMaterial2D_2;  // once it has rested
    bool flagIsPlaying = false;
    bool flagMouseIsMoving = false;
    bool flagWaitingTimeNotMoving = false;
    Vec2 lastMousePosition{};

    void Start() override { flagIsPlaying = false; }
    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void WhenMouseIsMoving();
    void WhenMouseIsntMoving();
    void GiveBalls(const std::shared_ptr<PhysicsMaterial2D>& material);
    Routine IEMouseNotMoving();
};

}  // namespace zalvoria
