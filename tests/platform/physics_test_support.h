#pragma once
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace zalvoria::testing {

// Writes every contact it hears as "<object>: <hook> <other's tag>" and keeps the last
// collision.
struct ContactRecorder final : Behaviour {
    std::vector<std::string>* calls = nullptr;
    Collision2D lastCollision;

    void Note(const std::string& what, const std::string& tag) {
        calls->push_back(gameObject().name + ": " + what + " " + tag);
    }
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger enter", other.tag()); }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger exit", other.tag()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        lastCollision = c;
        Note("collision enter", c.tag);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("collision exit", c.tag); }
};

// A physics world on the engine's manual clock (100 canvas units to the metre, gravity down
// the canvas), and a few ready-made objects.
class PhysicsTest : public EngineTest {
public:
    PhysicsWorld2D physics{engine_};

    GameObject& Thing(const std::string& name, const std::string& tag, Vec2 at, Vec2 size) {
        GameObject& o = world().Create(name);
        o.tag = tag;
        o.localPosition = at;
        o.size = size;
        o.AddComponent<ContactRecorder>().calls = &calls;
        return o;
    }
    // A static box with no body.
    GameObject& Wall(const std::string& name, const std::string& tag, Vec2 at, Vec2 size,
                     bool trigger = false) {
        GameObject& o = Thing(name, tag, at, size);
        o.AddComponent<BoxCollider2D>().isTrigger = trigger;
        return o;
    }
    GameObject& Crate(const std::string& name, const std::string& tag, Vec2 at, Vec2 size,
                      RigidbodyType2D type = RigidbodyType2D::dynamicBody) {
        GameObject& o = Thing(name, tag, at, size);
        o.AddComponent<Rigidbody2D>().bodyType = type;
        o.AddComponent<BoxCollider2D>();
        return o;
    }
    GameObject& Ball(const std::string& name, Vec2 at, float radius) {
        GameObject& o = Thing(name, "Ball", at, {2 * radius, 2 * radius});
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>();
        return o;
    }
    // The floor most tests stand things on: its top edge is at y = 980.
    GameObject& Floor() { return Wall("floor", "Floor", {540, 1000}, {1000, 40}); }
};

}  // namespace zalvoria::testing
