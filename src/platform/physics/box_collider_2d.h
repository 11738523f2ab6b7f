#pragma once
#include "platform/physics/collider_2d.h"

namespace zalvoria {

// A box collider. `size` is in the object's local units; left at zero it takes the object's
// area (GameObject::size), so a box added to a sprite or widget fits it.
class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{};

    ColliderShape2D shape() const override;
};

}  // namespace zalvoria
