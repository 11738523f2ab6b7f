#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// Whether a question's answer can be given at all: the keypad has the digits and "." only, and
// the check takes whole numbers within 32 bits and decimals. A slot whose answer fails either
// would hold the child for ever, so the practice says it cannot be played and lets them go on.

// A text of keypad keys that the check takes as `answer` ("46" for "46", "0" for "-0", "5" for
// "+5"); nullopt when no such text exists (a negative answer, one beyond 32 bits, an empty or
// broken one).
std::optional<std::string> KeypadAnswer(std::string_view answer);

// Why `answer` cannot be given, in a few words for the self-checking run ("its answer -5 is
// below zero, and the keypad has no minus sign"); nullopt when KeypadAnswer has a text for it.
std::optional<std::string> AnswerProblem(std::string_view answer);

// The same reason as one short sentence a child reads under "This question cannot be played"
// ("Its answer is below zero, and the keypad has no minus sign."); nullopt as AnswerProblem.
std::optional<std::string> AnswerProblemForChild(std::string_view answer);

}  // namespace zalvoria
