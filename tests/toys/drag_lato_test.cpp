/*
 * Builds a draggable handle with two balls hanging on joints and checks how it follows the
 * pointer, when it swaps the balls' physics material, and what happens when the balls meet. The
 * fixture sets up the same scene for each test, and the tests then drive it through pointer input,
 * direct moves or a ball's velocity. Time passes only through Frames, so the waits are counted in
 * frames, with 60 of them making the one second of rest.
 */
#include "toys/drag_lato.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/distance_joint_2d.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/widgets.h"
#include "shell/game_sounds.h"
#include "shell/shell_test_support.h"
#include "shell/stage/play_audio.h"
#include "toys/ball_lato.h"
#include "toys/line_between_two_object.h"

namespace zalvoria {
namespace {

// A handle with two balls hanging from it on strings, on a physics world.
class LatoTest : public testing::ShellTest {
protected:
    LatoTest() {
        // Set before PlayAudio is added, so the component finds full volume whenever it reads the
        // setting.
        preferences().SetFloat("Sfx Volume", 1.0f);
        world().Create("Audio").AddComponent<PlayAudio>();

        GameObject& handle = world().Create("Handle");
        handle.localPosition = {540, 600};
        handle.size = {160, 60};
        handle.raycastTarget = true;
        handle.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::kinematicBody;
        drag = &handle.AddComponent<DragLato>();
        drag->physicsMaterial2D = lively;
        drag->physicsMaterial2D_2 = calm;
        for (float side : {-1.0f, 1.0f}) {
            GameObject& ball = world().Create(side < 0 ? "Ball Left" : "Ball Right");
            // The centres land at x 500 and 580, so balls 80 wide meet edge to edge at 540, right
            // under the handle.
            ball.localPosition = {540 + side * 40, 900};
            ball.size = {80, 80};
            ball.AddComponent<Rigidbody2D>();
            ball.AddComponent<CircleCollider2D>();
            ball.AddComponent<BallLato>().clipCollide = GameSound("lato");
            auto& string = ball.AddComponent<DistanceJoint2D>();
            // The handle's Rigidbody2D must already have been added, since the lookup result is
            // dereferenced unchecked.
            string.connectedBody = Ref<Rigidbody2D>(*handle.GetComponent<Rigidbody2D>());
            string.maxDistanceOnly = true;
            (side < 0 ? drag->ballLato : drag->ballLato2) = Ref<GameObject>(ball);
        }
        Frames(1);
    }

    GameObject& Handle() { return *world().Find("Handle"); }
    std::shared_ptr<PhysicsMaterial2D> MaterialOf(const char* ball) {
        return world().Find(ball)->GetComponent<Rigidbody2D>()->sharedMaterial;
    }
    // Compares pointers, not values: both balls must share the very object given to DragLato, and
    // an equal copy would not match.
    bool Both(const std::shared_ptr<PhysicsMaterial2D>& m) {
        return MaterialOf("Ball Left") == m && MaterialOf("Ball Right") == m;
    }
    // Drags the handle by `dx` over one frame, with the pointer held from 10 units off its
    // centre.
    void DragBy(float dx) {
        const Vec2 at = Handle().position() + Vec2{10, 5};
        // Press, move and release all go in before the single frame runs, so one frame has to
        // handle the whole drag.
        engine.input().PointerDown(at);
        engine.input().PointerMove(at + Vec2{dx, 0});
        engine.input().PointerUp(at + Vec2{dx, 0});
        Frames(1);
    }

    // Members are initialised before the constructor body, so the physics world and both materials
    // exist by the time the scene is built.
    PhysicsWorld2D physics{engine};
    std::shared_ptr<PhysicsMaterial2D> lively =
        std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.1f, 0.9f});
    std::shared_ptr<PhysicsMaterial2D> calm =
        std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.6f, 0.2f});
    DragLato* drag = nullptr;
};

TEST_F(LatoTest, TheHandleFollowsThePointerFromWhereItWasHeld) {
    const Vec2 start = Handle().position();
    DragBy(120);
    // Had the handle's centre jumped to the pointer, x would be start + 130 and y start + 5,
    // because the hold is 10 and 5 off centre.
    EXPECT_FLOAT_EQ(Handle().position().x, start.x + 120);
    EXPECT_FLOAT_EQ(Handle().position().y, start.y) << "the hold's offset is kept";
    EXPECT_TRUE(drag->flagIsPlaying);
}

TEST_F(LatoTest, BeforeTheFirstDragNothingIsComparedHoweverTheHandleMoves) {
    // The handle shifts 3 units back and forth without any pointer input, for 150 frames, well
    // past the 60 that would bring a material change after a drag.
    for (int i = 0; i < 150; ++i) {
        Handle().SetPosition(Handle().position() + Vec2{i % 2 ? 3.0f : -3.0f, 0});
        Frames(1);
    }
    EXPECT_FALSE(drag->flagIsPlaying);
    EXPECT_EQ(MaterialOf("Ball Left"), nullptr);
    EXPECT_EQ(MaterialOf("Ball Right"), nullptr);
}

TEST_F(LatoTest, TheCalmMaterialComesOneSecondAfterTheHandleStopsAndNeverBefore) {
    DragBy(60);
    EXPECT_TRUE(Both(lively));
    Frames(1);  // the first frame at rest starts the wait
    Frames(59);
    EXPECT_TRUE(Both(lively)) << "not before one second at rest";
    Frames(1);
    EXPECT_TRUE(Both(calm));
    Frames(120);
    EXPECT_TRUE(Both(calm)) << "and it stays";
}

TEST_F(LatoTest, MovingAgainWithinTheSecondKeepsTheLivelyMaterialAndCancelsTheRest) {
    DragBy(60);
    // Each rest is 50 frames, short of the limit, but two added together would pass it. The lively
    // material therefore survives only if every drag restarts the wait.
    for (int burst = 0; burst < 5; ++burst) {
        Frames(50);  // resting, not yet a second
        DragBy(-30);
        EXPECT_TRUE(Both(lively));
    }
    // The first of these frames starts the wait and 58 count towards it; the next two complete the
    // 60.
    Frames(59);
    EXPECT_TRUE(Both(lively));
    Frames(2);
    EXPECT_TRUE(Both(calm));
}

TEST_F(LatoTest, TheBallsClackWhenTheyMeetAndTheStringsFollowThem) {
    GameObject& line = world().Create("String");
    auto& renderer = line.AddComponent<LineRenderer>();
    auto& follow = line.AddComponent<LineBetweenTwoObject>();
    follow.lineRenderer = Ref<LineRenderer>(renderer);
    follow.go1 = Ref<GameObject>(Handle());
    follow.go2 = drag->ballLato;
    // Swing the right ball into the left one.
    world().Find("Ball Right")->GetComponent<Rigidbody2D>()->SetVelocity({-900, 0});
    Frames(30);
    int clacks = 0;
    // Only plays of the clip given to the balls are counted, and repeated contacts may add more,
    // hence at least one.
    for (const auto& p : audio->plays()) {
        clacks += p.clip == "lato";
    }
    EXPECT_GE(clacks, 1);
    // Called by hand after the last frame, so the line's ends can be compared exactly with the
    // current positions.
    follow.Follow();
    // Stops the test here on a wrong size, before the indexing below could run out of range.
    ASSERT_EQ(renderer.points.size(), 2u);
    EXPECT_EQ(renderer.points[0], Handle().position());
    EXPECT_EQ(renderer.points[1], drag->ballLato->position());
}

}  // namespace
}  // namespace zalvoria
