#pragma once

#include <string_view>

namespace zalvoria {

enum class Verdict { correct, wrong, none };

// Compares what the player typed with a question's answer. When either text holds a ".", both
// are read as doubles, otherwise as signed 32-bit whole numbers; values are compared, so
// leading zeros and trailing fractional zeros make no difference ("0408" is 408, "2.50" is
// 2.5, "3" is "3.0"). A text that is no number (empty, a stray character, a lone ".") or a
// whole number outside 32 bits gives no verdict at all.
Verdict CompareAnswers(std::string_view playerAnswer, std::string_view answer);

// The two comparisons CompareAnswers chooses between.
Verdict CompareWholeNumbers(std::string_view playerAnswer, std::string_view answer);
Verdict CompareDecimals(std::string_view playerAnswer, std::string_view answer);

}  // namespace zalvoria
