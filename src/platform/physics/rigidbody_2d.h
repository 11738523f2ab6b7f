#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/vec2.h"
#include "platform/physics/physics_material_2d.h"

class b2Body;

namespace zalvoria {

class PhysicsWorld2D;

// dynamicBody: moved by gravity, forces and contacts. kinematicBody: moved only by its velocity
// and MovePosition (or by game code moving its object); pushes dynamic bodies, ignores the rest.
// staticBody: never moves by itself.
enum class RigidbodyType2D { dynamicBody, kinematicBody, staticBody };

// force: applied over the next physics step (kg * world units / s²).
// impulse: a change of momentum at once (kg * world units / s).
enum class ForceMode2D { force, impulse };

// Puts its object (and the colliders on it and below it) into the physics world.
//
// Rules:
// - The body starts where its object stands. Afterwards game code may still move the object
//   (SetPosition, a tween, a drag): the body is put there at the next physics step, keeping
//   its velocity. After each step a dynamic or kinematic body that moved writes its position
//   and rotation back to its object.
// - Hidden object or `enabled` cleared: the body leaves the simulation and keeps its velocity
//   for when it comes back. Removed object: the body is gone. A template's copy gets a body of
//   its own; the hidden template has none.
// - Settings are read at every physics step. `mass` is the body's whole mass in kilograms,
//   whatever the size of its colliders.
// - Velocities are in world units per second and degrees per second (clockwise on screen).
// - `sharedMaterial` serves every collider of the body that has no material of its own.
class Rigidbody2D final : public Behaviour {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::dynamicBody;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

    Vec2 velocity() const;
    void SetVelocity(Vec2 worldUnitsPerSecond);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // At the body's centre of mass; a static body ignores them.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::force);
    // Moves the body to a world position during the next physics step, with the velocity that
    // takes it there, so it pushes what lies in its way; its own velocity is kept for after.
    // A move longer than one step may travel (1 metre) is a teleport instead.
    void MovePosition(Vec2 worldPosition);

    // Whether it takes part in the simulation now (it joins at the step after being shown).
    bool simulated() const;

    void Awake() override;
    void OnEnable() override;
    void OnDetached() override;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    std::uint64_t key_ = 0;
    b2Body* body_ = nullptr;
    // Kept while there is no body, handed to it when it is made.
    Vec2 velocity_{};
    float angularVelocity_ = 0.0f;
    Vec2 pendingForce_{};
    Vec2 pendingImpulse_{};
    std::optional<Vec2> pendingMove_;
    // The object placement the body matched after the last step (teleport check).
    Vec2 syncedPosition_{};
    float syncedRotation_ = 0.0f;
    // The body placement (metres, radians) when the step began: unmoved bodies write nothing.
    Vec2 stepStart_{};
    float stepStartAngle_ = 0.0f;
    std::optional<Vec2> velocityAfterMove_;  // metres per second
    float appliedMass_ = -1.0f;
    bool massDirty_ = true;
};

}  // namespace zalvoria
