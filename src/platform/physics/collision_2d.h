#pragma once
#include <string>

#include "platform/core/ref.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a behaviour is told about a collision, from its own side. World units throughout.
// Valid during the handler only: keep the Ref or the tag, not the pointers.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other side's collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other side's body; nullptr for a static collider
    Ref<GameObject> gameObject;           // the other side's object; reads as gone once removed
    std::string tag;                      // the other side's tag
    // Where they touch (the middle of the touching points) and the surface normal there,
    // pointing from the other side towards this one. An exit has no points: contactCount 0.
    Vec2 point;
    Vec2 normal;
    int contactCount = 0;
    // The other side's velocity minus this side's, at the point, just before they met (an
    // exit: zero).
    Vec2 relativeVelocity;
};

}  // namespace zalvoria
