// Day and night: two scenes and a traveller who goes with you. A button (or, at night, the
// back key) loads the other scene; everything of the old scene goes, the traveller is kept
// across loads and counts the trips.
#include <initializer_list>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "sample_runner.h"
#include "scenes/kit/kit.h"

namespace zalvoria {
namespace {

// Kept across loads: counts the scenes it arrived in after the first, and hops on arrival.
class Traveller : public Behaviour {
public:
    // Starts at -1 because the first arrival, in the opening scene, is counted as well and brings
    // it to 0.
    int trips = -1;
    // Called by Arrive once per scene build. The bubble's label and the "hop" clip have to exist
    // by then: the label is found by its path and used without a null test.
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
    // This component sits on the Night root, so it goes away with that scene and does not listen
    // by day.
    void Update() override {
        if (engine().input().BackKeyDown()) {
            engine().scenes().Load(0);
        }
    }
};

// Finds the traveller or makes it, then reports the arrival. The first scene takes the branch;
// after a load the kept object is found by name, so the clip, the bubble and the count are not set
// up twice.
void Arrive(World& world) {
    GameObject* traveller = world.Find("Traveller");
    if (!traveller) {
        // Made without a parent, so it stands beside the scene's root and not under it; Check
        // looks for it among the world's roots.
        traveller =
            &kit::MakePicture(world, nullptr, "Traveller", {{300, 1480}, {300, 300}}, "player")
                 .gameObject();
        world.DontDestroyOnLoad(*traveller);
        // The hop starts 80 below the resting place and comes back up to it in 0.3 s, so repeated
        // arrivals don't shift the traveller.
        traveller->AddComponent<NamedAnimations>().Add("hop", AnimationClip::MoveIn({0, 80}, 0.3f));
        GameObject& bubble = kit::MakeShape(world, traveller, "Bubble", {{0, -210}, {260, 90}},
                                            colors::white, Shape::roundedRectangle, 45);
        bubble.AddComponent<Outline>().color = kit::colour::sky;
        kit::MakeLabel(world, &bubble, "Trips", {{0, 0}, {250, 90}}, "",
                       {46, kit::colour::ink, TextAlign::center});
        traveller->AddComponent<Traveller>();
    }
    // The traveller was made before this scene's objects: keep it drawn over them.
    traveller->SetAsLastSibling();
    traveller->GetComponent<Traveller>()->Arrived();
}

void BuildMeadow(World& world) {
    engine().background = kit::scenery::daySky;
    GameObject& root = world.Create("Meadow");
    kit::MakeShape(world, &root, "Sun", {{900, 230}, {240, 240}}, kit::colour::sun, Shape::circle);
    kit::MakeCloud(world, &root, {200, 250});
    kit::MakeCloud(world, &root, {820, 1150});
    kit::MakeShape(world, &root, "Hill", {{540, 1950}, {1800, 800}}, kit::colour::grass,
                   Shape::circle);
    for (float x : {140.0f, 470.0f, 980.0f}) {
        // The flower at 140 stands at y 1700; those at 470 and 980 get 60 more, 1760.
        kit::MakeShape(world, &root, "Flower", {{x, 1700 + (x > 400 ? 60.0f : 0.0f)}, {56, 56}},
                       kit::scenery::flower, Shape::circle);
    }
    kit::MakePicture(world, &root, "House", {{800, 1430}, {340, 340}}, "home");
    kit::MakeLabel(world, &root, "Title", {{540, 480}, {1000, 120}}, "Good morning!",
                   {88, kit::colour::ink, TextAlign::center});
    kit::MakeLabel(world, &root, "Hint", {{540, 580}, {1000, 60}}, "One scene at a time",
                   {44, kit::colour::softInk, TextAlign::center, false});
    // The name given to Load must match the one registered in main.
    kit::MakeButton(world, &root, "Go", {{540, 850}, {520, 150}}, "Go to night",
                    kit::look::Pill(kit::scenery::nightSky, 150),
                    [] { engine().scenes().Load("Night"); }, {"Return"});
    // Comes last, when the scene's root exists, so that SetAsLastSibling puts the traveller after
    // it.
    Arrive(world);
}

void BuildNight(World& world) {
    engine().background = kit::scenery::nightSky;
    GameObject& root = world.Create("Night");
    root.AddComponent<BackKey>();
    const Vec2 twinkles[] = {{120, 160}, {330, 300}, {560, 140}, {200, 700},
                             {980, 620}, {700, 380}, {90, 1050}, {1000, 1000}};
    int n = 0;
    for (Vec2 at : twinkles) {
        // The test sees n before it is raised: the first star is 100 wide, the second 70, and so
        // on in turn.
        GameObject& star = kit::MakePicture(world, &root, "Twinkle",
                                            {at, n++ % 2 ? Vec2{70, 70} : Vec2{100, 100}}, "star")
                               .gameObject();
        star.GetComponent<VectorImage>()->color = kit::scenery::glow;
    }
    kit::MakeShape(world, &root, "Moon", {{880, 250}, {240, 240}}, kit::scenery::glow,
                   Shape::circle);
    // Covers part of the moon to leave a crescent. It has to be made after the moon and share the
    // background's colour, or it would show as a disc.
    kit::MakeShape(world, &root, "Shadow", {{950, 210}, {210, 210}}, kit::scenery::nightSky,
                   Shape::circle);
    kit::MakeShape(world, &root, "Hill", {{540, 1950}, {1800, 800}}, kit::scenery::nightHill,
                   Shape::circle);
    kit::MakePicture(world, &root, "House", {{800, 1430}, {340, 340}}, "home");
    kit::MakeLabel(world, &root, "Title", {{540, 480}, {1000, 120}}, "Good night!",
                   {88, colors::white, TextAlign::center});
    kit::MakeLabel(world, &root, "Hint", {{540, 580}, {1000, 60}}, "Escape goes back too",
                   {44, kit::scenery::starlight, TextAlign::center, false});
    kit::MakeButton(world, &root, "Go", {{540, 850}, {520, 150}}, "Back to day",
                    kit::look::Pill(kit::scenery::amber, 150),
                    [] { engine().scenes().Load("Meadow"); });
    Arrive(world);
}

void Check(Engine& engine, SampleChecks& checks) {
    World& world = engine.world();
    // Counts by name among the roots, where a second traveller made by a later scene would show up
    // as 2.
    auto travellers = [&] {
        int count = 0;
        for (auto& r : world.roots()) {
            count += r->name == "Traveller" ? 1 : 0;
        }
        return count;
    };
    auto trips = [&] { return SampleChecks::Text(engine, "Traveller/Bubble/Trips"); };
    engine.Advance(1);
    checks.Expect(engine.scenes().activeSceneName() == "Meadow" && trips() == "Trips: 0",
                  "the day opens first, with the traveller");

    engine.input().TapLater(world.Find("Meadow/Go")->id());
    // This frame handles the tap, and the load is merely asked for; the next Advance carries it
    // out.
    engine.Advance(1);
    checks.Expect(engine.scenes().activeSceneName() == "Meadow",
                  "the load waits for the next frame, so the button's own step ends first");
    engine.Advance(1);
    checks.Expect(
        engine.scenes().activeSceneName() == "Night" && engine.background == kit::scenery::nightSky,
        "then the night is loaded");
    checks.Expect(!world.Find("Meadow") && SampleChecks::Shown(engine, "Night/Moon"),
                  "the day's objects are gone, the night's are there");
    checks.Expect(travellers() == 1 && trips() == "Trips: 1", "one traveller, kept, one trip");

    engine.input().Key("Escape");
    // One frame for BackKey to see the key and ask for the load, one for the load itself.
    engine.Advance(2);
    checks.Expect(
        engine.scenes().activeSceneName() == "Meadow" && engine.scenes().activeBuildIndex() == 0,
        "the back key goes to build index 0, the day");
    // The hop's 0.3 s are 18 frames, so after 30 it has ended. The count went from -1 to 0, 1 and
    // 2 over day, night and day.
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
    // Meadow comes first, which makes it both the scene RunSample opens and the index 0 that
    // BackKey loads; reordering the list changes both.
    return RunSample({"scene_switch", {{"Meadow", BuildMeadow}, {"Night", BuildNight}}, Check},
                     argc, argv);
}
