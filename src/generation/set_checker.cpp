/*
 * Judges question lines by working them out again in exact decimals. CheckSetText splits a text
 * into lines and passes each non-empty one to CheckQuestionLine, which checks the shape, then the
 * numbers, then the answer, and returns the first problem it meets. The checks across the whole
 * set, line count and repeats, stay in CheckSetText.
 */
#include "generation/set_checker.h"

#include <optional>
#include <unordered_set>

#include "generation/exact_decimal.h"
#include "generation/split_text.h"

namespace zalvoria {

namespace {

constexpr std::size_t kMostProblems = 50;

std::string_view SignOf(std::string_view operation) {
    if (operation == "add") {
        return "+";
    }
    if (operation == "minus") {
        return "-";
    }
    if (operation == "multiply") {
        return "x";
    }
    // Any name but the three above gets the division sign, while CheckQuestionLine tests for
    // "divide" itself, so callers must pass one of the four names.
    return "\u00F7";
}

}  // namespace

std::optional<std::string> CheckQuestionLine(std::string_view line, std::string_view operation,
                                             bool allowNegative) {
    const std::vector<std::string_view> tokens = SplitText(line, ' ');
    // operand (sign operand)+ = answer: 5, 7, 9 or 11 tokens for 2 to 5 operands.
    const std::size_t count = tokens.size();
    if (count < 5 || count > 11 || count % 2 == 0) {
        return "has " + std::to_string(count) + " tokens; a question has 5, 7, 9 or 11";
    }
    if (operation == "divide" && count != 5) {
        return std::string("a division question has exactly 2 operands");
    }
    // The count test above has to come first: with at least 5 tokens, count - 2 is in range.
    if (tokens[count - 2] != "=") {
        return std::string("has no \"=\" before its answer");
    }
    const std::string_view sign = SignOf(operation);
    std::vector<ExactDecimal> operands;
    // Stops before the "=" and the answer: of the 5 tokens in "7 + 8 = 15" only 0 to 2 are read,
    // with operands at even places and signs at odd ones.
    for (std::size_t i = 0; i + 2 < count; ++i) {
        if (i % 2 == 1) {
            if (tokens[i] != sign) {
                return "has the sign \"" + std::string(tokens[i]) + "\" where \"" +
                       std::string(sign) + "\" belongs";
            }
            continue;
        }
        const std::optional<ExactDecimal> operand = ExactDecimal::Parse(tokens[i]);
        if (!operand) {
            return "operand \"" + std::string(tokens[i]) + "\" is no number";
        }
        operands.push_back(*operand);
    }
    const std::optional<ExactDecimal> answer = ExactDecimal::Parse(tokens[count - 1]);
    if (!answer) {
        return "answer \"" + std::string(tokens[count - 1]) + "\" is no number";
    }

    ExactDecimal expected = operands[0];
    for (std::size_t i = 1; i < operands.size(); ++i) {
        if (operation == "add") {
            expected = expected + operands[i];
        } else if (operation == "minus") {
            expected = expected - operands[i];
        } else if (operation == "multiply") {
            expected = expected * operands[i];
        }
    }
    if (operation == "divide") {
        // Exact quotients only: the answer times the divisor gives the dividend back.
        if (operands[1].IsZero()) {
            return std::string("divides by 0");
        }
        // Multiplying back needs no rounding: 6.25 x 2 gives 12.5 and passes, while 3.33 x 3 gives
        // 9.99 and fails for a dividend of 10.
        if (!(*answer * operands[1] == operands[0])) {
            return "answer " + answer->ToString() + " is not the exact quotient";
        }
        return std::nullopt;
    }
    if (!(*answer == expected)) {
        return "answer " + answer->ToString() + " should be " + expected.ToString();
    }
    if (operation == "minus" && answer->IsNegative() && !allowNegative) {
        return std::string("has a negative answer");
    }
    return std::nullopt;
}

std::vector<std::string> CheckSetText(std::string_view text, const SetCheck& check) {
    std::vector<std::string> problems;
    const auto report = [&problems](std::string problem) {
        // Checking goes on past the limit but later problems are dropped, so 50 messages may stand
        // for more.
        if (problems.size() < kMostProblems) {
            problems.push_back(std::move(problem));
        }
    };

    const std::vector<std::string_view> lines = SplitText(text, '\n');
    if (lines.size() != check.expectedLines) {
        report("the set has " + std::to_string(lines.size()) + " lines, not " +
               std::to_string(check.expectedLines));
    }
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (lines[i].empty()) {
            report(where + "is empty");
            continue;
        }
        if (const std::optional<std::string> problem =
                CheckQuestionLine(lines[i], check.operation, check.allowNegative)) {
            report(where + *problem);
        }
        // The insert comes first in the test, so the line is recorded whether or not repeats are
        // allowed. A malformed line gets here too and can be reported twice.
        if (!seen.insert(lines[i]).second && !check.allowRepeats) {
            report(where + "repeats an earlier line");
        }
    }
    return problems;
}

}  // namespace zalvoria
