/*
 * Builds the settings screen: cards down the canvas, a row or two of buttons under them, and the
 * panels that open on top. Where a control needs behaviour, its builder adds a component to a card
 * or holder, gives that component Refs to the labels and fields it works on, and has the buttons
 * call it through a captured pointer. BuildSettingsScene runs the builders in stacking order,
 * panels last. The components behind the gate are therefore made before the gate, and are joined
 * to it and to the shared wrong-answer notice at the very end.
 */
#include "scenes/settings_scene.h"

#include "outreach/open_url_link.h"
#include "outreach/outreach_links.h"
#include "outreach/parent_gate.h"
#include "outreach/share_screen.h"
#include "platform/engine/services.h"
#include "platform/services/language.h"
#include "practice/step_by_step_setting.h"
#include "scenes/leaderboard_scene.h"
#include "scenes/reading_scene.h"
#include "scenes/set_catalogue.h"
#include "scenes/shell_scene_parts.h"
#include "shell/class_membership.h"
#include "shell/language_setting.h"
#include "shell/leaderboard_server_setting.h"
#include "shell/reset_progress.h"
#include "shell/sound_settings.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

// Where everything stands, top to bottom, in canvas units; each card's pieces in its own units.
constexpr Box kSoundCard = kit::Across(440, {1000, 470});
// A box is a centre and a size, and inside a card it is measured from the card's middle with y
// growing downwards. This title covers -215 to -135 in a card that reaches from -235 to 235.
constexpr Box kSoundTitle{{0, -175}, {900, 80}};
constexpr Box kMusicLabel{{-335, -65}, {250, 80}};
constexpr Box kMusicSlider{{125, -65}, {620, 70}};
constexpr Box kEffectsLabel{{-335, 55}, {250, 80}};
constexpr Box kEffectsSlider{{125, 55}, {620, 70}};
constexpr Box kMusicSwitch{{-240, 170}, {440, 100}};
// The reading settings (read aloud, letters, text size) have a screen of their own.
constexpr Box kReading{{240, 170}, {440, 100}};

// The name under its title, from the same left edge, and the way to change it beside it.
// The practice's choices: sums on one line for a child who does not know the columns yet, and
// every question step by step for a child who wants it so.
constexpr Box kPracticeCard = kit::Across(835, {1000, 270});
// The two switches cover -117 to -7 and 7 to 117, so 14 units part them and 18 remain above and
// below within the card's 270.
constexpr Box kOneLineSwitch{{0, -62}, {900, 110}};
constexpr Box kStepByStep{{0, 62}, {900, 110}};
constexpr Box kNameCard = kit::Across(1105, {1000, 240});
constexpr Box kNameTitle{{0, -60}, {900, 70}};
constexpr Box kName{{-130, 40}, {640, 90}};
constexpr Box kNameChange{{330, 40}, {260, 100}};

constexpr Box kServerCard = kit::Across(1430, {1000, 370});
constexpr Box kServerTitle{{0, -125}, {900, 80}};
constexpr Box kServerField{{-120, -10}, {700, 110}};
// The typing area is 40 units narrower than its field (660 in 700), which leaves 20 on either side
// inside the frame. The class code field keeps the same margin with 520 in 560.
constexpr Vec2 kServerText{660, 110};
constexpr Box kServerSave{{360, -10}, {220, 110}};
constexpr Box kServerStatus{{-140, 115}, {640, 90}};
constexpr Box kClassOpen{{335, 115}, {250, 100}};

// The class panel: a class is joined with its code and left, both behind the gate.
constexpr Box kClassCard = kit::Across(960, {960, 900});
constexpr Box kClassTitle{{0, -370}, {860, 100}};
constexpr Box kClassText{{0, -250}, {860, 120}};
constexpr Box kClassName{{0, -140}, {860, 80}};
// Both the join row and the leave row are placed on this box, so they overlap if shown together.
constexpr Box kClassRow{{0, 0}, {860, 120}};
constexpr Box kClassField{{-140, 0}, {560, 110}};
constexpr Vec2 kClassCodeText{520, 110};
constexpr Box kClassJoin{{300, 0}, {240, 110}};
constexpr Box kClassStatus{{0, 140}, {860, 90}};
constexpr Box kClassClose{{0, 320}, {400, 130}};

// Reset progress and, beside it, the language: a button showing the one in use by its own name.
constexpr Box kReset{{300, 1695}, {440, 130}};
constexpr Box kLanguage{{780, 1695}, {440, 130}};
constexpr Box kInvite{{290, 1845}, {460, 120}};
constexpr Box kParents{{790, 1845}, {460, 120}};

