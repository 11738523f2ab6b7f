#include <memory>

#include "outreach/share_screen.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/distance_joint_2d.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "scenes/shell_scene_parts.h"
#include "scenes/toy_scenes.h"
#include "shell/game_sounds.h"
#include "shell/stage/load_scene.h"
#include "toys/ball_lato.h"
#include "toys/drag_lato.h"
#include "toys/line_between_two_object.h"

namespace zalvoria {

namespace {

using kit::Box;

// The toy hangs in the middle of the screen: the handle on top, each ball on its string below.
// The canvas is the toy's world, so these are world positions too.
constexpr Box kHandle = kit::Across(520, {260, 90});
constexpr float kBallSize = 150;
constexpr Vec2 kBallLeft{430, 830};
constexpr Vec2 kBallRight{650, 830};
// Heavier than the world's gravity, so the short strings swing at a shaking hand's pace.
constexpr float kBallGravity = 3.0f;
constexpr float kStringWidth = 8;
constexpr Box kHint = kit::Across(1320, {960, 150});
constexpr Box kShareStatus = kit::Across(1500, {960, 200});
constexpr Box kShare = kit::Across(1720, {560, 130});

// While the handle moves the balls bounce hard and slide; once it rests they settle.
constexpr PhysicsMaterial2D kLively{0.05f, 0.95f};
constexpr PhysicsMaterial2D kCalm{0.6f, 0.3f};

// A ball is the same picture the Toys card draws (its shine included); the picture's margin
// leaves the ball itself a little inside the collider's circle.
GameObject& MakeBall(World& w, GameObject& canvas, const char* name, Vec2 at, const char* art,
                     Rigidbody2D& handle) {
    GameObject& ball =
        kit::MakePicture(w, &canvas, name, {at, {kBallSize, kBallSize}}, art).gameObject();
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.linearDrag = 0.1f;
    body.gravityScale = kBallGravity;
    // The ball with its rim takes 20 of its picture's 22 units of half width.
    ball.AddComponent<CircleCollider2D>().radius = kBallSize / 2 * (20.0f / 22.0f);
    ball.AddComponent<BallLato>().clipCollide = GameSound("lato");
    // Tied to the handle's middle, taut: a shaken handle swings the ball, and a ball thrown up
    // swings over rather than landing on the handle.
    auto& string = ball.AddComponent<DistanceJoint2D>();
    string.connectedBody = Ref<Rigidbody2D>(handle);
    return ball;
}

void MakeString(World& w, GameObject& canvas, const char* name, GameObject& handle,
                GameObject& ball) {
    // This holder and the "Strings" object above it both stand at the origin, so the line's local
    // space matches the canvas's.
    GameObject& holder = kit::Place(w, &canvas, name, kit::kOrigin);
    auto& line = holder.AddComponent<LineRenderer>();
    line.width = kStringWidth;
    line.color = kit::colour::ink;
    auto& follow = holder.AddComponent<LineBetweenTwoObject>();
    follow.lineRenderer = Ref<LineRenderer>(line);
    follow.parent = Ref<GameObject>(canvas);
    follow.go1 = Ref<GameObject>(handle);
    follow.go2 = Ref<GameObject>(ball);
    // Comes last, because the line, the parent and both ends have to be set before the first call.
    follow.Follow();
}

}  // namespace

void BuildLatoScene(World& w) {
    GameObject& canvas = kit::MakeCanvas(w);
    AddEffectPlayer(w, canvas);
    kit::MakeHeader(w, canvas, "Lato-lato", [] { LeaveScreen("toys"); });

    // Drawn back to front: the strings, the balls, the handle over them.
    GameObject& strings = kit::Place(w, &canvas, "Strings", kit::kOrigin);
    GameObject& handle = kit::MakeShape(w, &canvas, "Handle", kHandle, kit::colour::sun,
                                        Shape::roundedRectangle, kHandle.size.y / 2);
    kit::AddEdge(handle, kit::colour::ink, kit::kEdge);
    handle.raycastTarget = true;
    auto& handleBody = handle.AddComponent<Rigidbody2D>();
    handleBody.bodyType = RigidbodyType2D::kinematicBody;
    GameObject& left = MakeBall(w, canvas, "Ball Left", kBallLeft, "lato_ball_red", handleBody);
    GameObject& right = MakeBall(w, canvas, "Ball Right", kBallRight, "lato_ball_blue", handleBody);
    handle.SetAsLastSibling();
    MakeString(w, strings, "String Left", handle, left);
    MakeString(w, strings, "String Right", handle, right);

    auto& drag = handle.AddComponent<DragLato>();
    drag.ballLato = Ref<GameObject>(left);
    drag.ballLato2 = Ref<GameObject>(right);
    drag.physicsMaterial2D = std::make_shared<PhysicsMaterial2D>(kLively);
    drag.physicsMaterial2D_2 = std::make_shared<PhysicsMaterial2D>(kCalm);

    kit::MakeLabel(w, &canvas, "Hint", kHint,
                   "Drag the handle up and down to make the balls clack!",
                   {kit::type::large, kit::colour::ink});
    auto& share = kit::Place(w, &canvas, "Share", kShare).AddComponent<ShareScreen>();
    TextLabel& status = kit::MakeLabel(w, &canvas, "Share Status", kShareStatus, "",
                                       {kit::type::body, kit::colour::ink});
    status.fitFloor = kit::type::smallest;  // one line
    share.textShareResult = Ref<TextLabel>(status);
    ShareScreen* held = &share;
    kit::MakeButton(w, &share.gameObject(), "Save a Picture", {kit::kOrigin, kShare.size},
                    "Save a picture", kGoButtonLargeText, [held] { held->ShareScreenshot(); });
}

}  // namespace zalvoria
