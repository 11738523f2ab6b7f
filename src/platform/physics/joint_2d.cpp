/*
 * Registers a joint with the current physics world when its object wakes or is enabled, and
 * releases it on detachment or destruction.
 */
#include "platform/physics/joint_2d.h"

#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace zalvoria {

// A copy starts unregistered, but keeps `configured_`, so the copied connected anchor is used as
// it is and not measured again.
Joint2D::Joint2D(const Joint2D& other)
    : Behaviour(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      connectedAnchor(other.connectedAnchor),
      autoConfigureConnectedAnchor(other.autoConfigureConnectedAnchor),
      enableCollision(other.enableCollision),
      configured_(other.configured_) {}

Joint2D::~Joint2D() {
    if (world_) {
        world_->Release(*this);
    }
}

void Joint2D::RemapRefs(const RefRemap& map) {
    connectedBody.Remap(map);
}

void Joint2D::Awake() {
    if (!world_) {
        if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) {
            w->Enlist(*this);
        }
    }
}

void Joint2D::OnEnable() {
    Awake();
}

void Joint2D::OnDetached() {
    if (world_) {
        world_->Release(*this);
    }
}

}  // namespace zalvoria