constexpr Box kConfirmCard = kit::Across(960, {960, 720});
constexpr Box kConfirmTitle{{0, -250}, {860, 100}};
constexpr Box kConfirmText{{0, -60}, {860, 260}};
// Two cells of 400 and a gap of 40 take 840 units, so a row that starts at -420 ends at 420 and
// sits centred in the card.
constexpr kit::Grid kConfirmButtons = kit::Row({-420, 180}, {400, 140}, 40);

constexpr kit::TextStyle kCardTitle{kit::type::subtitle, kit::colour::ink, TextAlign::left};
constexpr kit::TextStyle kRowLabel{kit::type::large, kit::colour::ink, TextAlign::left};
constexpr kit::TextStyle kQuiet{kit::type::body, kit::colour::ink};
// Worn by the buttons that give something up: asking for the reset, confirming it, and leaving the
// class.
constexpr kit::KeyLook kWarningButton{
    {kit::colour::clearKey, kit::colour::clearText, kit::kEdge, kit::radius::key},
    kit::colour::ink,
    kit::type::large};

// The sliders at 0 and the caption "Music: on" are only starting values, because no preference is
// read here. SoundSettings receives Refs to both sliders and the caption, and showing the real
// state is left to it.
void BuildSound(World& w, GameObject& canvas) {
    GameObject& card = kit::MakeCard(w, &canvas, "Sound", kSoundCard, kit::look::board);
    auto& sound = card.AddComponent<SoundSettings>();
    kit::MakeLabel(w, &card, "Title", kSoundTitle, "Sound", kCardTitle);
    kit::MakeLabel(w, &card, "Music Label", kMusicLabel, "Music", kRowLabel);
    sound.sliderMusic = Ref<Slider>(kit::MakeSlider(w, &card, "Music Slider", kMusicSlider, 0, {}));
    kit::MakeLabel(w, &card, "Effects Label", kEffectsLabel, "Effects", kRowLabel);
    sound.sliderSfx =
        Ref<Slider>(kit::MakeSlider(w, &card, "Effects Slider", kEffectsSlider, 0, {}));
    // The button's action keeps this pointer for as long as it can be pressed, so it relies on the
    // component staying at the same address. Button and component hang on the same card.
    SoundSettings* held = &sound;
    Button& toggle = kit::MakeButton(w, &card, "Music Switch", kMusicSwitch, "Music: on",
                                     kPlainButton, [held] { held->ToggleMusic(); });
    // MakeButton returns the button and not its caption, so the caption is fetched as the child
    // named "Label". The result is used at once, so that child name has to stay in step with the
    // kit.
    sound.textMusicSwitch =
        Ref<TextLabel>(toggle.gameObject().Find("Label")->GetComponent<TextLabel>());
    kit::MakeButton(w, &card, "Reading", kReading, "Reading", kPlainButton,
                    [] { LeaveScreen(kReadingSceneName); });
}

// Asks for the setting anew on each call, so the switch's first caption and the one after a tap
// come from the same place.
std::string OneLineCaption() {
    return OneLineChosen() ? T("Sums on one line: on") : T("Sums on one line: off");
}

// The two switches work differently: the one-line switch writes its preference right here, while
// step by step is left to a component with its own Toggle.
void BuildPractice(World& w, GameObject& canvas) {
    GameObject& card = kit::MakeCard(w, &canvas, "Practice", kPracticeCard, kit::look::board);
    Button& toggle = kit::MakeButton(w, &card, "One Line Switch", kOneLineSwitch, OneLineCaption(),
                                     kPlainButton, {});
    // The button is made without an action first, because the action needs the caption and the
    // caption exists only once the button does.
    Ref<TextLabel> caption(*toggle.gameObject().Find("Label")->GetComponent<TextLabel>());
    toggle.AddListener([caption] {
        // Writes the opposite of the present choice, 0 when it is on and 1 when it is off. The
        // write has to come before the caption is rebuilt, since OneLineCaption asks OneLineChosen
        // again.
        preferences().SetInt(kOneLineSettingKey, OneLineChosen() ? 0 : 1);
        if (caption) {
            caption->text = OneLineCaption();
        }
    });
    // The component sits on a holder of its own, and the switch fills that holder: same size,
    // placed at its origin.
    auto& steps =
        kit::Place(w, &card, "Step By Step", kStepByStep).AddComponent<StepByStepSetting>();
    StepByStepSetting* held = &steps;
    Button& stepsToggle =
        kit::MakeButton(w, &steps.gameObject(), "Switch", {kit::kOrigin, kStepByStep.size},
                        "Step by step: off", kPlainButton, [held] { held->Toggle(); });
    steps.textSwitch =
        Ref<TextLabel>(stepsToggle.gameObject().Find("Label")->GetComponent<TextLabel>());
}

