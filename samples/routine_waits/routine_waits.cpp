// Ready, set, go: one routine lights three lamps a second apart (WaitForSeconds), fills a bar
// a frame at a time (NextFrame), and writes "Go!" only once the full bar has been drawn
// (EndOfFrame). Then it rests and starts over.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
#include "sample_runner.h"
#include "scenes/kit/kit.h"

namespace zalvoria {
namespace {

constexpr int kLamps = 3;
constexpr int kBarFrames = 30;
constexpr float kBarWidth = 800.0f;
const Color kLampOff = kit::colour::track;
const Color kLampOn[kLamps] = {kit::scenery::red, kit::colour::sun, kit::scenery::green};
const char* const kWords[kLamps] = {"Ready...", "Set...", "Steady..."};

class Countdown : public Behaviour {
public:
    Ref<GameObject> lamps, word, bar, frames;

    void Start() override { StartCoroutine(IECountdown()); }

    // One pass is three one-second waits, 30 frames of bar and a two-second rest, about 5.5
    // seconds. The place in the loops is kept across each co_await, so no timer or state field is
    // needed. The loop has no exit of its own.
    Routine IECountdown() {
        for (;;) {
            Reset();
            for (int i = 0; i < kLamps; ++i) {
                Lamp(i).color = kLampOn[i];
                Say(kWords[i]);
                co_await WaitForSeconds{1.0f};
            }
            // Counts from 1 so the first step already shows and the last is exactly full: f = 15
            // gives 400, f = 30 gives 800.
            for (int f = 1; f <= kBarFrames; ++f) {
                bar->size.x = kBarWidth * float(f) / float(kBarFrames);
                // The position is the bar's centre, so it must shift with the width to hold the
                // left edge still. At width 400 the centre is -200 and the left edge -400; at 800
                // the centre is 0 and the edge still -400.
                bar->localPosition.x = (bar->size.x - kBarWidth) / 2;
                frames->GetComponent<TextLabel>()->text = std::to_string(f) + " frames";
                // This also waits after step 30, so the full bar has a frame of its own before the
                // routine goes on to the end-of-frame wait.
                co_await NextFrame{};
            }
            co_await EndOfFrame{};
            Say("Go!");
            co_await WaitForSeconds{2.0f};
        }
    }

private:
    // Picks the lamp by its place among the children, so the Lamps object must hold the lamps
    // alone, in order.
    SpriteRenderer& Lamp(int i) { return *lamps->GetChild(i).GetComponent<SpriteRenderer>(); }
    void Say(const std::string& text) { word->GetComponent<TextLabel>()->text = text; }
    // Undoes the lamps, the bar's width and the frame text. The word and the bar's position are
    // left, since the first Say and the first bar step overwrite them.
    void Reset() {
        for (int i = 0; i < kLamps; ++i) {
            Lamp(i).color = kLampOff;
        }
        bar->size.x = 0;
        frames->GetComponent<TextLabel>()->text = "";
    }
};

void BuildCountdown(World& world) {
    engine().background = kit::colour::paper;
    GameObject& root = world.Create("Countdown");
    kit::MakeLabel(world, &root, "Title", {{540, 200}, {1000, 120}}, "Ready, set, go!",
                   {84, kit::colour::ink});
    kit::MakeLabel(world, &root, "Hint", {{540, 300}, {1000, 60}}, "Routines that wait",
                   {44, kit::colour::softInk, TextAlign::center, false});

    GameObject& box = kit::MakeShape(world, &root, "Lamp box", {{540, 700}, {820, 320}},
                                     kit::colour::ink, Shape::roundedRectangle, 80);
    box.AddComponent<Outline>().color = kit::scenery::nightSky;
    GameObject& lamps = world.Create("Lamps", &box);
    // i - 1 centres the row: x is -250, 0 and 250 around the middle of the box.
    for (int i = 0; i < kLamps; ++i) {
        GameObject& lamp =
            kit::MakeShape(world, &lamps, "Lamp " + std::to_string(i + 1),
                           {{float(i - 1) * 250, 0}, {210, 210}}, kLampOff, Shape::circle);
        auto& rim = lamp.AddComponent<Outline>();
        rim.color = colors::white.WithAlpha(0.35f);
        rim.width = 10;
    }
    GameObject& word = kit::MakeLabel(world, &root, "Word", {{540, 1040}, {1000, 160}}, "",
                                      {120, kit::colour::ink, TextAlign::center})
                           .gameObject();

    kit::MakeShape(world, &root, "Track", {{540, 1300}, {kBarWidth, 70}}, kit::colour::track,
                   Shape::roundedRectangle, 35);
    GameObject& track = *root.Find("Track");
    // A child of the track, so x counts from the track's centre. -400 is the left end, the same
    // value the routine's formula gives for width 0.
    GameObject& bar = kit::MakeShape(world, &track, "Bar", {{-kBarWidth / 2, 0}, {0, 70}},
                                     kit::colour::sky, Shape::roundedRectangle, 35);
    GameObject& frames = kit::MakeLabel(world, &root, "Frames", {{540, 1400}, {800, 70}}, "",
                                        {48, kit::colour::softInk, TextAlign::center, false})
                             .gameObject();
    kit::MakePicture(world, &root, "Hero", {{540, 1660}, {300, 300}}, "player");

    // The references are set right after the component is added, as its routine uses them from its
    // first step.
    auto& countdown = root.AddComponent<Countdown>();
    countdown.lamps = lamps;
    countdown.word = word;
    countdown.bar = bar;
    countdown.frames = frames;
}

void Check(Engine& engine, SampleChecks& checks) {
    auto lamp = [&](int i) {
        return engine.world()
            .Find("Countdown/Lamp box/Lamps/Lamp " + std::to_string(i))
            ->GetComponent<SpriteRenderer>()
            ->color;
    };
    auto word = [&] { return SampleChecks::Text(engine, "Countdown/Word"); };
    checks.Expect(word() == "Ready..." && lamp(1) == kLampOn[0] && lamp(2) == kLampOff,
                  "the first lamp is lit as the scene starts");
    engine.Advance(59);
    checks.Expect(word() == "Ready..." && lamp(2) == kLampOff, "one frame before a second: still");
    engine.Advance(1);
    checks.Expect(word() == "Set..." && lamp(2) == kLampOn[1], "a second in, the second lamp");
    engine.Advance(60);
    checks.Expect(word() == "Steady..." && lamp(3) == kLampOn[2], "two seconds in, the third");

    // The bar grows one step per frame.
    engine.Advance(60);
    const std::string first = SampleChecks::Text(engine, "Countdown/Frames");
    engine.Advance(1);
    const std::string second = SampleChecks::Text(engine, "Countdown/Frames");
    checks.Expect(first == "1 frames" && second == "2 frames", "the bar moves once a frame");

    // "Go!" is written at the end of the frame that drew the full bar: in that frame the word
    // is already set once the frame is over, yet the picture drawn shows the bar alone.
    std::string drawnWord;
    float drawnBar = 0;
    engine.SetPresenter([&](const DrawList& frame) {
        drawnWord.clear();
        for (const DrawCommand& c : frame.commands) {
            // Font size 120 picks out the Word label; the scene's other labels use 84, 44 and 48.
            // A new label of size 120 would be mistaken for it.
            if (c.kind == DrawCommand::Kind::text && c.fontSize == 120) {
                drawnWord = c.text;
            }
            if (c.kind == DrawCommand::Kind::shape && c.color == kit::colour::sky) {
                drawnBar = c.size.x;
            }
        }
    });
    // From step 2 it takes 28 frames to the full bar and one more to "Go!". The bound of 32 stops
    // the loop if the word does not come.
    for (int f = 0; f < kBarFrames + 2 && word() != "Go!"; ++f) {
        engine.Advance(1);
    }
    // The presenter refers to locals of this function, so it is taken off before they go.
    engine.SetPresenter(nullptr);
    checks.Expect(word() == "Go!" && drawnWord != "Go!" && drawnBar == kBarWidth,
                  "\"Go!\" is written after the frame with the full bar was drawn");
}

}  // namespace
}  // namespace zalvoria

int main(int argc, char** argv) {
    using namespace zalvoria;
    return RunSample({"routine_waits", {{"Countdown", BuildCountdown}}, Check}, argc, argv);
}
