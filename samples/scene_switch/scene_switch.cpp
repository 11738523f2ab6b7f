// Day and night: two scenes and a traveller who goes with you. A button (or, at night, the
// back key) loads the other scene; everything of the old scene goes, the traveller is kept
// across loads and counts the trips.
#include <initializer_list>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "sample_parts.h"
#include "sample_runner.h"

namespace zalvoria {
namespace {

using namespace samples;

const Color kNightSky = Color::Hex(0x1c2640);
const Color kDaySky = Color::Hex(0xe8f4ff);

// Kept across loads: counts the scenes it arrived in after the first, and hops on arrival.
class Traveller : public Behaviour {
public:
    int trips = -1;
    void Arrived() {
        ++trips;
        gameObject().Find("Bubble/Trips")->GetComponent<TextLabel>()->text =
            "Trips: " + std::to_string(trips);
        engine().tweens().Restart(gameObject(), "hop");
    }
};

// At night the back key goes home to the first scene.
class BackKey : public Behaviour {
public:
    void Update() override {
        if (engine().input().BackKeyDown())
            engine().scenes().Load(0);
    }
};

void Arrive(World& world) {
    GameObject* traveller = world.Find("Traveller");
    if (!traveller) {
        traveller = &MakePicture(world, nullptr, "Traveller", {300, 1480}, {300, 300}, "player");
        world.DontDestroyOnLoad(*traveller);
        traveller->AddComponent<NamedAnimations>().Add("hop", AnimationClip::MoveIn({0, 80}, 0.3f));
        GameObject& bubble = MakeShape(world, traveller, "Bubble", {0, -210}, {260, 90},
                                       colors::white, Shape::roundedRectangle, 45);
        bubble.AddComponent<Outline>().color = kSky;
        MakeLabel(world, &bubble, "Trips", {0, 0}, {250, 90}, "", 46, kInk, true);
        traveller->AddComponent<Traveller>();
    }
    // The traveller was made before this scene's objects: keep it drawn over them.
    traveller->SetAsLastSibling();
    traveller->GetComponent<Traveller>()->Arrived();
}

void BuildMeadow(World& world) {
    engine().background = kDaySky;
    GameObject& root = world.Create("Meadow");
    MakeShape(world, &root, "Sun", {900, 230}, {240, 240}, kSun, Shape::circle);
    MakeCloud(world, &root, {200, 250});
    MakeCloud(world, &root, {820, 1150});
    MakeShape(world, &root, "Hill", {540, 1950}, {1800, 800}, kGrass, Shape::circle);
    for (float x : {140.0f, 470.0f, 980.0f}) {
        MakeShape(world, &root, "Flower", {x, 1700 + (x > 400 ? 60.0f : 0.0f)}, {56, 56},
                  Color::Hex(0xff8ad8), Shape::circle);
    }
    MakePicture(world, &root, "House", {800, 1430}, {340, 340}, "home");
    MakeLabel(world, &root, "Title", {540, 480}, {1000, 120}, "Good morning!", 88, kInk, true);
    MakeLabel(world, &root, "Hint", {540, 580}, {1000, 60}, "One scene at a time", 44, kSoftInk);
    MakeButton(
        world, &root, "Go", {540, 850}, {520, 150}, "Go to night", kNightSky,
        [] { engine().scenes().Load("Night"); }, "Return");
    Arrive(world);
}

void BuildNight(World& world) {
    engine().background = kNightSky;
    GameObject& root = world.Create("Night");
    root.AddComponent<BackKey>();
    const Vec2 twinkles[] = {{120, 160}, {330, 300}, {560, 140}, {200, 700},
                             {980, 620}, {700, 380}, {90, 1050}, {1000, 1000}};
    int n = 0;
    for (Vec2 at : twinkles) {
        GameObject& star = MakePicture(world, &root, "Twinkle", at,
                                       n++ % 2 ? Vec2{70, 70} : Vec2{100, 100}, "star");
        star.GetComponent<VectorImage>()->color = Color::Hex(0xfff3b0);
    }
    MakeShape(world, &root, "Moon", {880, 250}, {240, 240}, Color::Hex(0xfff3b0), Shape::circle);
    MakeShape(world, &root, "Shadow", {950, 210}, {210, 210}, kNightSky, Shape::circle);
    MakeShape(world, &root, "Hill", {540, 1950}, {1800, 800}, Color::Hex(0x2f6b4f), Shape::circle);
    MakePicture(world, &root, "House", {800, 1430}, {340, 340}, "home");
    MakeLabel(world, &root, "Title", {540, 480}, {1000, 120}, "Good night!", 88, colors::white,
              true);
    MakeLabel(world, &root, "Hint", {540, 580}, {1000, 60}, "Escape goes back too", 44,
              Color::Hex(0xaab6cc));
    MakeButton(world, &root, "Go", {540, 850}, {520, 150}, "Back to day", Color::Hex(0xf0a000),
               [] { engine().scenes().Load("Meadow"); });
    Arrive(world);
}

void Check(Engine& engine, SampleChecks& checks) {
    World& world = engine.world();
    auto travellers = [&] {
        int count = 0;
        for (auto& r : world.roots())
            count += r->name == "Traveller" ? 1 : 0;
        return count;
    };
    auto trips = [&] { return SampleChecks::Text(engine, "Traveller/Bubble/Trips"); };
    engine.Advance(1);
    checks.Expect(engine.scenes().activeSceneName() == "Meadow" && trips() == "Trips: 0",
                  "the day opens first, with the traveller");

    engine.input().TapLater(world.Find("Meadow/Go")->id());
    engine.Advance(1);
    checks.Expect(engine.scenes().activeSceneName() == "Meadow",
                  "the load waits for the next frame, so the button's own step ends first");
    engine.Advance(1);
    checks.Expect(engine.scenes().activeSceneName() == "Night" && engine.background == kNightSky,
                  "then the night is loaded");
    checks.Expect(!world.Find("Meadow") && SampleChecks::Shown(engine, "Night/Moon"),
                  "the day's objects are gone, the night's are there");
    checks.Expect(travellers() == 1 && trips() == "Trips: 1", "one traveller, kept, one trip");

    engine.input().Key("Escape");
    engine.Advance(2);
    checks.Expect(
        engine.scenes().activeSceneName() == "Meadow" && engine.scenes().activeBuildIndex() == 0,
        "the back key goes to build index 0, the day");
    engine.Advance(30);
    GameObject* traveller = world.Find("Traveller");
    checks.Expect(travellers() == 1 && trips() == "Trips: 2" && traveller &&
                      traveller->localPosition == Vec2{300, 1480},
                  "still one traveller, two trips, back in its place after the hop");
}

}  // namespace
}  // namespace zalvoria

int main(int argc, char** argv) {
    using namespace zalvoria;
    return RunSample({"scene_switch", {{"Meadow", BuildMeadow}, {"Night", BuildNight}}, Check},
                     argc, argv);
}
