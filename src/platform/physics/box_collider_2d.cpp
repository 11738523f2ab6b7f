/*
 * Works out the box on each call, so an unset size follows later changes of the object's area.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/core/game_object.h"

namespace zalvoria {

ColliderShape2D BoxCollider2D::shape() const {
    const Vec2 s = size == Vec2{} ? gameObject().size : size;
    return {ColliderShape2D::Kind::box, s, 0.0f};
}

}  // namespace zalvoria
