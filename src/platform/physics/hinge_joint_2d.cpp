/*
 * Builds and updates the Box2D revolute joint behind a hinge. The physics world calls `Make` when
 * both bodies exist and `Refresh` before later steps; both pass the limits through
 * `LimitsInRadians`, so the two agree on order and unit.
 */
#include "platform/physics/hinge_joint_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace zalvoria {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Limits given the wrong way round still mean the range between them.
std::pair<float, float> LimitsInRadians(float lower, float upper) {
    // Lower 90 and upper -45 give about -0.785 and 1.571 radians.
    return {std::min(lower, upper) * kDegreesToRadians, std::max(lower, upper) * kDegreesToRadians};
}
}  // namespace

// The connected body is Box2D's body A, so the joint angle is the own body's turn.
b2Joint* HingeJoint2D::Make(b2World& world, b2Body& self, b2Body& other, Vec2 anchorMeters,
                            Vec2 connectedMeters, float, bool) {
    b2RevoluteJointDef def;
    def.bodyA = &other;
    def.bodyB = &self;
    def.localAnchorA = other.GetLocalPoint(b2Vec2(connectedMeters.x, connectedMeters.y));
    def.localAnchorB = self.GetLocalPoint(b2Vec2(anchorMeters.x, anchorMeters.y));
    // Taking the present angle difference as reference makes the pose at creation count as 0, for
    // the limits and `jointAngle` alike.
    def.referenceAngle = self.GetAngle() - other.GetAngle();
    def.collideConnected = enableCollision;
    def.enableLimit = useLimits;
    std::tie(def.lowerAngle, def.upperAngle) = LimitsInRadians(lowerAngle, upperAngle);
    return world.CreateJoint(&def);
}

void HingeJoint2D::Refresh(b2Joint& joint, float) {
    auto& r = static_cast<b2RevoluteJoint&>(joint);
    if (r.IsLimitEnabled() != useLimits) {
        r.EnableLimit(useLimits);
    }
    const auto [lower, upper] = LimitsInRadians(lowerAngle, upperAngle);
    // An exact comparison works because the stored limits came from the same conversion; unchanged
    // settings leave a sleeping pair asleep.
    if (r.GetLowerLimit() != lower || r.GetUpperLimit() != upper) {
        r.SetLimits(lower, upper);
    }
}

float HingeJoint2D::jointAngle() const {
    const b2Joint* j = liveJoint();
    return j ? static_cast<const b2RevoluteJoint*>(j)->GetJointAngle() / kDegreesToRadians : 0.0f;
}

}  // namespace zalvoria
