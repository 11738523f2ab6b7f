#pragma once

#include <functional>

#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// The pieces beside the keypad of a screen that takes typed answers.

// The box the typed answer shows in: "Answer Box", a white card with the digit keys' edge, and
// its label "Answer" (`typedSize`) in the line size, thousands grouped. A long answer shrinks
// down to the legible size and past that shows its end, the digits typed last. Returns the label.
TextLabel& MakeAnswerBox(World& world, GameObject* parent, const Box& box, Vec2 typedSize);

// Where the help button's pieces stand inside it, and the price's colour on its fill.
struct HelpPriceLook {
    KeyLook key;
    Box caption;  // "Help"
    Box price;    // the price beside a gem
    Color priceColour = colour::ink;
};

// The help that shows an answer for gems: "Reveal", its caption "Help" and its price as a
// counter ("Price") beside it. Returns the price's label, for a price that changes.
TextLabel& MakeHelpWithPrice(World& world, GameObject* parent, const Box& box,
                             const HelpPriceLook& look, int price, std::function<void()> onClick);

}  // namespace zalvoria::kit
