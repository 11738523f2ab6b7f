/*
 * Builds the reading settings screen as three cards whose controls all call one ReadingSettings
 * component. The tabs for the letters and the text size are marked from the stored preferences,
 * and a tap passes the tab's index on. That index is also what the stored number is compared with,
 * so the order of the tabs and the meaning of the stored numbers belong together.
 */
#include "scenes/reading_scene.h"

#include <string>

#include "platform/engine/services.h"
#include "platform/ui/letters.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/reading_look.h"
#include "scenes/shell_scene_parts.h"
#include "shell/reading_settings.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

constexpr Box kSpeechCard = kit::Across(380, {1000, 250});
constexpr Box kSpeechTitle{{0, -65}, {900, 80}};
constexpr Box kSpeechSwitch{{0, 45}, {900, 110}};

constexpr Box kLettersCard = kit::Across(800, {1000, 520});
constexpr Box kLettersTitle{{0, -200}, {900, 80}};
// Three tabs of 290 and two gaps of 25 make 920, from -460 to 460. A fourth would start at 485,
// with the card's edge at 500.
constexpr kit::Grid kLetterTabs = kit::Row({-460, -80}, {290, 110}, 25);
// Letters a beginner mixes up, and the digits, to see each face with.
constexpr Box kSample{{0, 100}, {920, 120}};
constexpr Box kSampleDigits{{0, 200}, {920, 80}};

constexpr Box kSizeCard = kit::Across(1300, {1000, 360});
constexpr Box kSizeTitle{{0, -120}, {900, 80}};
constexpr kit::Grid kSizeTabs = kit::Row({-460, 30}, {290, 130}, 25);

constexpr kit::TextStyle kCardTitle{kit::type::subtitle, kit::colour::ink, TextAlign::left};

}  // namespace

void BuildReadingScene(World& w) {
    GameObject& canvas = kit::MakeCanvas(w);
    AddEffectPlayer(w, canvas);
    kit::MakeHeader(w, canvas, "Reading", [] { LeaveScreen("settings"); });
    auto& settings =
        kit::Place(w, &canvas, "Reading", kit::kOrigin).AddComponent<ReadingSettings>();
    settings.sceneName = kReadingSceneName;
    // The callbacks run long after this function has returned, so they copy this pointer, and the
    // component must outlive the buttons.
    ReadingSettings* held = &settings;

    GameObject& speech = kit::MakeCard(w, &canvas, "Read Aloud", kSpeechCard, kit::look::board);
    kit::MakeLabel(w, &speech, "Title", kSpeechTitle, "Read aloud", kCardTitle);
    // Unlike the tabs, the switch is built with a fixed text and no look at the stored choice; its
    // label is handed to ReadingSettings below.
    Button& toggle =
        kit::MakeButton(w, &speech, "Read Questions", kSpeechSwitch, "Read questions to me: off",
                        kPlainButton, [held] { held->ToggleReadQuestions(); });
    // Needs the button's text child to be called "Label".
    settings.textReadQuestions =
        Ref<TextLabel>(toggle.gameObject().Find("Label")->GetComponent<TextLabel>());

    // Without services there are no preferences to ask, and index 0 stands in.
    const int letters = HasServices() ? preferences().GetInt(kLettersKey) : 0;
    GameObject& face = kit::MakeCard(w, &canvas, "Letters", kLettersCard, kit::look::board);
    kit::MakeLabel(w, &face, "Title", kLettersTitle, "Letters", kCardTitle);
    for (int i = 0; i < kLettersCount; ++i) {
        const std::string name = LettersName(LettersFrom(i));
        Button& tab = kit::MakeTab(w, &face, name, kLetterTabs.Cell(i, 0), name,
                                   [held, i] { held->ChooseLetters(i); });
        // Both sides go through LettersFrom, so the stored number is matched by the face it gives
        // and not by the raw index.
        kit::ChooseTab(tab, LettersFrom(letters) == LettersFrom(i));
    }
    kit::MakeLabel(w, &face, "Sample", kSample, "a g I l 1 b d p q",
                   {kit::type::button, kit::colour::ink, TextAlign::center, false});
    kit::MakeLabel(w, &face, "Sample Digits", kSampleDigits, "0 1 2 3 4 5 6 7 8 9",
                   {kit::type::body, kit::colour::softInk, TextAlign::center, false});

    const int size = HasServices() ? preferences().GetInt(kTextSizeKey) : 0;
    GameObject& sizes = kit::MakeCard(w, &canvas, "Text Size", kSizeCard, kit::look::board);
    kit::MakeLabel(w, &sizes, "Title", kSizeTitle, "Text size", kCardTitle);
    for (int i = 0; i < kit::kTextSizeCount; ++i) {
        const std::string name = kit::TextSizeName(kit::TextSizeFrom(i));
        Button& tab = kit::MakeTab(w, &sizes, name, kSizeTabs.Cell(i, 0), name,
                                   [held, i] { held->ChooseTextSize(i); });
        // Matched by the size each number gives, as with the letters above.
        kit::ChooseTab(tab, kit::TextSizeFrom(size) == kit::TextSizeFrom(i));
    }
}

}  // namespace zalvoria
