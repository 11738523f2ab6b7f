// A reward panel put together from named animations: the panel plays "move in", and its end
// event starts the trophy's "appear", whose end starts the first star's, and so on down the
// line. "Again" plays the panel's "move out", whose end shows it all once more.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "sample_runner.h"
#include "scenes/kit/kit.h"

namespace zalvoria {
namespace {

constexpr int kStars = 3;
constexpr float kPanelY = 900.0f;
constexpr float kDrop = 1500.0f;  // how far below its place the panel starts
constexpr float kMoveSeconds = 0.5f;
constexpr float kPopSeconds = 0.3f;

class RewardPanel : public Behaviour {
public:
    // Show uses these as soon as Start runs, so BuildReward has to fill trophy, played and every
    // star before then.
    Ref<GameObject> trophy, played;
    Ref<GameObject> stars[kStars];
    int shows = 0;

    void Start() override { Show(); }

    // Everything small and see-through, then the panel comes up.
    void Show() {
        // Hidden before the panel moves: on a replay the trophy and stars still stand at full
        // alpha from the last round and would ride up with it.
        trophy->alpha = 0;
        for (auto& s : stars) {
            s->alpha = 0;
        }
        engine().tweens().Restart(gameObject(), "move in");
    }
    void Again() { engine().tweens().Restart(gameObject(), "move out"); }

