/*
 * Builds the panels where a player types a name, the live character count under the field, and the
 * bar that shows the name. PlayerInfo is the shared state: the builders store their fields, labels
 * and panels in it, and the button callbacks call back into it or hide a panel. The change-name
 * panel opens through OpenChangeName(), which reads those stored references at the moment of the
 * press. So a name bar may be made before or after the panels, as long as both get the same
 * PlayerInfo.
 */
#include "scenes/name_panels.h"

#include <string>

#include "leaderboard/display_name_rule.h"
#include "leaderboard/player_info.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "scenes/kit/kit.h"
#include "shell/game_sounds.h"

namespace zalvoria {

namespace {

using kit::Box;

// Both panels, in the panel's own units.
constexpr Box kPanel = kit::Across(860, {1000, 760});
constexpr Box kHeading{{0, -270}, {900, 100}};
constexpr Box kField{{0, -100}, {860, 140}};
constexpr Box kMessage{{0, 40}, {900, 70}};
constexpr Box kConfirm{{0, 230}, {420, 140}};
// The change-name panel has two buttons side by side, and the price by the first.
constexpr Box kChange{{-210, 230}, {400, 140}};
// The two buttons share a row without touching: Change spans -410 to -10 and Cancel 50 to 410,
// which leaves a gap of 60.
constexpr Box kCancel{{230, 230}, {360, 140}};
constexpr Box kPrice{{-210, 130}, {240, 70}};
// The top edge (-10 - 20 = -30) meets the field's bottom edge (-100 + 70 = -30), so moving or
// resizing kField means moving this too.
constexpr Box kCount{{380, -10}, {140, 40}};

constexpr kit::CardLook kPanelLook{kit::colour::card, kit::colour::digitKey, kit::kPanelEdge,
                                   kit::radius::board};
constexpr kit::CardLook kFieldLook{kit::colour::card, kit::colour::keyEdge, kit::kEdge,
                                   kit::radius::key};
constexpr kit::KeyLook kConfirmButton{
    {kit::colour::card, kit::colour::go, kit::kPanelEdge, kit::radius::key},
    kit::colour::ink,
    kit::type::button};

// A panel with its heading, the name field and the line that says when a name is taken.
struct NameEntry {
    // References to objects that live in the world, so the entry itself can be dropped once its
    // parts are wired up.
    GameObject& panel;
    InputField& field;
    TextLabel& message;
};

NameEntry MakeNameEntry(World& w, GameObject& canvas, const std::string& name,
                        const std::string& heading) {
    GameObject& panel = kit::MakePanel(w, &canvas, name, kPanel, kPanelLook);
    kit::MakeModal(w, panel);
    kit::MakeLabel(w, &panel, "Heading", kHeading, heading, {kit::type::heading, kit::colour::ink});
    GameObject& box = kit::MakeCard(w, &panel, "Field", kField, kFieldLook);
    box.raycastTarget = true;
    auto& field = box.AddComponent<InputField>();
    field.placeholder = "Your name";
    // The same constant feeds the count's "/ 25", so the limit and the number shown can't drift
    // apart.
    field.characterLimit = kLongestName;
    field.fontSize = kit::type::subtitle;
    field.color = kit::colour::ink;
    field.placeholderColor = kit::colour::softInk;
    AddNameCount(w, panel, field, kCount);
    TextLabel& message =
        kit::MakeLabel(w, &panel, "Message", kMessage, "", {kit::type::body, kit::colour::ink});
    return {panel, field, message};
}

// Inside the name bar, as parts of its width: the name, then the button.
constexpr float kNamePart = 0.5f;
// With kNamePart this adds up to 0.96; the remaining 4% of the bar is the gap between name and
// button.
constexpr float kChangePart = 0.46f;

void BringIn(GameObject& panel) {
    panel.SetActive(true);
    // Without an engine there are no tweens to run, and the panel simply appears in place.
    if (HasEngine()) {
        engine().tweens().Restart(panel, "move in");
    }
}

}  // namespace

void BuildNamePanels(World& w, GameObject& canvas, PlayerInfo& info) {
    info.clipGemSpend = GameSound("appear");

    NameEntry firstEntry = MakeNameEntry(w, canvas, "Name Panel", "What is your name?");
    GameObject& first = firstEntry.panel;
    info.goInputFieldName = firstEntry.field;
    info.textUsernameMessage = firstEntry.message;
    // The callbacks outlive this function, so they hold Refs and test them before use instead of
    // capturing the local references.
    Ref<PlayerInfo> player(info);
    Ref<GameObject> firstPanel(first);
    kit::MakeButton(w, &first, "OK", kConfirm, "OK", kConfirmButton,
                    [player, firstPanel] {
                        // Closed first: a name the leaderboard refuses opens it again.
                        if (firstPanel) {
                            firstPanel->SetActive(false);
                        }
                        if (player) {
                            player->EnterUserName();
                        }
                    },
                    {"Return"});
    info.panelUsername = first;

    NameEntry changeEntry = MakeNameEntry(w, canvas, "Change Name Panel", "Change your name");
    GameObject& change = changeEntry.panel;
    info.goInputFieldNewUsername = changeEntry.field;
    info.textChangeUsernameMessage = changeEntry.message;
    // The "1" is only text: ChangeUsername() is passed no price, so a different charge means
    // changing this label as well.
    kit::MakeCounter(w, &change, "Price", kPrice, "gem", "1",
                     {kit::type::body, kit::colour::ink, TextAlign::left});
    // Unlike OK, the press doesn't hide the panel here; it only hands over to PlayerInfo.
    kit::MakeButton(w, &change, "Change", kChange, "Change", kConfirmButton, [player] {
        if (player) {
            player->ChangeUsername();
        }
    });
    Ref<GameObject> changePanel(change);
    kit::MakeButton(w, &change, "Cancel", kCancel, "Cancel", kQuietButton, [changePanel] {
        if (changePanel) {
            changePanel->SetActive(false);
        }
    });
    info.panelChangeUsername = change;
}

void AddNameCount(World& w, GameObject& panel, InputField& field, const kit::Box& box) {
    // Starts as "0 / 25" for an empty field, because the handler below runs only when the text
    // changes.
    TextLabel& count =
        kit::MakeLabel(w, &panel, "Count", box, "0 / " + std::to_string(kLongestName),
                       {kit::type::small, kit::colour::softInk, TextAlign::right});
    Ref<TextLabel> shown(count);
    // Added to the field's list, so other listeners stay. The text is measured with
    // CharacterCount() and not by its size in bytes, to match the unit of kLongestName.
    field.onValueChanged.push_back([shown](const std::string& text) {
        if (shown) {
            shown->text =
                std::to_string(CharacterCount(text)) + " / " + std::to_string(kLongestName);
        }
    });
}

void OpenChangeName(PlayerInfo& info) {
    // On a screen whose PlayerInfo has no change-name panel, the name bar's button does nothing.
    if (!info.panelChangeUsername) {
        return;
    }
    if (info.goInputFieldNewUsername) {
        info.goInputFieldNewUsername->SetText(info.userName);
    }
    // Clears what an earlier attempt left, so the panel doesn't reopen with an old message.
    if (info.textChangeUsernameMessage) {
        info.textChangeUsernameMessage->text.clear();
    }
    BringIn(*info.panelChangeUsername);
}

void MakeNameBar(World& w, GameObject& canvas, const kit::Box& box, PlayerInfo& info) {
    GameObject& bar = kit::Place(w, &canvas, "Name Bar", box);
    const float width = box.size.x;
    // Centres are measured from the bar's middle. For a bar 1000 wide, the name is centred at -250
    // and spans -500 to 0; the button is centred at 270 and spans 40 to 500.
    const Box name{{-width * (1 - kNamePart) / 2, 0}, {width * kNamePart, box.size.y}};
    const Box change{{width * (1 - kChangePart) / 2, 0}, {width * kChangePart, box.size.y}};
    info.textUsername = kit::FitInArea(kit::MakeLabel(
        w, &bar, "Name", name, "", {kit::type::subtitle, kit::colour::ink, TextAlign::left}));
    Ref<PlayerInfo> player(info);
    kit::MakeButton(w, &bar, "Change Name", change, "Change name", kQuietButton, [player] {
        if (player) {
            OpenChangeName(*player);
        }
    });
}

}  // namespace zalvoria
