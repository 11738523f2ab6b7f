#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/vec2.h"
#include "platform/physics/physics_material_2d.h"

class b2Body;
class b2Fixture;

namespace zalvoria {

class PhysicsWorld2D;
class Rigidbody2D;

// A collider's outline in its object's local units, before the object's scale.
struct ColliderShape2D {
    enum class Kind { box, circle };
    Kind kind = Kind::box;
    Vec2 size{};          // box: full width and height
    float radius = 0.0f;  // circle
};

// A shape on an object that meets other colliders in the physics world.
//
// Rules:
// - It moves with the Rigidbody2D on its object or on the nearest ancestor. Without one it is a
//   static collider standing at its object; moving the object moves it (a teleport).
// - It joins the simulation at the physics step after its object is shown, and leaves it when
//   the object is hidden or removed or `enabled` is cleared; each collider it was touching
//   then gets its exit event after the next physics step.
// - `isTrigger`: nothing bounces off it; it reports OnTriggerEnter2D / OnTriggerExit2D for
//   every collider it overlaps. Two static sides never meet: when game code moves one of
//   them (a tween, a drag), give that one a kinematic Rigidbody2D.
// - Field changes take effect at the next physics step; a changed shape rebuilds the collider
//   (its contacts end and start again).
// - Material: its own `sharedMaterial`, else its body's, else friction 0.4 and no bounce.
class Collider2D : public Behaviour {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset{};  // centre of the shape in the object's local units
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

    virtual ColliderShape2D shape() const = 0;

    // The body it moves with; nullptr for a static collider or once its object is removed.
    Rigidbody2D* attachedRigidbody() const;
    // The object's tag; once the object is removed, the tag it had then (exit handlers read
    // it for an object that is already gone).
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const { return tag() == t; }
    // Whether it takes part in the simulation now.
    bool simulated() const { return fixture_ != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDetached() override;

    // Where the built shape sits on its body, in metres; rebuilt when this changes.
    struct Placement {
        ColliderShape2D::Kind kind = ColliderShape2D::Kind::box;
        Vec2 center{};
        float angle = 0.0f;  // radians, relative to the body
        Vec2 halfSize{};
        float radius = 0.0f;
        bool trigger = false;
        bool operator==(const Placement&) const = default;
    };

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    std::uint64_t key_ = 0;
    b2Fixture* fixture_ = nullptr;
    std::uint64_t fixtureBodyKey_ = 0;  // the Rigidbody2D the fixture sits on, 0 for ownBody_
    b2Body* ownBody_ = nullptr;         // the static body of a collider without a Rigidbody2D
    Vec2 ownPosition_{};                // object placement ownBody_ was last given
    float ownRotation_ = 0.0f;
    Placement built_;
    bool reportedTooSmall_ = false;
    std::string lastTag_;
};

}  // namespace zalvoria
