#pragma once
#include "platform/physics/joint_2d.h"

namespace zalvoria {

// Keeps the two anchors `distance` world units apart, as a rigid rod; with `maxDistanceOnly`
// as a string, which may go slack but never longer. With `autoConfigureDistance` the distance
// is measured when the joint is made. The connected anchor is not configured by default: the
// string is tied to the connected object's centre (or `connectedAnchor`).
class DistanceJoint2D final : public Joint2D {
public:
    DistanceJoint2D() { autoConfigureConnectedAnchor = false; }
    float distance = 0.0f;
    bool autoConfigureDistance = true;
    bool maxDistanceOnly = false;

protected:
    b2Joint* Make(b2World& world, b2Body& self, b2Body& other, Vec2 anchorMeters,
                  Vec2 connectedMeters, float pixelsPerMeter, bool firstTime) override;
    void Refresh(b2Joint& joint, float pixelsPerMeter) override;

private:
    float madeDistance_ = 0.0f;
    bool madeMaxOnly_ = false;
};

}  // namespace zalvoria
