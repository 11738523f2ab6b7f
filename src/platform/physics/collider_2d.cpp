#include "platform/physics/collider_2d.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace zalvoria {

// A copy shares the material and takes the settings; it gets its own place in the
// simulation when it is shown.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other),
      isTrigger(other.isTrigger),
      offset(other.offset),
      sharedMaterial(other.sharedMaterial) {}

Collider2D::~Collider2D() {
    if (world_) {
        world_->Release(*this);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return attached() ? gameObject().GetComponentInParent<Rigidbody2D>() : nullptr;
}

const std::string& Collider2D::tag() const {
    return attached() ? gameObject().tag : lastTag_;
}

void Collider2D::Awake() {
    if (!world_) {
        if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) {
            w->Enlist(*this);
        }
    }
}

void Collider2D::OnEnable() {
    Awake();
}

void Collider2D::OnDetached() {
    if (attached()) {
        lastTag_ = gameObject().tag;
    }
    if (world_) {
        world_->Release(*this);
    }
}

}  // namespace zalvoria
