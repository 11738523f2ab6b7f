// A parade of friendly monsters made from templates. A routine brings them in one by one and
// each walks down to its place on a tween. Tap one and the hero's star flies to it at a
// constant speed; when it lands the monster hops away and the star count goes up.
#include <cmath>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "sample_runner.h"
#include "scenes/kit/kit.h"

namespace zalvoria {
namespace {

// Builds a scene where monsters arrive one after another and leave when tapped, then tests it by
// stepping the engine frame by frame. BuildParade makes the templates and hands them, with the
// row, hero and counter, to the Parade component. Its coroutine fills the row; a tap goes from a
// Monster to SendStar, whose tween callback counts the hit and starts the hop. Objects and clips
// are looked up by their names, so a rename has to be made at both ends.
constexpr int kMonsters = 4;
constexpr float kSpacing = 260.0f;
constexpr float kStartHeight = -900.0f;  // above the canvas, in the row's units
constexpr float kWalkSeconds = 1.2f;
// Shorter than the walk, so monsters overlap on the way down: number i sets off at 0.6 × i seconds
// and arrives 1.2 seconds later, the last one at 1.8 + 1.2 = 3.0 seconds.
constexpr float kArrivalGap = 0.6f;
constexpr float kStarSpeed = 2400.0f;
const char* const kQuestions[kMonsters] = {"2 + 3", "4 × 2", "9 − 4", "6 ÷ 2"};

float SlotX(int i) {
    // Centres the slots on the row's origin: the middle index is 1.5, which gives -390, -130, 130
    // and 390. In whole numbers 3 / 2 would be 1 and shift the row right by half a slot.
    return (float(i) - float(kMonsters - 1) / 2) * kSpacing;
}

class Parade : public Behaviour {
public:
    Template monster, star, sparkle;
    Ref<GameObject> row, hero, count;
    int stars = 0;

    void Start() override { StartCoroutine(IEBringMonsters()); }

    Routine IEBringMonsters() {
        for (int i = 0; i < kMonsters; ++i) {
            GameObject& m = monster.Instantiate(row.get(), {SlotX(i), kStartHeight});
            m.name = "Monster " + std::to_string(i + 1);
            if (auto* q = m.Find("Bubble/Question")) {
                q->GetComponent<TextLabel>()->text = kQuestions[i];
            }
            engine().tweens().MoveLocal(m, {SlotX(i), 0}, Seconds(kWalkSeconds)).SetId("parade");
            co_await WaitForSeconds{kArrivalGap};
        }
    }