    // The chain of end events, in the order they fire.
    void PanelIn() { engine().tweens().Restart(*trophy, "appear"); }
    // Takes the index of the picture that has just appeared and starts the one after it. The
    // trophy passes -1, so stars[0] is next; 0 and 1 start stars[1] and stars[2]; 2 gives 3, which
    // is not below kStars, so the chain ends and the label is written.
    void Popped(int star) {
        if (star + 1 < kStars) {
            engine().tweens().Restart(*stars[star + 1], "appear");
            return;
        }
        ++shows;
        played->GetComponent<TextLabel>()->text =
            "shown " + std::to_string(shows) + (shows == 1 ? " time" : " times");
    }
};

AnimationClip Pop(std::function<void()> onEnd) {
    AnimationClip clip = AnimationClip::Appear(kPopSeconds);
    clip.onEnd = std::move(onEnd);
    return clip;
}

void BuildReward(World& world) {
    engine().background = kit::scenery::blush;
    GameObject& root = world.Create("Reward");
    kit::MakeLabel(world, &root, "Title", {{540, 170}, {1000, 120}}, "Named animations",
                   {80, kit::colour::ink, TextAlign::center});
    kit::MakeLabel(world, &root, "Hint", {{540, 265}, {1000, 60}},
                   "Each one starts when the last ends",
                   {44, kit::colour::softInk, TextAlign::center, false});

    GameObject& panel = kit::MakeShape(world, &root, "Panel", {{540, kPanelY}, {860, 960}},
                                       colors::white, Shape::roundedRectangle, 70);
    auto& rim = panel.AddComponent<Outline>();
    rim.color = kit::colour::sun;
    rim.width = 12;
    // The end events below hold this component by reference, so it has to stay alive and in place
    // for as long as those clips can finish.
    auto& reward = panel.AddComponent<RewardPanel>();
    kit::MakeShape(world, &panel, "Glow", {{0, -250}, {360, 360}}, kit::scenery::glow,
                   Shape::circle);
    GameObject& trophy =
        kit::MakePicture(world, &panel, "Trophy", {{0, -250}, {300, 300}}, "trophy").gameObject();
    trophy.AddComponent<NamedAnimations>().Add("appear", Pop([&reward] { reward.Popped(-1); }));
    kit::MakeLabel(world, &panel, "Well done", {{0, -20}, {800, 120}}, "Well done!",
                   {96, kit::colour::ink, TextAlign::center});
    // Offsets from the panel's centre, since the stars are its children and travel with it. y
    // grows downwards, so the middle star at 150 sits 30 above its neighbours at 180.
    const Vec2 places[kStars] = {{-230, 180}, {0, 150}, {230, 180}};
    for (int i = 0; i < kStars; ++i) {
        GameObject& star = kit::MakePicture(world, &panel, "Star " + std::to_string(i + 1),
                                            {places[i], {200, 200}}, "star")
                               .gameObject();
        // i is captured by value: the event fires long after the loop variable is gone.
        star.AddComponent<NamedAnimations>().Add("appear", Pop([&reward, i] { reward.Popped(i); }));
        reward.stars[i] = star;
    }
    GameObject& gems = world.Create("Gems", &panel);
    gems.localPosition = {0, 360};
    kit::MakePicture(world, &gems, "Gem", {{-70, 0}, {100, 100}}, "gem");
    kit::MakeLabel(world, &gems, "Count", {{40, 0}, {140, 100}}, "+3",
                   {72, kit::scenery::deepBlue, TextAlign::center});

    auto& clips = panel.AddComponent<NamedAnimations>();
    // Starts 1500 below the panel's own place and ends on it, so kPanelY stays the resting
    // position.
    AnimationClip in = AnimationClip::MoveIn({0, kDrop}, kMoveSeconds);
    in.ease = Ease::outBack;
    in.onEnd = [&reward] { reward.PanelIn(); };
    AnimationClip out = AnimationClip::MoveOut({0, kDrop}, 0.4f);
    // Show runs at the bottom of the move, so the trophy and stars are blanked while the panel is
    // away and not in plain view.
    out.onEnd = [&reward] { reward.Show(); };
    // These names, like "appear" above, are the strings RewardPanel passes to Restart; change both
    // sides together.
    clips.Add("move in", in).Add("move out", out);

    kit::MakeButton(world, &root, "Again", {{540, 1620}, {440, 150}}, "Again",
                    kit::look::Pill(kit::colour::coral, 150), [&reward] { reward.Again(); },
                    {"Return"});
    GameObject& played = kit::MakeLabel(world, &root, "Played", {{540, 1780}, {800, 70}}, "",
                                        {44, kit::colour::softInk, TextAlign::center, false})
                             .gameObject();
    reward.trophy = trophy;
    reward.played = played;
}

void Check(Engine& engine, SampleChecks& checks) {
    World& world = engine.world();
    GameObject& panel = *world.Find("Reward/Panel");
    // Takes 1 to 3 as in the object names, one more than the index in stars[].
    auto star = [&](int i) { return world.Find("Reward/Panel/Star " + std::to_string(i)); };
    checks.Expect(panel.localPosition.y == kPanelY + kDrop, "the panel starts below the screen");
    engine.Advance(6);
    checks.Expect(panel.localPosition.y < kPanelY + kDrop && panel.localPosition.y > kPanelY,
                  "a tenth of a second in, the panel is on its way up");
    engine.Advance(24);
    checks.Expect(panel.localPosition.y == kPanelY, "after half a second it stands in its place");
    checks.Expect(star(1)->alpha == 0, "the stars wait for the trophy");
    // At 60 frames a second the trophy's 0.3 s take 18 frames; 9 more are half of the first star's
    // clip.
    engine.Advance(18 + 9);
    checks.Expect(star(1)->alpha > 0 && star(1)->alpha < 1 && star(2)->alpha == 0,
                  "the first star pops in after the trophy, the second waits for it");
    // The first star needs 9 more frames and the other two 18 each, 45 in all, so 60 leaves a
    // margin.
    engine.Advance(60);
    bool all = true;
    for (int i = 1; i <= kStars; ++i) {
        all = all && star(i)->alpha == 1 && star(i)->localScale == Vec2{1, 1};
    }
    checks.Expect(all, "the last end event came and every star is whole");
    checks.Expect(SampleChecks::Text(engine, "Reward/Played") == "shown 1 time",
                  "the chain ran once");

    engine.input().Key("Return");
    engine.Advance(12);
    checks.Expect(panel.localPosition.y > kPanelY, "Again sends the panel down");
    // The way out takes 0.4 s or 24 frames, so after 12 + 14 = 26 the panel is two frames into its
    // return and still below the halfway mark, 900 + 750 = 1650.
    engine.Advance(14);
    checks.Expect(panel.localPosition.y > kPanelY + kDrop / 2 && star(3)->alpha == 0,
                  "its end brings it back from below with the stars hidden");
    // A full chain is 30 frames for the panel and 4 times 18 for the pictures, 102 together.
    engine.Advance(120);
    checks.Expect(SampleChecks::Text(engine, "Reward/Played") == "shown 2 times" &&
                      panel.localPosition.y == kPanelY,
                  "and the whole chain plays again");
    checks.Expect(!engine.tweens().Play(panel, "no such clip"), "an unknown clip does not play");
}

}  // namespace
}  // namespace zalvoria

int main(int argc, char** argv) {
    using namespace zalvoria;
    return RunSample({"named_animation", {{"Reward", BuildReward}}, Check}, argc, argv);
}
