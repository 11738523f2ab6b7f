/*
 * Builds the "Show me how" button and the steps board, and ties both to one WorkedStepsController
 * on a holder object of its own. The build hands that controller its labels, buttons, piece
 * templates, text measures and colours; afterwards each button's click is a single call on it. The
 * gameplay controller is passed along too, and its glyph widths are read during the build, so they
 * must be set before this runs.
 */
#include "scenes/practice_steps_parts.h"

#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/ui/letters.h"
#include "practice/gameplay_controller.h"
#include "practice/worked_steps_controller.h"
#include "scenes/kit/kit.h"

namespace zalvoria {

namespace {

using kit::Box;

// Under the board, left of the verdict: it comes after a wrong try.
constexpr Box kShowMeHow{{230, 1036}, {380, 58}};
// Over the board and the typed answer, down to the keypad.
constexpr Box kSteps = kit::Across(748, {1000, 930});
// In the board's units.
constexpr Box kTitle{{0, -410}, {920, 70}};
// Centred here, the room of 420 runs from -360 to 60, which keeps the working clear of the title's
// lower edge at -375 and the sentence's upper edge at 73.
constexpr Vec2 kDrawing{0, -150};
constexpr Vec2 kDrawingRoom{920, 420};
constexpr Box kSay{{0, 168}, {940, 190}};
// Lies over the strip of the Back, Again and Next keys, so showing both at once would draw one on
// top of the other.
constexpr Box kTyped{{0, 322}, {600, 100}};
// Three keys of 300 and two gaps of 20 make 940, from -470 to 470; the two keys of 460 in the row
// below fill the same width.
constexpr kit::Grid kExampleKeys{{-470, 282}, {300, 84}, {20, 0}};
constexpr kit::Grid kWayKeys{{-470, 380}, {460, 80}, {20, 0}};
// About how many characters of the sentence's size fit on one of its lines.
constexpr int kSayLineLength = 40;
constexpr int kWideFaceLineLength = 32;
constexpr float kPlainLineHeight = 1.17f;
constexpr float kWideFaceLineHeight = 1.6f;

constexpr kit::CardLook kStepsLook{kit::colour::card, kit::colour::keyEdge, kit::kPanelEdge,
                                   kit::radius::board};
constexpr kit::KeyLook kStepKey{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::key},
    kit::colour::ink,
    kit::type::small};
constexpr kit::KeyLook kNextKey{
    {kit::colour::go, kit::colour::goEdge, kit::kEdge, kit::radius::key},
    colors::white,
    kit::type::body};
constexpr kit::KeyLook kShowMeHowLook{
    {kit::colour::note, kit::colour::sunEdge, kit::kEdge, kit::radius::key},
    kit::colour::ink,
    kit::type::small};

}  // namespace

void AddWorkedStepsParts(World& w, GameObject& canvas, GameplayController& c) {
    GameObject& holder = kit::Place(w, &canvas, "Worked Steps", kit::kOrigin);
    // The button callbacks below hold this component by reference, so it has to stay where it is
    // for as long as the buttons can be pressed.
    auto& steps = holder.AddComponent<WorkedStepsController>();
    steps.gameplay = Ref<GameplayController>(c);

    Button& showMeHow = kit::MakeButton(w, &canvas, "Show Me How", kShowMeHow, "Show me how",
                                        kShowMeHowLook, [&steps] { steps.ShowMeHow(); });
    kit::AddAppear(showMeHow.gameObject());
    steps.btnShowMeHow = Ref<GameObject>(showMeHow.gameObject());

    GameObject& panel = kit::MakePanel(w, &canvas, "Steps", kSteps, kStepsLook);
    steps.panelSteps = Ref<GameObject>(panel);
    steps.textTitle = Ref<TextLabel>(
        kit::MakeLabel(w, &panel, "Title", kTitle, "", {kit::type::body, kit::colour::ink}));
    steps.parentDrawing = Ref<GameObject>(kit::Place(w, &panel, "Drawing", kDrawing));
    steps.textSay = Ref<TextLabel>(
        kit::MakeLabel(w, &panel, "Say", kSay, "", {kit::type::small, kit::colour::ink}));
    steps.textTyped = Ref<TextLabel>(
        kit::MakeLabel(w, &panel, "Typed", kTyped, "", {kit::type::digits, kit::colour::digitKey}));
    // The other faces are wider than DejaVu Sans, and their lines stand further apart.
    const bool plain = CurrentLetters() == Letters::plain;
    // The face is looked up once, at the build. Line length and line height change together: 40
    // characters at 1.17 for the plain face, 32 at 1.6 for the others.
    steps.sayLineLength = plain ? kSayLineLength : kWideFaceLineLength;
    steps.sayLineSize = kit::type::small;
    steps.sayLineHeight = plain ? kPlainLineHeight : kWideFaceLineHeight;

    steps.btnBack =
        Ref<Button>(kit::MakeButton(w, &panel, "Back", kExampleKeys.Cell(0, 0), "Back a step",
                                    kStepKey, [&steps] { steps.BackStep(); }));
    steps.btnAgain = Ref<GameObject>(
        kit::MakeButton(w, &panel, "Again", kExampleKeys.Cell(1, 0), "Again", kStepKey, [&steps] {
            steps.Again();
        }).gameObject());
    steps.btnNext =
        Ref<Button>(kit::MakeButton(w, &panel, "Next", kExampleKeys.Cell(2, 0), "Next step",
                                    kNextKey, [&steps] { steps.NextStep(); }));
    steps.btnStepByStep =
        Ref<GameObject>(kit::MakeButton(w, &panel, "Step By Step", kWayKeys.Cell(0, 0),
                                        "Step by step", kStepKey, [&steps] { steps.StepByStep(); })
                            .gameObject());
    // The other five buttons are handed to the controller as references; this one is not, and
    // belongs to the panel alone.
    kit::MakeButton(w, &panel, "My Question", kWayKeys.Cell(1, 0), "My question", kStepKey,
                    [&steps] { steps.BackToMyQuestion(); });

    // The working's pieces, laid out afresh at every step.
    {
        // Each template carries its label or renderer on its root, so a copy is a single object
        // with nothing to search for inside it.
        Template text = Template::Make(w, "Glyph");
        kit::AddLabel(text.root(), "", {kit::type::digits, kit::colour::ink});
        steps.prefabText = text;
        Template box = Template::Make(w, "Box");
        box.root().AddComponent<SpriteRenderer>();
        steps.prefabBox = box;
        Template line = Template::Make(w, "Bracket");
        line.root().AddComponent<LineRenderer>();
        steps.prefabLine = line;
    }
    // The same size as the Glyph template's label, so the two should be changed together.
    steps.style.fontSize = kit::type::digits;
    steps.style.room = kDrawingRoom;
    steps.style.smallestSize = kit::type::legible;
    // Taken from the gameplay controller rather than written again here, so a new glyph width
    // there reaches the working as well.
    steps.style.digitWidth = c.glyphs.digit;
    steps.style.signWidth = c.glyphs.wide;
    steps.colorInk = kit::colour::ink;
    steps.colorFresh = kit::colour::digitKey;
    steps.colorCrossed = kit::colour::softInk;
    steps.colorSign = kit::colour::sign;
    steps.colorLit = kit::colour::litKey;
    steps.colorWrong = kit::colour::clearText;
}

}  // namespace zalvoria
