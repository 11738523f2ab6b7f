#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// What a shipped question set must be: every line well formed for its operation, every answer
// exactly what its operands give (worked in exact decimals, never doubles), subtraction never
// below zero, no line twice unless allowed, and the expected number of lines.
struct SetCheck {
    // "add", "minus", "multiply" or "divide": selects the operator sign and the arithmetic.
    std::string operation;
    std::size_t expectedLines = 1000;
    // Division sets may hold a line more than once.
    bool allowRepeats = false;
    // A subtraction below zero: never in a shipped set (the keypad has no "-"), but made by a
    // range that reaches below zero.
    bool allowNegative = false;
};

// The problem with one question line ("answer 21.0172934532166 should be 21.01729345321656"),
// or nothing when the line is sound.
std::optional<std::string> CheckQuestionLine(std::string_view line, std::string_view operation,
                                             bool allowNegative = false);

// One message per problem ("line 12: ..."), at most 50; empty for a sound set.
std::vector<std::string> CheckSetText(std::string_view text, const SetCheck& check);

}  // namespace zalvoria
