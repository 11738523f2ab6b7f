/*
 * Works out the circle on each call; with no radius set, a 40 by 30 area gives 15.
 */
#include "platform/physics/circle_collider_2d.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace zalvoria {

ColliderShape2D CircleCollider2D::shape() const {
    const Vec2 area = gameObject().size;
    const float r = radius != 0.0f ? radius : std::min(area.x, area.y) / 2.0f;
    return {ColliderShape2D::Kind::circle, {}, r};
}

}  // namespace zalvoria
