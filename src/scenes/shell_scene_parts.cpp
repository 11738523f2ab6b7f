/*
 * Makes the pieces that more than one screen uses: the click player, a hidden full-screen overlay,
 * and two panels built on that overlay. MakeParentGate and MakeNotice both start from MakeOverlay
 * and fill its card. The gate leaves its question, answers and closing to the ParentGate
 * component, while a notice needs none and closes itself. Being hidden at first, each panel has to
 * be shown by whoever asked for it.
 */
#include "scenes/shell_scene_parts.h"

#include "outreach/parent_gate.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "scenes/game_scenes.h"
#include "shell/game_sounds.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

namespace {

using kit::Box;

// The shade dims the screen behind a panel; ink keeps the panel's colours readable.
constexpr Color kShade = kit::colour::ink.WithAlpha(0.55f);

// The gate's card and what is on it, in the card's units.
constexpr Box kGateCard = kit::Across(960, {1000, 1180});
constexpr Box kGateTitle{{0, -480}, {900, 100}};
constexpr Box kGateQuestion{{0, -320}, {900, 200}};
// Four answers of 120 with three gaps of 26 take 558 units, so the column runs from -190 to 368
// and stays clear of "Not now", which begins at 410.
constexpr kit::Grid kGateAnswers = kit::Column({-410, -190}, {820, 120}, 26);
constexpr Box kGateCancel{{0, 470}, {460, 120}};
constexpr kit::KeyLook kQuietLook{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::key},
    kit::colour::softInk,
    kit::type::large};

// A notice's card.
constexpr Box kNoticeCard = kit::Across(960, {960, 620});
constexpr Box kNoticeHeading{{0, -190}, {860, 100}};
constexpr Box kNoticeText{{0, -30}, {860, 200}};
constexpr Box kNoticeOk{{0, 200}, {420, 140}};

}  // namespace

void AddEffectPlayer(World& world, GameObject& canvas) {
    auto& player = kit::Place(world, &canvas, "Audio", kit::kCentre).AddComponent<PlayAudio>();
    player.clipButtonClick = GameSound("click");
}

Overlay MakeOverlay(World& world, GameObject& canvas, std::string name, const Box& card,
                    const kit::CardLook& look) {
    GameObject& root = kit::MakeShape(world, &canvas, std::move(name), {kit::kCentre, kit::kCanvas},
                                      kShade, Shape::rectangle);
    root.raycastTarget = true;
    // The box comes in canvas units but the card is placed from the middle of the shade, hence the
    // subtraction: a card at kCentre gets an offset of zero.
    GameObject& panel =
        kit::MakeCard(world, &root, "Card", {card.at - kit::kCentre, card.size}, look);
    panel.raycastTarget = true;
    root.SetActive(false);
    return {root, panel};
}

ParentGate& MakeParentGate(World& world, GameObject& canvas) {
    Overlay gate = MakeOverlay(world, canvas, "Parent Gate", kGateCard);
    auto& behaviour = gate.root.AddComponent<ParentGate>();
    kit::MakeLabel(world, &gate.card, "Title", kGateTitle, "For grown-ups",
                   {kit::type::heading, kit::colour::ink});
    behaviour.textQuestion = Ref<TextLabel>(kit::MakeLabel(
        world, &gate.card, "Question", kGateQuestion, "", {kit::type::large, kit::colour::ink}));
    ParentGate* held = &behaviour;
    // The index is captured by value, so "Answer 1" calls Answer(0) and "Answer 4" calls
    // Answer(3). Both lists grow once a turn in the same order, which keeps a text and its button
    // under the same index.
    for (int i = 0; i < 4; ++i) {
        Button& answer = kit::MakeButton(world, &gate.card, "Answer " + std::to_string(i + 1),
                                         kGateAnswers.Cell(0, i), "", kPlainButton,
                                         [held, i] { held->Answer(i); });
        behaviour.textAnswers.push_back(
            Ref<TextLabel>(answer.gameObject().Find("Label")->GetComponent<TextLabel>()));
        behaviour.goAnswers.push_back(Ref<GameObject>(answer.gameObject()));
    }
    kit::MakeButton(world, &gate.card, "Not Now", kGateCancel, "Not now", kQuietLook,
                    [held] { held->Cancel(); });
    return behaviour;
}

Overlay MakeNotice(World& world, GameObject& canvas, std::string name, std::string heading,
                   std::string text) {
    Overlay notice = MakeOverlay(world, canvas, std::move(name), kNoticeCard);
    kit::MakeLabel(world, &notice.card, "Heading", kNoticeHeading, std::move(heading),
                   {kit::type::heading, kit::colour::ink});
    kit::MakeLabel(world, &notice.card, "Text", kNoticeText, std::move(text),
                   {kit::type::large, kit::colour::ink});
    // This is the address of the overlay's object and not of the local `notice`, whose members are
    // references, so it still holds after the return.
    GameObject* root = &notice.root;
    kit::MakeButton(world, &notice.card, "OK", kNoticeOk, "OK", kit::look::goButton,
                    [root] { root->SetActive(false); }, {"Return"});
    return notice;
}

}  // namespace zalvoria
