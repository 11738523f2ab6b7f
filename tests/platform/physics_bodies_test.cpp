/*
 * Plays small 2D scenes frame by frame and checks where bodies end up and how fast they move,
 * covering materials, joints, hiding, teleports, forces, stepping and undersized colliders. A
 * typical test builds objects, lets frames pass so they join the simulation, acts on them, then
 * compares position, velocity or the simulated flag with a figure worked out by hand. Tables of
 * cases share one world, so each pass through such a loop destroys what it built before the next
 * begins. Lengths are canvas units, 100 to the metre, and y grows downwards, so a larger y is
 * lower.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "physics_test_support.h"
#include "platform/physics/distance_joint_2d.h"
#include "platform/physics/hinge_joint_2d.h"

namespace zalvoria {
namespace {

using PhysicsBodies = testing::PhysicsTest;

float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// A ball of radius 20 rests at y = 960 on a floor whose top is 980, so from 500 it drops 460. A
// bounce that keeps 0.8 of the speed regains 0.8² = 0.64 of the height, about 294 units, and the
// 0.5 to 0.8 band leaves room around that.
TEST_F(PhysicsBodies, BouncinessDecidesHowHighABallComesBack) {
    enum class Where { nowhere, collider, body, madeBouncyAfterShowing };
    struct Case {
        const char* name;
        Where where;
        float minRebound, maxRebound;  // of the drop height
    };
    const Case cases[] = {
        {"no material: it stays down", Where::nowhere, 0.0f, 0.02f},
        {"a bouncy material on the collider", Where::collider, 0.5f, 0.8f},
        {"a bouncy material on the body", Where::body, 0.5f, 0.8f},
        {"a shared material changed after the ball was shown", Where::madeBouncyAfterShowing, 0.5f,
         0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Floor();
        GameObject& ball = Ball("ball", {540, 500}, 20);
        auto material = std::make_shared<PhysicsMaterial2D>();
        // The shared-material case starts with no bounce and has to pick up the 0.8 written after
        // the first frame, which shows that a change to a material in use reaches the running
        // simulation.
        material->bounciness = c.where == Where::madeBouncyAfterShowing ? 0.0f : 0.8f;
        if (c.where == Where::collider) {
            ball.GetComponent<CircleCollider2D>()->sharedMaterial = material;
        }
        if (c.where == Where::body || c.where == Where::madeBouncyAfterShowing) {
            ball.GetComponent<Rigidbody2D>()->sharedMaterial = material;
        }
        Frames(1);
        // In the other cases the value is already 0.8, so this write changes nothing for them.
        material->bounciness = 0.8f;

        const float rest = 960, drop = rest - 500;
        float highestAfterBounce = rest;
        for (int frame = 0; frame < 180; ++frame) {
            Frames(1);
            // Until the first contact is recorded the ball is still falling from 500, and counting
            // those frames would read as a full rebound. Starting from rest makes a ball that
            // never lifts score 0.
            if (!calls.empty()) {
                highestAfterBounce = std::min(highestAfterBounce, ball.position().y);
            }
        }
        ASSERT_FALSE(calls.empty()) << "it reached the floor";
        const float rebound = (rest - highestAfterBounce) / drop;
        EXPECT_GE(rebound, c.minRebound);
        EXPECT_LE(rebound, c.maxRebound);
        world().DestroyImmediate(floor);
        world().DestroyImmediate(ball);
        // Removing the pair may add exit lines, so the list is emptied after both are gone. A
        // leftover line would make the next case start measuring before its ball lands.
        calls.clear();
    }
}

TEST_F(PhysicsBodies, FrictionDecidesHowFarACrateSlides) {
    struct Case {
        const char* name;
        float crateFriction, floorFriction;
        float distance;  // 0: never stops
    };
    // The expected results fit the geometric mean: √(0 × 1) = 0 lets the crate slide on, and
    // √(0.25 × 1) = 0.5 stops it like two surfaces at 0.5. An arithmetic mean would give 0.5 and
    // 0.625 and fail both rows.
    const Case cases[] = {
        {"ice on ice slides on", 0.0f, 0.0f, 0.0f},
        {"ice on a rough floor slides on: friction is the mean of the two", 0.0f, 1.0f, 0.0f},
        // v² / (2 μ g) with v = 3 m/s
        {"both at 0.5", 0.5f, 0.5f, 91.7f},
        {"0.25 on 1: the mean is 0.5", 0.25f, 1.0f, 91.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Floor();
        GameObject& crate = Crate("crate", "Crate", {200, 950}, {60, 60});
        floor.GetComponent<BoxCollider2D>()->sharedMaterial =
            std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{c.floorFriction, 0.0f});
        crate.GetComponent<BoxCollider2D>()->sharedMaterial =
            std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{c.crateFriction, 0.0f});
        Seconds(0.5);  // settles on the floor
        auto& body = *crate.GetComponent<Rigidbody2D>();
        body.SetVelocity({300, 0});
        const float start = crate.position().x;
        // At 0.5 the crate stops after 3 / (0.5 × 9.81) ≈ 0.61 s, so one second is enough. Without
        // friction it covers 300 units, from 200 to 500, and is still on the floor, which reaches
        // from x = 40 to 1040.
        Seconds(1);
        if (c.distance == 0.0f) {
            EXPECT_NEAR(body.velocity().x, 300, 3);
        } else {
            EXPECT_NEAR(body.velocity().x, 0, 0.5);
            EXPECT_NEAR(crate.position().x - start, c.distance, c.distance * 0.1f);
        }
        world().DestroyImmediate(floor);
        world().DestroyImmediate(crate);
    }
}

TEST_F(PhysicsBodies, JointsHoldTheBallAtItsDistanceWhileItSwings) {
    enum class Kind { distanceToWorld, distanceToHandle, hingeToHandle, stringToHandle };
    struct Case {
        const char* name;
        Kind kind;
        bool removeHandle;
    };
    const Case cases[] = {
        {"a distance joint to a point in the world", Kind::distanceToWorld, false},
        {"a distance joint to a static handle", Kind::distanceToHandle, false},
        {"a hinge on a static handle", Kind::hingeToHandle, false},
        {"a string may go slack but never longer", Kind::stringToHandle, false},
        {"removing the handle lets the ball fall away", Kind::distanceToHandle, true},
    };
    const Vec2 pivot{540, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& handle =
            Crate("handle", "Handle", pivot, {40, 40}, RigidbodyType2D::staticBody);
        const bool slack = c.kind == Kind::stringToHandle;
        // The ball starts level with the pivot and 200 units to its right, so a taut joint swings
        // it down towards y = 500. The string case starts only 100 away with a limit of 200, so it
        // falls freely until the string tightens.
        GameObject& ball = Ball("ball", {slack ? 640.0f : 740.0f, 300}, 20);
        Joint2D* joint = nullptr;
        if (c.kind == Kind::hingeToHandle) {
            auto& hinge = ball.AddComponent<HingeJoint2D>();
            hinge.anchor = {-200, 0};  // the handle's place, in the ball's own units
            joint = &hinge;
        } else {
            auto& d = ball.AddComponent<DistanceJoint2D>();
            // The length is set by hand because the starting gap of 100 is not the one wanted, and
            // the limit only caps the gap, so the ball may come closer.
            if (slack) {
                d.autoConfigureDistance = false;
                d.distance = 200;
                d.maxDistanceOnly = true;
            }
            joint = &d;
        }
        // The pivot is given directly as a world point with no connected body. The handle still
        // stands there but takes no part in this joint.
        if (c.kind == Kind::distanceToWorld) {
            joint->autoConfigureConnectedAnchor = false;
            joint->connectedAnchor = pivot;
        } else {
            joint->connectedBody = handle.GetComponent<Rigidbody2D>();
        }

        float shortest = 1e9f, longest = 0, lowest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            if (c.removeHandle && frame == 60) {
                world().DestroyImmediate(handle);
            }
            Frames(1);
            // Once the handle is gone the distance is meant to grow, so these frames stay out of
            // the bounds. The 120 frames left, two seconds, carry the ball past 400.
            if (c.removeHandle && frame >= 60) {
                continue;
            }
            const float d = Distance(ball.position(), pivot);
            shortest = std::min(shortest, d);
            longest = std::max(longest, d);
            // The lowest place on the canvas is the largest y, hence max.
            lowest = std::max(lowest, ball.position().y);
        }
        if (c.removeHandle) {
            EXPECT_FALSE(joint->simulated());
            EXPECT_GT(Distance(ball.position(), pivot), 400) << "fell away";
        } else {
            EXPECT_TRUE(joint->simulated());
            EXPECT_GT(lowest, 450) << "it swung down";
            EXPECT_LE(longest, 201.5f);
            EXPECT_GE(shortest, slack ? 0.0f : 198.5f);
            if (slack) {
                EXPECT_LT(shortest, 150) << "slack at first";
            }
        }
        world().DestroyImmediate(ball);
        // In the removal case the handle was destroyed at frame 60, and its reference must not be
        // used again.
        if (!c.removeHandle) {
            world().DestroyImmediate(handle);
        }
    }
}

// The ball hangs straight down at the joint's length of 200, so nothing moves it. Shifting the
// handle 300 sideways opens the gap to √(300² + 200²) ≈ 361; a ball left asleep would stay there
// and miss the 201.5 limit.
TEST_F(PhysicsBodies, MovingTheHandleWakesTheBallAsleepUnderIt) {
    GameObject& handle =
        Crate("handle", "Handle", {300, 300}, {40, 40}, RigidbodyType2D::staticBody);
    GameObject& ball = Ball("ball", {300, 500}, 20);
    ball.AddComponent<DistanceJoint2D>().connectedBody = handle.GetComponent<Rigidbody2D>();
    Seconds(2);
    ASSERT_NEAR(ball.position().x, 300, 0.5) << "hanging still";
    handle.SetPosition({600, 300});
    Seconds(2);
    EXPECT_LE(Distance(ball.position(), handle.position()), 201.5f) << "it came along";
}

// At 120 units/s, 30 frames of 1/60 s carry the crate 60 units: 100 to 160, no change while
// hidden, then 160 to 220. Gravity is off so that the velocity after showing can be compared with
// the one set before hiding.
TEST_F(PhysicsBodies, AHiddenBodyStandsStillAndComesBackWithItsVelocity) {
    GameObject& crate = Crate("crate", "Crate", {100, 500}, {40, 40});
    auto& body = *crate.GetComponent<Rigidbody2D>();
    body.gravityScale = 0;
    body.SetVelocity({120, 0});
    Frames(30);
    EXPECT_NEAR(crate.position().x, 160, 0.5);

    crate.SetActive(false);
    Frames(30);
    EXPECT_FALSE(body.simulated());
    EXPECT_NEAR(crate.position().x, 160, 0.5);

    crate.SetActive(true);
    Frames(30);
    EXPECT_TRUE(body.simulated());
    EXPECT_NEAR(crate.position().x, 220, 0.5);
    EXPECT_NEAR(body.velocity().x, 120, 1e-3);
}

TEST_F(PhysicsBodies, GameCodePutsABodyWhereItWants) {
    enum class How { setPosition, movePosition };
    struct Case {
        const char* name;
        RigidbodyType2D type;
        How how;
        Vec2 velocity;
        Vec2 target;
    };
    const Vec2 far{700, 400}, near{330, 380};
    const Case cases[] = {
        {"moving a kinematic body's object",
         RigidbodyType2D::kinematicBody,
         How::setPosition,
         {0, 0},
         far},
        {"MovePosition on a kinematic body",
         RigidbodyType2D::kinematicBody,
         How::movePosition,
         {0, 0},
         near},
        {"MovePosition further than a step may go",
         RigidbodyType2D::kinematicBody,
         How::movePosition,
         {0, 0},
         far},
        {"moving a dynamic body's object keeps its velocity",
         RigidbodyType2D::dynamicBody,
         How::setPosition,
         {60, 0},
         far},
        {"MovePosition on a dynamic body keeps its velocity",
         RigidbodyType2D::dynamicBody,
         How::movePosition,
         {60, 0},
         near},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& crate = Crate("crate", "Crate", {300, 400}, {40, 40}, c.type);
        auto& body = *crate.GetComponent<Rigidbody2D>();
        body.gravityScale = 0;
        body.SetVelocity(c.velocity);
        Frames(1);
        const Vec2 start = crate.position();
        const Vec2 target = c.target;
        if (c.how == How::setPosition) {
            crate.SetPosition(target);
        } else {
            body.MovePosition(target);
        }
        Frames(1);
        // One step of its own motion after a teleport; MovePosition's step is the move.
        const Vec2 expected =
            c.how == How::setPosition ? target + c.velocity * Engine::kFrame : target;
        // At 60 units/s a frame adds one unit, so the teleported dynamic crate is expected at x =
        // 701, while the dynamic one sent by MovePosition is expected at 330.
        EXPECT_NEAR(crate.position().x, expected.x, 0.05) << "from " << start.x;
        EXPECT_NEAR(crate.position().y, expected.y, 0.05);
        // Reaching the near target in one frame means covering about 30 units in 1/60 s, some 1800
        // units/s. That travel speed must not remain in the body's own velocity.
        EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-3);
        world().DestroyImmediate(crate);
    }
}

TEST_F(PhysicsBodies, ForcesAndImpulsesChangeVelocityByTheBodysMass) {
    GameObject& crate = Crate("crate", "Crate", {300, 400}, {80, 80});
    auto& body = *crate.GetComponent<Rigidbody2D>();
    body.gravityScale = 0;
    body.mass = 2;  // whatever the size of the box
    Frames(1);
    // The impulse is read back before a frame has run, since it changes the velocity at once, by
    // 200 / 2 = 100. The force below needs a step to act, so its check follows Frames(1).
    body.AddForce({200, 0}, ForceMode2D::impulse);
    EXPECT_NEAR(body.velocity().x, 100, 1e-3);
    body.AddForce({0, 120});  // for one step of 1/60 s: 60 / 60
    Frames(1);
    EXPECT_NEAR(body.velocity().y, 1, 1e-3);
    Frames(1);
    EXPECT_NEAR(body.velocity().y, 1, 1e-3) << "a force lasts one step";
}

TEST_F(PhysicsBodies, FreezeRotationKeepsATiltedBoxTiltedWhenItLands) {
    for (const bool freeze : {false, true}) {
        SCOPED_TRACE(freeze ? "frozen" : "free");
        GameObject& floor = Floor();
        GameObject& crate = Crate("crate", "Crate", {540, 850}, {60, 60});
        crate.localRotation = 30;
        crate.GetComponent<Rigidbody2D>()->freezeRotation = freeze;
        Seconds(3);
        // A square lies flat at each multiple of 90 degrees and may tip either way, so the
        // remainder can sit just above 0 or just below 90: 89.6 gives min(89.6, 0.4) = 0.4, which
        // passes.
        const float r = std::fmod(std::abs(crate.rotation()), 90.0f);
        if (freeze) {
            EXPECT_FLOAT_EQ(crate.rotation(), 30);
        } else {
            EXPECT_LT(std::min(r, 90 - r), 1) << "fell flat on a side: " << crate.rotation();
        }
        world().DestroyImmediate(floor);
        world().DestroyImmediate(crate);
    }
}

TEST_F(PhysicsBodies, FrameTimeIsCutIntoFixedStepsAndAStallIsDropped) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        int steps;
    };
    // If the time left over from the stall were kept, the frame after it would again run 8 steps
    // and the last row would give 16 rather than 9.
    const Case cases[] = {
        {"one frame of 1/60 s", {1 / 60.0f}, 1},
        {"one frame of 1/20 s", {1 / 20.0f}, 3},
        {"two frames of 1/120 s", {1 / 120.0f, 1 / 120.0f}, 1},
        {"a 10 s stall runs the most steps a frame may", {10.0f}, 8},
        {"and the frame after a stall runs one step", {10.0f, 1 / 60.0f}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& crate = Crate("crate", "Crate", {540, 0}, {40, 40});
        Frames(1);  // joins the simulation
        auto& body = *crate.GetComponent<Rigidbody2D>();
        // Clears the speed gained in the joining frame, which would otherwise count as an extra
        // step.
        body.SetVelocity({0, 0});
        for (const float dt : c.frames) {
            engine_.Tick(dt);
        }
        // Each step adds the same gravity × step to a freely falling crate, so dividing the final
        // speed by that amount counts the steps.
        const float perStep = physics.settings().gravity.y * physics.settings().fixedStep;
        EXPECT_NEAR(body.velocity().y / perStep, float(c.steps), 1e-3);
        world().DestroyImmediate(crate);
    }
}

TEST_F(PhysicsBodies, AColliderTooSmallToSimulateIsLeftOutWithOneLogLine) {
    // Five frames pass with a zero-sized box, so a notice repeated on each frame would show up in
    // the count.
    GameObject& dot = Crate("dot", "Dot", {540, 300}, {0, 0});
    Frames(5);
    EXPECT_FALSE(dot.GetComponent<BoxCollider2D>()->simulated());
    EXPECT_EQ(std::count(engine_.log().lines().begin(), engine_.log().lines().end(),
                         "collider too small to simulate: dot"),
              1);
    // A usable size brings the same collider into the simulation on the next frame, without adding
    // it again.
    dot.GetComponent<BoxCollider2D>()->size = {40, 40};
    Frames(1);
    EXPECT_TRUE(dot.GetComponent<BoxCollider2D>()->simulated());
}

// Uses a bare Engine because the fixture builds its physics world before a test body can create
// anything, and here the crate has to exist first.
TEST(PhysicsWorld, ObjectsShownBeforeTheWorldWasMadeJoinIt) {
    Engine engine;
    GameObject& crate = engine.world().Create("crate");
    crate.size = {40, 40};
    crate.AddComponent<Rigidbody2D>();
    crate.AddComponent<BoxCollider2D>();
    // Declared after the engine it is given, so it is destroyed before it.
    PhysicsWorld2D physics(engine);
    engine.Advance(30);
    EXPECT_TRUE(crate.GetComponent<Rigidbody2D>()->simulated());
    EXPECT_GT(crate.position().y, 100) << "it fell";
}

}  // namespace
}  // namespace zalvoria
