#pragma once

#include <string>
#include <string_view>

#include "practice/sets/operators.h"
#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// The sign a screen draws for an operation, as printed in a school book: "+", "−" (the minus
// sign, U+2212, as wide as the plus), "×" (U+00D7) and "÷" (U+00F7). Question lines keep their
// own plain tokens; only what is drawn beside the numbers uses these.
constexpr std::string_view DrawnSign(Operators operators) {
    switch (operators) {
        case Operators::add:
            return "+";
        case Operators::minus:
            return "\u2212";
        case Operators::multiply:
            return "\u00d7";
        case Operators::divide:
            return "\u00f7";
    }
    return "+";
}

// The sign is drawn a little larger than the digits beside it, in the sign colour.
inline constexpr TextStyle kSignStyle{type::sign, colour::sign};
// The same on the question board, which keeps its size with the player's text size.
inline constexpr TextStyle kBoardSignStyle{type::sign, colour::sign, TextAlign::center, true,
                                           false};

// A label showing the operation's drawn sign, large.
TextLabel& MakeOperationSign(World& world, GameObject* parent, std::string name, const Box& box,
                             Operators operators, const TextStyle& style = kSignStyle);

}  // namespace zalvoria::kit
