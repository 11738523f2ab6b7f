/*
 * Finds out whether the keypad and the check can take an answer, and words the refusal for two
 * readers. KeypadAnswer makes the text to type, FaultOf turns its refusal into one Fault, and
 * AnswerProblem and AnswerProblemForChild each map that Fault to a sentence, so both give the same
 * reason for the same answer.
 */
#include "practice/sets/playable_answer.h"

#include "platform/services/number_text.h"
#include "practice/sets/answer_check.h"

namespace zalvoria {

namespace {
std::string_view Trimmed(std::string_view text) {
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos) {
        return {};
    }
    return text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
}

// The ways an answer can be beyond the keypad and the check.
enum class Fault { none, missing, tooLarge, notANumber, belowZero };

// The order of the tests matters: each case relies on the earlier ones having been ruled out, and
// belowZero is simply what is left, such as "-5", which reads well but has no keypad text.
Fault FaultOf(std::string_view answer) {
    if (KeypadAnswer(answer)) {
        return Fault::none;
    }
    const std::string_view text = Trimmed(answer);
    if (text.empty()) {
        return Fault::missing;
    }
    // Comparing the text with itself asks only whether the check can read it; a readable text
    // equals itself.
    if (CompareAnswers(text, text) == Verdict::none) {
        // Without a point the check reads 32-bit whole numbers, so 3000000000 gives none there but
        // still parses as a double: too large, not a broken number.
        return ParseDouble(text) ? Fault::tooLarge : Fault::notANumber;
    }
    return Fault::belowZero;
}
}  // namespace

std::optional<std::string> KeypadAnswer(std::string_view answer) {
    std::string_view keys = Trimmed(answer);
    // The keypad has no sign keys; a "+" or the "-" of a zero changes nothing the check sees.
    if (!keys.empty() && (keys.front() == '+' || keys.front() == '-')) {
        keys.remove_prefix(1);
    }
    if (keys.empty() || keys.find_first_not_of("0123456789.") != std::string_view::npos) {
        return std::nullopt;
    }
    // Compared with the untouched answer, sign included, so a minus that mattered is caught: "5"
    // is wrong against "-5".
    if (CompareAnswers(keys, answer) != Verdict::correct) {
        return std::nullopt;
    }
    return std::string(keys);
}

std::optional<std::string> AnswerProblem(std::string_view answer) {
    const std::string shown(Trimmed(answer));
    switch (FaultOf(answer)) {
        case Fault::none:
            return std::nullopt;
        case Fault::missing:
            return std::string("it has no answer");
        case Fault::tooLarge:
            return "its answer " + shown + " is too large for the whole-number check";
        case Fault::notANumber:
            return "its answer \"" + shown + "\" is not a number";
        case Fault::belowZero:
            // Leaves the switch for the return below, so that every path through the function ends
            // in a return.
            break;
    }
    return "its answer " + shown + " is below zero, and the keypad has no minus sign";
}

std::optional<std::string> AnswerProblemForChild(std::string_view answer) {
    switch (FaultOf(answer)) {
        case Fault::none:
            return std::nullopt;
        case Fault::missing:
            return std::string("Its answer is missing.");
        case Fault::tooLarge:
            return std::string("Its answer is too big to check.");
        case Fault::notANumber:
            return std::string("Its answer is not a number.");
        case Fault::belowZero:
            break;
    }
    return std::string("Its answer is below zero, and the keypad has no minus sign.");
}

}  // namespace zalvoria
