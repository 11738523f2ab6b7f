/*
 * Builds a Box2D distance joint from the public fields and carries later field changes into it.
 * Make and Refresh both convert to metres and remember the values they applied, which lets Refresh
 * return early while nothing has changed.
 */
#include "platform/physics/distance_joint_2d.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace zalvoria {

namespace {
// Box2D wants a length above its slop; a zero distance would pin the anchors together.
float LengthInMeters(float distance, float pixelsPerMeter) {
    // At 100 pixels per metre, 250 becomes 2.5 m.
    return std::max(distance / pixelsPerMeter, b2_linearSlop);
}
}  // namespace

b2Joint* DistanceJoint2D::Make(b2World& world, b2Body& self, b2Body& other, Vec2 anchorMeters,
                               Vec2 connectedMeters, float pixelsPerMeter, bool firstTime) {
    const b2Vec2 a(anchorMeters.x, anchorMeters.y), c(connectedMeters.x, connectedMeters.y);
    // Measured on the first build only, so a rebuilt joint keeps its distance instead of adopting
    // the current gap.
    if (autoConfigureDistance && firstTime) {
        distance = (c - a).Length() * pixelsPerMeter;
    }
    b2DistanceJointDef def;
    def.bodyA = &self;
    def.bodyB = &other;
    def.localAnchorA = self.GetLocalPoint(a);
    def.localAnchorB = other.GetLocalPoint(c);
    def.collideConnected = enableCollision;
    const float length = LengthInMeters(distance, pixelsPerMeter);
    def.length = length;
    def.maxLength = length;
    // A zero minimum lets the bodies come closer but not move further apart than the distance.
    def.minLength = maxDistanceOnly ? 0.0f : length;
    madeDistance_ = distance;
    madeMaxOnly_ = maxDistanceOnly;
    return world.CreateJoint(&def);
}

void DistanceJoint2D::Refresh(b2Joint& joint, float pixelsPerMeter) {
    if (distance == madeDistance_ && maxDistanceOnly == madeMaxOnly_) {
        return;
    }
    auto& d = static_cast<b2DistanceJoint&>(joint);
    const float length = LengthInMeters(distance, pixelsPerMeter);
    // The limits clamp each other: open the lower one first.
    d.SetMinLength(0.0f);
    d.SetMaxLength(length);
    d.SetLength(length);
    d.SetMinLength(maxDistanceOnly ? 0.0f : length);
    madeDistance_ = distance;
    madeMaxOnly_ = maxDistanceOnly;
    // Box2D skips sleeping bodies, so without waking them the new length would not take effect
    // yet.
    d.GetBodyA()->SetAwake(true);
    d.GetBodyB()->SetAwake(true);
}

}  // namespace zalvoria
