#pragma once

#include <functional>
#include <string>

#include "scenes/kit/kit.h"

namespace zalvoria {

class ParentGate;

// Pieces the settings screen and the toys share.

// A button that moves on, with a caption in large text rather than button size, for captions of
// two words or a narrow button.
// A plain white button with dark ink (a setting's switch, a gate's answer).
inline constexpr kit::KeyLook kPlainButton{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::key},
    kit::colour::ink,
    kit::type::large};
inline constexpr kit::KeyLook kGoButtonLargeText{kit::look::goButton.card, kit::look::goButton.text,
                                                 kit::type::large};

// The scene's effect player ("Audio"), with the buttons' click.
void AddEffectPlayer(World& world, GameObject& canvas);

// A panel over the whole screen: a shade that takes every tap under it ("<name>") holding a
// card in the middle ("<name>/Card"). Starts hidden; show and hide the shade.
struct Overlay {
    GameObject& root;
    GameObject& card;
};
Overlay MakeOverlay(World& world, GameObject& canvas, std::string name, const kit::Box& card,
                    const kit::CardLook& look = kit::look::board);

// The parent gate as an overlay ("Parent Gate"): a question for grown-ups, four answer buttons
// ("Answer 1" to "Answer 4") and "Not now".
ParentGate& MakeParentGate(World& world, GameObject& canvas);

// An overlay with a heading, a sentence and one "OK" button that closes it.
Overlay MakeNotice(World& world, GameObject& canvas, std::string name, std::string heading,
                   std::string text);

}  // namespace zalvoria
