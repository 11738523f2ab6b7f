#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "generation/set_checker.h"
#include "generation/split_text.h"
#include "platform/services/number_text.h"

namespace zalvoria::testing {

// Reading question lines back in tests.

inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    return SplitText(text, separator);
}

// The numbers of a question line "a op b op c = answer": the operands in order, then the answer.
struct QuestionNumbers {
    std::vector<std::string_view> operands;
    std::string_view answer;
};

inline QuestionNumbers NumbersOf(std::string_view line) {
    const std::vector<std::string_view> tokens = Split(line, ' ');
    QuestionNumbers numbers;
    for (std::size_t i = 0; i + 2 < tokens.size(); i += 2) {
        numbers.operands.push_back(tokens[i]);
    }
    numbers.answer = tokens.back();
    return numbers;
}

inline double Value(std::string_view number) {
    return ParseDouble(number).value();
}

// Every line well formed with its exact answer, no line twice outside division: the check the
// shipped sets pass.
inline void ExpectSound(const std::vector<std::string>& lines, const std::string& operation) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    for (const std::string& problem :
         CheckSetText(text, SetCheck{operation, lines.size(), operation == "divide"})) {
        ADD_FAILURE() << problem;
    }
}

}  // namespace zalvoria::testing
