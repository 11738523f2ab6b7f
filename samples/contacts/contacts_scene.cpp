/*
 * Builds a physics scene whose moving bodies report their own contacts to one board. Falls gives a
 * body its rigidbody, collider and reporter; the reporter's callbacks then update the tally and
 * pass a line of text to Note, which rewrites the label. The board therefore has to exist before
 * the first call to Falls. Two small behaviours work beside this path: one redraws the strings
 * each frame, the other turns pointer presses into new crates from a template.
 */
#include "contacts_scene.h"

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/distance_joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "scenes/kit/kit.h"

namespace zalvoria {

namespace {

constexpr std::size_t kBoardLines = 6;

// On every falling thing and hanging ball: tells the board what it met.
class ContactReporter final : public Behaviour {
public:
    // Falls sets this as it adds the component; the callbacks use it without a check.
    Ref<ContactBoard> board;

    void OnCollisionEnter2D(const Collision2D& c) override {
        ContactTally& t = board->tally;
        const GameObject& self = gameObject();
        if (c.tag == "Floor") {
            // A set of names, so a ball that lands three times adds one entry here but three to
            // ballBounces.
            t.landed.insert(self.name);
            if (self.tag == "Ball") {
                ++t.ballBounces;
            }
        }
        if (self.tag == "Lato" && c.tag == "Lato") {
            ++t.latoHits;
        }
        board->Note(self.name + " hit " + c.tag);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        entered_ = true;
        board->Note(gameObject().name + " entered " + other.tag());
    }
    void OnTriggerExit2D(Collider2D& other) override {
        // Entering sets the flag for good, so an exit counts only for a body seen going in, and a
        // second pass adds nothing to the set.
        if (entered_) {
            board->tally.passedZone.insert(gameObject().name);
        }
        board->Note(gameObject().name + " left " + other.tag());
    }

private:
    bool entered_ = false;
};

// Draws a string from the handle to its ball every frame.
class StringLine final : public Behaviour {
public:
    Ref<GameObject> from, to;
    void Update() override {
        auto& line = *gameObject().GetComponent<LineRenderer>();
        // The ball swings, so both ends are read anew and turned into the line object's own space.
        line.points = {gameObject().WorldToLocal(from->position()),
                       gameObject().WorldToLocal(to->position())};
    }
};

// The tap area: drops a crate copy where the pointer goes down.
class DropOnTap final : public Behaviour {
public:
    Template prefabCrate;
    void OnPointerDown(const PointerEvent& e) override {
        GameObject& crate = prefabCrate.Instantiate(nullptr, e.position, 15.0f);
        // Dropped crates share this name, so however many land they make one entry in the tally's
        // sets.
        crate.name = "Crate";
    }
};

// A body of the scene: a tagged shape (the physics parts are added after).
GameObject& Body(World& world, const std::string& name, const std::string& tag, Vec2 at, Vec2 size,
                 Color color, Shape shape = Shape::roundedRectangle) {
    constexpr float kCorner = 10;
    GameObject& o = kit::MakeShape(world, nullptr, name, {at, size}, color, shape, kCorner);
    o.tag = tag;
    return o;
}

// Pass round for bodies drawn as circles, so that the collider matches the shape.
void Falls(GameObject& o, ContactBoard& board, bool round = false) {
    o.AddComponent<Rigidbody2D>();
    if (round) {
        o.AddComponent<CircleCollider2D>();
    } else {
        o.AddComponent<BoxCollider2D>();
    }
    o.AddComponent<ContactReporter>().board = board;
}

}  // namespace

void ContactBoard::Note(const std::string& line) {
    lines_.push_back(line);
    // One line comes in per call, so dropping one is enough: the seventh pushes out the first.
    if (lines_.size() > kBoardLines) {
        lines_.erase(lines_.begin());
    }
    std::string text;
    for (const auto& l : lines_) {
        text += (text.empty() ? "" : "\n") + l;
    }
    // Lines and tally are kept even with no label to show them.
    if (textBoard) {
        textBoard->text = text;
    }
}

ContactBoard& BuildContactsScene(World& world) {
    world.BeginBuild();
    GameObject& tap = kit::Place(world, nullptr, "Tap area", {kit::kCentre, kit::kCanvas});
    tap.raycastTarget = true;

    kit::MakeLabel(world, nullptr, "Title", {{540, 90}, {1000, 100}},
                   "Contacts: tap to drop a crate",
                   {56, kit::colour::ink, TextAlign::center, false});

    TextLabel& boardText = kit::MakeLabel(world, nullptr, "Board", {{540, 1830}, {1000, 160}}, "",
                                          {22, kit::colour::ink, TextAlign::center, false});
    auto& board = boardText.gameObject().AddComponent<ContactBoard>();
    board.textBoard = boardText;

    // With no rigidbody the floor stays put. Its top is at 1700 - 30 = 1670.
    GameObject& floor = Body(world, "Floor", "Floor", {540, 1700}, {1000, 60}, kit::scenery::slate);
    floor.AddComponent<BoxCollider2D>();

    GameObject& zone =
        Body(world, "Zone", "Zone", {540, 1250}, {1000, 140}, kit::scenery::mint.WithAlpha(0.45f));
    // A trigger lets bodies through. The zone spans 1180 to 1320, below every starting crate and
    // 350 above the floor, so a 90 crate is clear of it before landing.
    zone.AddComponent<BoxCollider2D>().isTrigger = true;

    const Color crateColor = kit::scenery::crate;
    for (int i = 0; i < 3; ++i) {
        // Starts at (300, 900), (540, 840) and (780, 780), tilted 0, 10 and 20, so the crates fall
        // apart from each other and land at different moments.
        GameObject& crate =
            Body(world, "Crate " + std::to_string(i + 1), "Crate",
                 {300.0f + 240.0f * float(i), 900.0f - 60.0f * float(i)}, {90, 90}, crateColor);
        crate.localRotation = 10.0f * float(i);
        Falls(crate, board);
    }

    GameObject& ball =
        Body(world, "Ball", "Ball", {150, 800}, {70, 70}, kit::colour::sky, Shape::circle);
    Falls(ball, board, true);
    auto bouncy = std::make_shared<PhysicsMaterial2D>();
    bouncy->bounciness = 0.75f;
    ball.GetComponent<Rigidbody2D>()->sharedMaterial = bouncy;

    // The lato-lato: both balls start swung out level with the handle.
    GameObject& handle = Body(world, "Handle", "Handle", {540, 350}, {60, 40}, kit::scenery::plum);
    // The joints need a body to hang from, and a static one isn't pulled down by the balls.
    handle.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::staticBody;
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& lato =
            Body(world, side < 0 ? "Lato left" : "Lato right", "Lato", {540 + side * 260, 350},
                 {80, 80}, kit::scenery::cherry, Shape::circle);
        Falls(lato, board, true);
        auto& string = lato.AddComponent<DistanceJoint2D>();
        string.connectedBody = handle.GetComponent<Rigidbody2D>();
        // Limits only how far the ball gets from the handle, as a string does; it may come nearer.
        string.maxDistanceOnly = true;
        GameObject& line = world.Create("String");
        line.AddComponent<LineRenderer>().width = 4;
        auto& follow = line.AddComponent<StringLine>();
        follow.from = handle;
        follow.to = lato;
    }

    Template crate = Template::Make(world, "Crate");
    // Body would create a separate object, so the template's root gets its tag, size and colour
    // here, then the same parts from Falls as the other crates.
    crate.root().tag = "Crate";
    crate.root().size = {70, 70};
    crate.root().AddComponent<SpriteRenderer>().color = crateColor;
    Falls(crate.root(), board);
    tap.AddComponent<DropOnTap>().prefabCrate = crate;

    world.EndBuild();
    return board;
}

}  // namespace zalvoria
