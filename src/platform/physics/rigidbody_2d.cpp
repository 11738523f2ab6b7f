/*
 * Routes velocity and force calls to a Box2D body while there is one, and otherwise into fields
 * that hold the values until a body is made. Crossing into Box2D divides lengths by the world's
 * pixels per metre and turns degrees into radians; reading back reverses it. Awake and OnEnable
 * enlist the component with the current physics world, while OnDetached and the destructor release
 * it.
 */
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "platform/physics/physics_world_2d.h"

namespace zalvoria {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

// A copy takes the settings and the velocity it was given; it gets a body of its own when it
// is shown.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour(other),
      bodyType(other.bodyType),
      mass(other.mass),
      gravityScale(other.gravityScale),
      linearDrag(other.linearDrag),
      angularDrag(other.angularDrag),
      freezeRotation(other.freezeRotation),
      sharedMaterial(other.sharedMaterial),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) {
        world_->Release(*this);
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) {
        return velocity_;
    }
    // Reached only with a body, and world_ is used unchecked, so world_ must be set for as long as
    // body_ is. At 100 pixels per metre, 2.5 m/s reads as 250.
    const float ppm = world_->settings().pixelsPerMeter;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * ppm, v.y * ppm};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!body_) {
        velocity_ = v;
        return;
    }
    const float ppm = world_->settings().pixelsPerMeter;
    body_->SetLinearVelocity(b2Vec2(v.x / ppm, v.y / ppm));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / kDegreesToRadians : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) {
        body_->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
    } else {
        angularVelocity_ = degreesPerSecond;
    }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Calls made before there is a body add up, separately for forces and impulses.
    if (!body_) {
        (mode == ForceMode2D::impulse ? pendingImpulse_ : pendingForce_) += force;
        return;
    }
    const float ppm = world_->settings().pixelsPerMeter;
    const b2Vec2 f(force.x / ppm, force.y / ppm);
    if (mode == ForceMode2D::impulse) {
        // The true wakes a sleeping body, which would otherwise ignore the push.
        body_->ApplyLinearImpulseToCenter(f, true);
    } else {
        body_->ApplyForceToCenter(f, true);
    }
}

void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    // Only stored here; a later call before the step replaces the earlier target.
    pendingMove_ = worldPosition;
}

bool Rigidbody2D::simulated() const {
    return body_ && body_->IsEnabled();
}

void Rigidbody2D::Awake() {
    // OnEnable comes here too, so this check stops a second enlistment, and a component that found
    // no world at first gets another try.
    if (!world_) {
        if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) {
            w->Enlist(*this);
        }
    }
}

void Rigidbody2D::OnEnable() {
    Awake();
}

void Rigidbody2D::OnDetached() {
    if (world_) {
        world_->Release(*this);
    }
}

}  // namespace zalvoria
