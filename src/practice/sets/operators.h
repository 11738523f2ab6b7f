#pragma once

#include <string_view>

namespace zalvoria {

// The operation a practice scene is authored for. It picks the sign that is drawn (whatever the
// line says) and, for `divide`, the long-division form.
enum class Operators { add = 0, minus = 1, multiply = 2, divide = 3 };

// The sign drawn beside the last operand: "+", "-", "x" (small latin x), "÷" (U+00F7).
constexpr std::string_view SignText(Operators operators) {
    switch (operators) {
        case Operators::add:
            return "+";
        case Operators::minus:
            return "-";
        case Operators::multiply:
            return "x";
        case Operators::divide:
            return "\u00f7";
    }
    return "+";
}

}  // namespace zalvoria