// The name is read once, while the screen is built, and no component is kept to refresh it.
void BuildName(World& w, GameObject& canvas) {
    GameObject& card = kit::MakeCard(w, &canvas, "Player", kNameCard, kit::look::board);
    kit::MakeLabel(w, &card, "Title", kNameTitle, "Your name", kCardTitle);
    // Preferences are asked only when the services exist. Without them the name stays empty and
    // the label reads "No name yet", as it does for an empty saved name.
    const std::string name =
        HasServices() ? preferences().GetString("Player Username") : std::string();
    kit::MakeLabel(w, &card, "Name", kName, name.empty() ? "No name yet" : name,
                   {kit::type::button, kit::colour::ink, TextAlign::left})
        .fitFloor = kit::type::legible;
    // The name is chosen and changed (for a gem) where it is shown to others: the leaderboard.
    kit::MakeButton(w, &card, "Change", kNameChange, "Change", kPlainButton,
                    [] { LeaveScreen(kLeaderboardSceneName); });
}

// The text field of a panel: a framed box that takes typing.
InputField& MakeField(World& w, GameObject& parent, const Box& box, Vec2 text) {
    // The card gives only the frame. The InputField goes on a smaller child, and that is what the
    // caller gets back to set its placeholder and character limit.
    GameObject& field =
        kit::MakeCard(w, &parent, "Field", box,
                      {kit::colour::card, kit::colour::digitKey, kit::kEdge, kit::radius::key});
    field.raycastTarget = true;
    GameObject& typed = kit::Place(w, &field, "Text", kit::kOrigin, text);
    typed.raycastTarget = true;
    auto& input = typed.AddComponent<InputField>();
    input.fontSize = kit::type::large;
    input.color = kit::colour::ink;
    input.placeholderColor = kit::colour::softInk;
    return input;
}

// The address field and the status line are handed to LeaderboardServerSetting, and Save calls
// that component without passing the text, so inputServer has to be set for it to find what was
// typed.
void BuildServer(World& w, GameObject& canvas) {
    GameObject& card = kit::MakeCard(w, &canvas, "Server", kServerCard, kit::look::board);
    auto& setting = card.AddComponent<LeaderboardServerSetting>();
    kit::FitInArea(
        kit::MakeLabel(w, &card, "Title", kServerTitle, "Leaderboard server", kCardTitle));
    InputField& input = MakeField(w, card, kServerField, kServerText);
    input.placeholder = "http://127.0.0.1:8787";
    // "https://", a host name of 253 characters at most, ":" and a port, and a last "/".
    input.characterLimit = 8 + 253 + 6 + 1;
    setting.inputServer = Ref<InputField>(input);
    LeaderboardServerSetting* held = &setting;
    kit::MakeButton(w, &card, "Save", kServerSave, "Save", kGoButtonLargeText,
                    [held] { held->Save(); });
    setting.textStatus = Ref<TextLabel>(
        kit::MakeLabel(w, &card, "Status", kServerStatus, "Empty: the usual server.", kQuiet));
}

