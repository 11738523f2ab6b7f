#pragma once
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"

class b2Body;
class b2Joint;
class b2World;

namespace zalvoria {

class PhysicsWorld2D;
class Rigidbody2D;

// Ties the Rigidbody2D on its own object to `connectedBody`, or to a fixed point in the world
// when that is left empty.
//
// Rules:
// - The joint is made at the first physics step where both bodies exist, and is gone when
//   either object is removed (a connected body that was set and then removed leaves no joint:
//   the joint breaks, it does not pin the body to the world).
// - `anchor` is a point in the own object's local units. `connectedAnchor` is a point in the
//   connected object's local units, or a world point without a connected body. With
//   `autoConfigureConnectedAnchor`, the connected anchor is set when the joint is made, so both
//   anchors start at the same world point.
// - Hidden or `enabled` cleared: the joint lets go; shown again, it holds again.
// - `enableCollision`: whether the two joined bodies still collide with each other.
class Joint2D : public Behaviour {
public:
    Joint2D() = default;
    Joint2D(const Joint2D& other);
    ~Joint2D() override;

    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor{};
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    bool simulated() const { return joint_ != nullptr; }

    void RemapRefs(const RefRemap& map) override;
    void Awake() override;
    void OnEnable() override;
    void OnDetached() override;

protected:
    // Box2D glue. `self` is the own body, `other` the connected (or the world's fixed) body;
    // anchors are world points in metres. `firstTime`: the joint has never been made before.
    virtual b2Joint* Make(b2World& world, b2Body& self, b2Body& other, Vec2 anchorMeters,
                          Vec2 connectedMeters, float pixelsPerMeter, bool firstTime) = 0;
    // Passes changed settings to a live joint.
    virtual void Refresh(b2Joint& /*joint*/, float /*pixelsPerMeter*/) {}
    b2Joint* liveJoint() const { return joint_; }

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    std::uint64_t key_ = 0;
    b2Joint* joint_ = nullptr;
    b2Body* jointSelf_ = nullptr;
    b2Body* jointOther_ = nullptr;
    bool configured_ = false;
};

}  // namespace zalvoria
