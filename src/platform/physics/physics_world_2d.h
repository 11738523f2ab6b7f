#pragma once
#include <memory>

#include "platform/core/vec2.h"

namespace zalvoria {

class Collider2D;
class Engine;
class Joint2D;
class Rigidbody2D;

// Units: the game sees world units everywhere (canvas units on the canvas, the competition's
// own units in its play area); inside, the simulation works in metres, and `pixelsPerMeter`
// world units make one metre. Keep moving things between about 0.1 and 10 metres across
// (10 to 1000 canvas units at the default 100) for a steady simulation.
struct PhysicsSettings2D {
    float pixelsPerMeter = 100.0f;
    // World units per second squared; y grows downwards on the canvas, so this falls.
    Vec2 gravity{0.0f, 981.0f};
    float fixedStep = 1.0f / 60.0f;  // seconds of one simulation step
    // A long frame (a stall) runs at most this many steps; the time beyond is dropped, so a
    // slow frame never makes the next one slower still.
    int maxStepsPerFrame = 8;
    int velocityIterations = 8;
    int positionIterations = 3;
};

// The 2D physics world: one per engine, made after the engine and gone before it. It puts
// itself at the physics point of the frame order (Engine::SetPhysicsStep).
//
// Each frame: the frame's time is cut into fixed steps. Before each step the bodies, colliders
// and joints are brought up to date with their objects (made, moved, hidden, resized); after
// it, moving bodies write back to their objects. Contacts found during the steps are held and
// handed out after the last one: OnCollisionEnter2D / Exit and OnTriggerEnter2D / Exit on
// every shown behaviour of the collider's object, and of its body's object when that is
// another one. Handlers may remove or hide any object: events for an object that is gone or
// hidden by then are dropped, and the exits that follow come after the next step. A failing
// handler writes "<hook> failed: <reason>" to the debug log and the others still run.
class PhysicsWorld2D {
public:
    explicit PhysicsWorld2D(Engine& engine, PhysicsSettings2D settings = {});
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The engine's physics world; nullptr when none was made.
    static PhysicsWorld2D* Current();

    const PhysicsSettings2D& settings() const;
    void SetGravity(Vec2 worldUnitsPerSecondSquared);

    // The frame loop's step: `dt` seconds of game time.
    void Step(float dt);

    // Bodies in the simulation (shown or not), the world's fixed body not counted.
    int bodyCount() const;

private:
    friend class Collider2D;
    friend class Joint2D;
    friend class Rigidbody2D;
    void Enlist(Rigidbody2D& body);
    void Enlist(Collider2D& collider);
    void Enlist(Joint2D& joint);
    void Release(Rigidbody2D& body);
    void Release(Collider2D& collider);
    void Release(Joint2D& joint);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zalvoria