// The class panel ("Class") and the button on the server's card that opens it.
ClassMembership& BuildClass(World& w, GameObject& canvas) {
    // MakeOverlay returns the panel already hidden, and the component goes on its root, the same
    // object that the Class and Close buttons show and hide.
    Overlay panel = MakeOverlay(w, canvas, "Class", kClassCard);
    auto& membership = panel.root.AddComponent<ClassMembership>();
    kit::MakeLabel(w, &panel.card, "Title", kClassTitle, "Join a class",
                   {kit::type::heading, kit::colour::ink});
    kit::MakeLabel(w, &panel.card, "Text", kClassText,
                   "Joining shares your progress with the class's teacher on this server.", kQuiet);
    membership.textClass = Ref<TextLabel>(
        kit::MakeLabel(w, &panel.card, "Name", kClassName, "In no class", kRowLabel));
    ClassMembership* held = &membership;
    // Two holders share one row: the code field with Join, and the Leave button. ClassMembership
    // gets both as goNotJoined and goJoined, so a whole state can be switched through one object.
    GameObject& notJoined = kit::Place(w, &panel.card, "Not Joined", kClassRow);
    InputField& code = MakeField(w, notJoined, kClassField, kClassCodeText);
    code.placeholder = "Class code";
    code.characterLimit = 12;
    membership.inputCode = Ref<InputField>(code);
    kit::MakeButton(w, &notJoined, "Join", kClassJoin, "Join", kGoButtonLargeText,
                    [held] { held->Join(); });
    GameObject& joined = kit::Place(w, &panel.card, "Joined", kClassRow);
    kit::MakeButton(w, &joined, "Leave", {kit::kOrigin, {600, 110}}, "Leave the class",
                    kWarningButton, [held] { held->Leave(); });
    membership.goJoined = Ref<GameObject>(joined);
    membership.goNotJoined = Ref<GameObject>(notJoined);
    membership.textStatus =
        Ref<TextLabel>(kit::MakeLabel(w, &panel.card, "Status", kClassStatus, "", kQuiet));
    // The Overlay is a local that is gone when this function returns, so both actions keep their
    // own copy of a Ref to the root and test it before use.
    Ref<GameObject> root(panel.root);
    kit::MakeButton(w, &panel.card, "Close", kClassClose, "Close", kit::look::goButton, [root] {
        if (root) {
            root->SetActive(false);
        }
    });
    // Looks up the card that BuildServer made under this name, so BuildServer has to run first.
    // The button belongs to that card and not to the panel, as it must be within reach while the
    // panel is hidden.
    GameObject* server = canvas.Find("Server");
    kit::MakeButton(w, server, "Class", kClassOpen, "Class", kPlainButton, [root] {
        if (root) {
            root->SetActive(true);
        }
    });
    return membership;
}

// The button starts with an empty caption, and LanguageSetting gets a Ref to it, so the text is
// that component's to fill in.
void BuildLanguage(World& w, GameObject& canvas) {
    auto& setting = kit::Place(w, &canvas, "Language", kLanguage).AddComponent<LanguageSetting>();
    LanguageSetting* held = &setting;
    Button& choice =
        kit::MakeButton(w, &setting.gameObject(), "Choice", {kit::kOrigin, kLanguage.size}, "",
                        kPlainButton, [held] { held->NextLanguage(); });
    setting.textLanguage =
        Ref<TextLabel>(choice.gameObject().Find("Label")->GetComponent<TextLabel>());
}

// The reset button; its panels are wired in once they are made, over everything else.
ResetProgress& BuildResetButton(World& w, GameObject& canvas) {
    auto& reset = kit::Place(w, &canvas, "Reset", kReset).AddComponent<ResetProgress>();
    // The action goes to the component and not to a panel, since the confirmation does not exist
    // yet. The returned reference lets the caller add the panels and the gate later.
    ResetProgress* held = &reset;
    kit::MakeButton(w, &reset.gameObject(), "Reset Progress", {kit::kOrigin, kReset.size},
                    "Reset progress", kWarningButton, [held] { held->AskToReset(); });
    return reset;
}

// Yes and No only call Confirm and Cancel and hide nothing themselves. Both panels are handed to
// ResetProgress, which has to be done before the reset button can be used.
void BuildResetPanels(World& w, GameObject& canvas, ResetProgress& reset) {
    ResetProgress* held = &reset;
    Overlay confirm = MakeOverlay(w, canvas, "Confirm Reset", kConfirmCard);
    kit::MakeLabel(w, &confirm.card, "Title", kConfirmTitle, "Start again?",
                   {kit::type::heading, kit::colour::ink});
    // At the larger text sizes the words keep to their area, above the buttons.
    TextLabel& warning =
        kit::MakeLabel(w, &confirm.card, "Text", kConfirmText,
                       "This clears the solved questions, the experience, the gems and the high "
                       "score. The name and the sounds stay.",
                       {kit::type::large, kit::colour::ink});
    warning.fitFloor = kit::type::large;
    warning.breakBelowFloor = true;
    kit::MakeButton(w, &confirm.card, "Yes", kConfirmButtons.Cell(0, 0), "Yes, reset",
                    kWarningButton, [held] { held->Confirm(); });
    kit::MakeButton(w, &confirm.card, "No", kConfirmButtons.Cell(1, 0), "No", kit::look::goButton,
                    [held] { held->Cancel(); });
    // Made after the confirmation, so it lies over it, and it brings its own OK button. The 10
    // gems are plain words in the text, so a change to the starting amount does not reach them.
    Overlay done = MakeNotice(w, canvas, "Progress Cleared", "All clear",
                              "The game starts again from the first question, with 10 gems.");
    reset.panelConfirm = Ref<GameObject>(confirm.root);
    reset.panelDone = Ref<GameObject>(done.root);
}

