/*
 * Checks which contact handlers run, on which side, how often and with what details, when objects
 * meet, part, vanish or are copied. The recorder on each object appends a line of text to the
 * fixture's shared list, and the tests compare that list after letting frames pass. Because the
 * list keeps growing, tests that care about one phase clear it before the next. Where two sides
 * report the same contact, their order is left open; enters before exits is the order that is
 * checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/core/template.h"

namespace zalvoria {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;
using PhysicsContacts = testing::PhysicsTest;

TEST_F(PhysicsContacts, AFallingBodyLandsOnAStaticBoxAndBothSidesHearTheOthersTag) {
    GameObject& floor = Floor();
    GameObject& crate = Crate("crate", "Crate", {540, 800}, {60, 60});
    Seconds(2);

    EXPECT_THAT(calls, UnorderedElementsAre("crate: collision enter Floor",
                                            "floor: collision enter Crate"));
    const Collision2D& hit = crate.GetComponent<testing::ContactRecorder>()->lastCollision;
    EXPECT_NEAR(hit.point.y, 980, 2);
    EXPECT_NEAR(hit.normal.x, 0, 1e-3);
    EXPECT_NEAR(hit.normal.y, -1, 1e-3) << "from the floor towards the crate: up the canvas";
    // Dropped 1.5 m: about 5.4 m/s, the floor coming up at it.
    EXPECT_NEAR(hit.relativeVelocity.y, -540, 30);
    EXPECT_EQ(hit.gameObject.raw(), &floor);
    // Floor() builds a collider without a Rigidbody2D, so the crate's record has no body to point
    // to.
    EXPECT_EQ(hit.rigidbody, nullptr);

    const Collision2D& felt = floor.GetComponent<testing::ContactRecorder>()->lastCollision;
    EXPECT_EQ(felt.gameObject.raw(), &crate);
    EXPECT_EQ(felt.rigidbody, crate.GetComponent<Rigidbody2D>());
    // Relative velocity is the other side's minus the receiver's: 0 − 540 for the crate and 540 −
    // 0 for the floor, so the sign flips between the two records.
    EXPECT_NEAR(felt.relativeVelocity.y, 540, 30);

    EXPECT_NEAR(crate.position().y, 950, 2) << "resting on the floor's top edge";
    EXPECT_NEAR(crate.position().x, 540, 0.5);
}

TEST_F(PhysicsContacts, TriggersReportEnterAndExitOnceEach) {
    struct Case {
        const char* name;
        RigidbodyType2D moverType;
        bool moverIsTrigger;
        bool zoneIsTrigger;
    };
    const Case cases[] = {
        {"a dynamic body falls through a trigger", RigidbodyType2D::dynamicBody, false, true},
        {"game code moves a kinematic body through a trigger", RigidbodyType2D::kinematicBody,
         false, true},
        {"game code moves a kinematic trigger through a static box", RigidbodyType2D::kinematicBody,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        GameObject& zone = Wall("zone", "Zone", {540, 1000}, {400, 100}, c.zoneIsTrigger);
        GameObject& mover = Crate("mover", "Mover", {540, 700}, {40, 40}, c.moverType);
        mover.GetComponent<BoxCollider2D>()->isTrigger = c.moverIsTrigger;
        // The zone spans y = 950 to 1050 and the mover is 40 tall, so they overlap from about 930
        // to 1070. Running on to 1300 leaves room for the exit; at 10 a frame that takes 60
        // frames, and the limit of 180 ends the loop if the mover gets stuck.
        for (int frame = 0; frame < 180 && mover.position().y < 1300; ++frame) {
            if (c.moverType == RigidbodyType2D::kinematicBody) {
                mover.localPosition.y += 10;  // as a tween would
            }
            Frames(1);
        }
        // Asserted first because the slices below need four entries. Either side may report first,
        // but both enters must come before both exits.
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 2),
                    UnorderedElementsAre("mover: trigger enter Zone", "zone: trigger enter Mover"));
        EXPECT_THAT(std::vector(calls.begin() + 2, calls.end()),
                    UnorderedElementsAre("mover: trigger exit Zone", "zone: trigger exit Mover"));
        world().DestroyImmediate(zone);
        world().DestroyImmediate(mover);
    }
}

TEST_F(PhysicsContacts, TheOtherSideHearsAnExitWhenAnObjectIsRemovedHiddenOrSwitchedOff) {
    enum class Action { remove, hide, switchOffCollider };
    struct Case {
        const char* name;
        Action action;
        bool trigger;
        std::vector<std::string> heard;
    };
    // A removed or hidden crate no longer hears its own exit, so only the floor reports. Switching
    // off just the collider leaves the crate active, and both sides report.
    const Case cases[] = {
        {"removed from a floor", Action::remove, false, {"floor: collision exit Crate"}},
        {"hidden on a floor", Action::hide, false, {"floor: collision exit Crate"}},
        {"collider switched off on a floor",
         Action::switchOffCollider,
         false,
         {"crate: collision exit Floor", "floor: collision exit Crate"}},
        {"removed inside a trigger", Action::remove, true, {"floor: trigger exit Crate"}},
        {"hidden inside a trigger", Action::hide, true, {"floor: trigger exit Crate"}},
        {"collider switched off inside a trigger",
         Action::switchOffCollider,
         true,
         {"crate: trigger exit Floor", "floor: trigger exit Crate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Wall("floor", "Floor", {540, 1000}, {1000, 40}, c.trigger);
        // In the trigger cases the crate starts overlapping and without gravity, so it stays
        // inside. On a solid floor it starts with its bottom 50 above the top edge and lands after
        // about 0.32 s, well within the second allowed.
        GameObject& crate = Crate("crate", "Crate", {540, c.trigger ? 1000.0f : 900.0f}, {60, 60});
        if (c.trigger) {
            crate.GetComponent<Rigidbody2D>()->gravityScale = 0;
        }
        Seconds(1);
        ASSERT_EQ(calls.size(), 2u) << "both entered";
        calls.clear();

        if (c.action == Action::remove) {
            world().Destroy(crate);
        } else if (c.action == Action::hide) {
            crate.SetActive(false);
        } else {
            crate.GetComponent<BoxCollider2D>()->enabled = false;
        }
        Frames(1);
        EXPECT_THAT(calls, UnorderedElementsAreArray(c.heard))
            << "an exit for a removed object still names its tag";
        calls.clear();
        Seconds(0.5);
        EXPECT_THAT(calls, IsEmpty()) << "one exit only";
        world().DestroyImmediate(floor);
        // After Destroy and a frame the crate is gone, so its reference must not be used again.
        if (c.action != Action::remove) {
            world().DestroyImmediate(crate);
        }
        // Destroying the pair may leave exits for the next step. They are let out and cleared
        // here, or the next case could count more than its two enters.
        Frames(1);
        calls.clear();
    }
}

// Removes what hit it, at once, from inside the handler.
struct RemoveWhatHits final : Behaviour {
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The other side may already have removed itself while the same contacts were being handed
        // out, and the reference then tests false.
        if (c.gameObject) {
            c.gameObject->world().DestroyImmediate(*c.gameObject);
        }
    }
};

// Removes its own object, at once, from inside the handler.
struct RemoveSelfOnHit final : Behaviour {
    void OnCollisionEnter2D(const Collision2D&) override {
        // Kept as the last statement, since neither the object nor this behaviour may be used
        // after it.
        gameObject().world().DestroyImmediate(gameObject());
    }
};

TEST_F(PhysicsContacts, HandlersMayRemoveEitherSideWhileTheFramesContactsAreHandedOut) {
    GameObject& floor = Floor();
    floor.AddComponent<RemoveWhatHits>();
    std::vector<Ref<GameObject>> crates;
    // The crates start at one height with 90 units between their edges, so they land together
    // without touching each other. The odd ones also remove themselves, so both sides of those
    // contacts try to destroy the same crate.
    for (int i = 0; i < 4; ++i) {
        GameObject& crate = Crate("crate", "Crate", {300.0f + 150.0f * float(i), 900}, {60, 60});
        if (i % 2 == 1) {
            crate.AddComponent<RemoveSelfOnHit>();
        }
        crates.emplace_back(crate);
    }
    int frames = 0;
    // A Ref turns false once its object is destroyed, so the loop ends when the last crate is
    // gone, or after 120 frames if one survives.
    while (std::any_of(crates.begin(), crates.end(), [](auto& r) { return bool(r); }) &&
           frames++ < 120) {
        Frames(1);
    }
    for (auto& r : crates) {
        EXPECT_FALSE(r);
    }
    Frames(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "floor: collision exit Crate"), 4)
        << "the exits of the removed crates come after the next step";
    EXPECT_EQ(physics.bodyCount(), 1) << "only the floor's";
    for (const auto& line : engine_.log().lines()) {
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    }
}

TEST_F(PhysicsContacts, TemplateCopiesGetBodiesOfTheirOwnAndLandIndependently) {
    Floor();
    Template crate = Template::Make(world(), "crate");
    crate.root().tag = "Crate";
    crate.root().size = {60, 60};
    crate.root().AddComponent<Rigidbody2D>();
    crate.root().AddComponent<BoxCollider2D>();
    crate.root().AddComponent<testing::ContactRecorder>().calls = &calls;
    Frames(1);
    EXPECT_EQ(physics.bodyCount(), 1) << "the hidden template has none";

    GameObject& a = crate.Instantiate(nullptr, {300, 850});
    // The recorder reads the name at the moment of contact, so renaming the copy after Instantiate
    // is early enough.
    a.name = "a";
    GameObject& b = crate.Instantiate(nullptr, {700, 850});
    b.name = "b";
    b.GetComponent<Rigidbody2D>()->SetVelocity({0, -500});  // thrown up first
    // The first copy falls 100 units in about 0.45 s and has landed by now. The second rises about
    // 127 units first and lands after roughly 1.2 s, so its enter belongs to the next wait.
    Seconds(0.7);
    EXPECT_THAT(calls,
                UnorderedElementsAre("a: collision enter Floor", "floor: collision enter Crate"));
    Seconds(1.5);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b: collision enter Floor"), 1);
    // The floor and the two copies; the template still adds none.
    EXPECT_EQ(physics.bodyCount(), 3);

    world().DestroyImmediate(a);
    // Gives the remaining copy time to move if removing its sibling had disturbed its body.
    Seconds(0.5);
    EXPECT_EQ(physics.bodyCount(), 2);
    EXPECT_TRUE(b.GetComponent<Rigidbody2D>()->simulated());
    EXPECT_NEAR(b.position().y, 950, 2) << "still resting where it landed";
    EXPECT_FALSE(crate.root().GetComponent<Rigidbody2D>()->simulated());
}

}  // namespace
}  // namespace zalvoria