    void SendStar(GameObject& target) {
        // The star gets no parent, so its local coordinates are world coordinates and the target's
        // world position fits a local move. Under the row it would be off by the row's own offset.
        GameObject& s = star.Instantiate(nullptr, hero->position() + Vec2{0, -150});
        s.name = "Star";
        Ref<GameObject> to(target), flying(s);
        // At a fixed speed the flight time follows the distance: from {540, 1350} to Monster 2 at
        // {410, 1000} is about 373 units, so about 0.16 seconds. The callback copies both Refs and
        // tests them on landing, since either object may be gone by then.
        engine().tweens().MoveLocalAtSpeed(s, target.position(), kStarSpeed).OnComplete([=, this] {
            if (flying) {
                flying->world().Destroy(*flying);
            }
            // The star is removed before this test, so it goes even when its target has vanished;
            // such a landing is neither logged nor counted.
            if (!to || !to->activeInHierarchy()) {
                return;
            }
            Log("hit " + to->name);
            count->GetComponent<TextLabel>()->text = std::to_string(++stars);
            GameObject& pop = sparkle.Instantiate(nullptr, to->position());
            engine().tweens().Restart(pop, "appear");
            pop.world().Destroy(pop, 0.6f);
            engine().tweens().Restart(*to, "move out");
        });
    }
};

// A monster of the parade: a tap sends it a star, once.
class Monster : public Behaviour {
public:
    bool hit = false;
    void OnPointerClick(const PointerEvent&) override {
        if (hit) {
            return;
        }
        // Set before the star leaves and not cleared afterwards, so more taps during the flight or
        // the hop send nothing and one monster counts once at most.
        hit = true;
        if (GameObject* p = gameObject().world().Find("Parade")) {
            p->GetComponent<Parade>()->SendStar(gameObject());
        }
    }
};

void BuildParade(World& world) {
    engine().background = kit::scenery::daySky;
    GameObject& root = world.Create("Parade");
    kit::MakeShape(world, &root, "Hill", {{540, 1900}, {1700, 700}}, kit::colour::grass,
                   Shape::circle);
    kit::MakeShape(world, &root, "Glow", {{1000, 80}, {380, 380}},
                   kit::scenery::glow.WithAlpha(0.8f), Shape::circle);
    kit::MakeShape(world, &root, "Sun", {{1000, 80}, {260, 260}}, kit::colour::sun, Shape::circle);
    kit::MakeCloud(world, &root, {190, 640});
    kit::MakeCloud(world, &root, {850, 700});
    kit::MakeLabel(world, &root, "Title", {{540, 200}, {1000, 120}}, "Monster parade",
                   {84, kit::colour::ink, TextAlign::center});
    kit::MakeLabel(world, &root, "Hint", {{540, 300}, {1000, 60}},
                   "Tap a monster to send it a star",
                   {44, kit::colour::softInk, TextAlign::center, false});
    GameObject& score = kit::MakeShape(world, &root, "Score", {{540, 430}, {260, 110}},
                                       colors::white, Shape::roundedRectangle, 55);
    score.AddComponent<Outline>().color = kit::colour::sun;
    kit::MakePicture(world, &score, "Icon", {{-60, 0}, {80, 80}}, "star");
    GameObject& count = kit::MakeLabel(world, &score, "Count", {{40, 0}, {100, 100}}, "0",
                                       {64, kit::colour::ink, TextAlign::center})
                            .gameObject();

    Template monster = Template::Make(world, "Monster");
    GameObject& m = monster.root();
    m.size = {220, 220};
    m.raycastTarget = true;
    m.AddComponent<VectorImage>().image = "enemy";
    m.AddComponent<Monster>();
    // SendStar starts this clip by name. It moves the monster up by 260 units in 0.4 seconds and
    // ends at alpha 0; the object itself stays in the row.
    m.AddComponent<NamedAnimations>().Add("move out", [] {
        AnimationClip hop = AnimationClip::MoveOut({0, -260}, 0.4f);
        hop.alphaTo = 0;
        return hop;
    }());
    GameObject& bubble = kit::MakeShape(world, &m, "Bubble", {{0, -175}, {210, 96}}, colors::white,
                                        Shape::roundedRectangle, 48);
    auto& rim = bubble.AddComponent<Outline>();
    rim.color = kit::scenery::violet;
    kit::MakeLabel(world, &bubble, "Question", {{0, 0}, {200, 90}}, "",
                   {52, kit::colour::ink, TextAlign::center});

    Template star = Template::Make(world, "Star");
    star.root().size = {110, 110};
    star.root().AddComponent<VectorImage>().image = "projectile";

    Template sparkle = Template::Make(world, "Sparkle");
    sparkle.root().size = {260, 260};
    sparkle.root().AddComponent<VectorImage>().image = "star";
    sparkle.root().AddComponent<NamedAnimations>().Add("appear", AnimationClip::Appear(0.3f));

    GameObject& row = world.Create("Row", &root);
    row.localPosition = {540, 1000};
    GameObject& hero =
        kit::MakePicture(world, &root, "Hero", {{540, 1500}, {340, 340}}, "player").gameObject();

    // IEBringMonsters reads these fields as soon as Start runs, so Start must not run before this
    // function has filled them.
    auto& parade = root.AddComponent<Parade>();
    parade.monster = monster;
    parade.star = star;
    parade.sparkle = sparkle;
    parade.row = row;
    parade.hero = hero;
    parade.count = count;
}

void Check(Engine& engine, SampleChecks& checks) {
    World& world = engine.world();
    auto monsters = [&] { return world.Find("Parade/Row")->childCount(); };
    engine.Advance(1);
    checks.Expect(monsters() == 1, "the first monster comes at once");
    engine.Advance(59);  // one second in
    GameObject* first = world.Find("Parade/Row/Monster 1");
    // One second into a 1.2 second walk leaves a sixth of the way: -900 × (1 - 1 / 1.2) = -150.
    // The tolerance of 2 is well under the 12.5 units walked in each frame.
    const float expected = kStartHeight * (1 - 1.0f / kWalkSeconds);
    checks.Expect(first && std::abs(first->localPosition.y - expected) < 2,
                  "the first monster walks down in a straight line at an even pace");
    checks.Expect(monsters() == 2, "a second monster follows 0.6 s later");
    engine.Advance(2 * 60 + 30);
    bool placed = monsters() == kMonsters;
    for (int i = 0; i < kMonsters && placed; ++i) {
        GameObject* m = world.Find("Parade/Row/Monster " + std::to_string(i + 1));
        placed = m && m->localPosition == Vec2{SlotX(i), 0};
    }
    checks.Expect(placed, "all four monsters stand in their places");
    checks.Expect(SampleChecks::Text(engine, "Parade/Row/Monster 2/Bubble/Question") == "4 × 2",
                  "each monster carries its own question");

    engine.input().TapLater(world.Find("Parade/Row/Monster 2")->id());
    // Four frames are about 0.07 seconds, less than the flight of about 0.16, so the star must
    // still be in the air and among the draw commands.
    engine.Advance(4);
    bool starShown = false;
    for (const DrawCommand& c : engine.CurrentFrame().commands) {
        starShown = starShown || c.image == "projectile";
    }
    checks.Expect(starShown, "a tap sends the hero's star flying");
    engine.Advance(56);
    checks.Expect(engine.log().Contains("hit Monster 2"), "the star lands on the tapped monster");
    checks.Expect(SampleChecks::Text(engine, "Parade/Score/Count") == "1", "the star count is 1");
    checks.Expect(!world.Find("Star"), "the flying star is gone once it landed");
    engine.Advance(30);
    GameObject* gone = world.Find("Parade/Row/Monster 2");
    checks.Expect(gone && gone->alpha == 0.0f, "the monster hopped away and faded");
}

}  // namespace
}  // namespace zalvoria

int main(int argc, char** argv) {
    using namespace zalvoria;
    return RunSample({"tween", {{"Parade", BuildParade}}, Check}, argc, argv);
}