// The ways out of the game, on a build that has somewhere to lead: a button without a link is
// not made. Both pass the gate, wired in once it is made (the invitation in `share`). Returns
// the parents' link; nullptr when there is none.
OpenUrlLink* BuildOutreach(World& w, GameObject& canvas, const OutreachLinks& links,
                           ShareScreen*& share) {
    // The component is made even when there is no link and so no button, because
    // BuildSettingsScene sets its gate and notice without a null test.
    share = &kit::Place(w, &canvas, "Invite", kInvite).AddComponent<ShareScreen>();
    share->urlGameAndroid = links.playStore;
    share->urlGameIOS = links.appStore;
    // Both store links have to be set before this question, as GameLink has nothing else from here
    // to answer with.
    if (!share->GameLink().empty()) {
        ShareScreen* held = share;
        kit::MakeButton(w, &share->gameObject(), "Invite a Friend", {kit::kOrigin, kInvite.size},
                        "Invite a friend", kPlainButton, [held] { held->AskToShareThisGame(); });
    }
    // Returning before the holder is made leaves no empty "Parents" object behind, and the nullptr
    // tells the caller to skip the wiring.
    if (links.parents.empty()) {
        return nullptr;
    }
    auto& open = kit::Place(w, &canvas, "Parents", kParents).AddComponent<OpenUrlLink>();
    OpenUrlLink* held = &open;
    // The action keeps its own copy of the address, because `links` belongs to the caller and may
    // be gone by the time the button is pressed.
    const std::string url = links.parents;
    kit::MakeButton(w, &open.gameObject(), "For Parents", {kit::kOrigin, kParents.size},
                    "For parents", kPlainButton, [held, url] { held->OpenURL(url); });
    return &open;
}

}  // namespace

void BuildSettingsScene(World& w, const OutreachLinks& links) {
    GameObject& canvas = kit::MakeCanvas(w);
    AddEffectPlayer(w, canvas);
    kit::MakeHeader(w, canvas, "Settings", [] { LeaveScreen("home"); });
    BuildSound(w, canvas);
    BuildPractice(w, canvas);
    BuildName(w, canvas);
    BuildServer(w, canvas);
    ResetProgress& reset = BuildResetButton(w, canvas);
    // BuildOutreach fills this through its reference parameter and always leaves it set. Its
    // return value, by contrast, may be nullptr.
    ShareScreen* share = nullptr;
    OpenUrlLink* parents = BuildOutreach(w, canvas, links, share);
    BuildLanguage(w, canvas);

    // The panels come last, so they lie over everything else.
    BuildResetPanels(w, canvas, reset);
    ClassMembership& membership = BuildClass(w, canvas);
    // One gate and one wrong-answer notice serve the reset, the class, the invitation and the
    // parents' link. The notice is made after the gate, so it lies over it.
    ParentGate& gate = MakeParentGate(w, canvas);
    Overlay wrong = MakeNotice(w, canvas, "Wrong Answer", "Not quite",
                               "That was not the right answer. Ask a grown-up to help.");
    reset.gate = Ref<ParentGate>(gate);
    reset.panelWrongAnswer = Ref<GameObject>(wrong.root);
    membership.gate = Ref<ParentGate>(gate);
    membership.panelWrongAnswer = Ref<GameObject>(wrong.root);
    share->gate = Ref<ParentGate>(gate);
    share->panelWrongAnswer = Ref<GameObject>(wrong.root);
    // OpenUrlLink takes the notice in two parts, the card as its panel and the shade as its
    // backdrop, where the other three take only the shade. The gate's own object is its whole
    // overlay, since MakeParentGate puts the component on the root.
    if (parents) {
        parents->gate = Ref<ParentGate>(gate);
        parents->panelParentGate = Ref<GameObject>(gate.gameObject());
        parents->panelParentGuardWrongAnswer = Ref<GameObject>(wrong.card);
        parents->backdropParentGate = Ref<GameObject>(wrong.root);
    }
}

}  // namespace zalvoria
