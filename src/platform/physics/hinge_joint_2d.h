#pragma once
#include "platform/physics/joint_2d.h"

namespace zalvoria {

// Pins the anchors together and lets the body turn about them. With `useLimits` the body's
// turn relative to the connected body stays between `lowerAngle` and `upperAngle` (degrees,
// clockwise on screen, 0 where the joint was made).
class HingeJoint2D final : public Joint2D {
public:
    bool useLimits = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;

    // The body's turn relative to the connected body since the joint was made, in degrees;
    // 0 while there is no joint.
    float jointAngle() const;

protected:
    b2Joint* Make(b2World& world, b2Body& self, b2Body& other, Vec2 anchorMeters,
                  Vec2 connectedMeters, float pixelsPerMeter, bool firstTime) override;
    void Refresh(b2Joint& joint, float pixelsPerMeter) override;
};

}  // namespace zalvoria
