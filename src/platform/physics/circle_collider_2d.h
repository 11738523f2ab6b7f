#pragma once
#include "platform/physics/collider_2d.h"

namespace zalvoria {

// A round collider (balls). `radius` is in the object's local units; left at zero it is half
// the shorter side of the object's area. A stretched object keeps it round, sized by its
// larger scale.
class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.0f;

    ColliderShape2D shape() const override;
};

}  // namespace zalvoria
