/*
 * Builds the box that shows the typed answer and the help button that carries its price. Each
 * function assembles kit pieces under the given parent and returns the label whose text changes,
 * so the caller can update it directly.
 */
#include "scenes/kit/answer_row.h"

#include <utility>

#include "platform/services/number_text.h"
#include "scenes/kit/buttons.h"
#include "scenes/kit/counter.h"

namespace zalvoria::kit {

namespace {
constexpr CardLook kAnswerBoxLook{colour::card, colour::digitKey, kEdge, radius::key};
}  // namespace

TextLabel& MakeAnswerBox(World& world, GameObject* parent, const Box& box, Vec2 typedSize) {
    GameObject& answerBox = MakeCard(world, parent, "Answer Box", box, kAnswerBoxLook);
    TextLabel& typed =
        MakeLabel(world, &answerBox, "Answer", {{0, 0}, typedSize}, "", {type::line, colour::ink});
    typed.fitFloor = type::legible;
    // Grouped as every count is; a written sum's columns above keep one digit a column.
    typed.groupDigits = true;
    return typed;
}

TextLabel& MakeHelpWithPrice(World& world, GameObject* parent, const Box& box,
                             const HelpPriceLook& look, int price, std::function<void()> onClick) {
    Button& reveal = MakeButton(world, parent, "Reveal", box, "Help", look.key, std::move(onClick));
    GameObject& help = reveal.gameObject();
    // MakeButton creates "Label" only for a look without art, so `look.key` must have none. The
    // caption first fills the whole button and is moved here to make room for the price.
    GameObject& caption = *help.Find("Label");
    caption.localPosition = look.caption.at;
    caption.size = look.caption.size;
    // The counter is a child of the button, so `look.price` is measured from the button's centre.
    return MakeCounter(world, &help, "Price", look.price, "gem", FormatInt(price),
                       {type::small, look.priceColour, TextAlign::left});
}

}  // namespace zalvoria::kit
