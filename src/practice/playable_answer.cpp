/*
 * Decides whether an answer can be typed with digits and a point alone, and words the reason when
 * it cannot. KeypadAnswer builds the candidate text and lets CompareAnswers judge it;
 * AnswerProblem asks KeypadAnswer first and sorts only what it refused.
 */
#include "practice/playable_answer.h"

#include "platform/services/number_text.h"
#include "practice/answer_check.h"

namespace zalvoria {

namespace {
std::string_view Trimmed(std::string_view text) {
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos) {
        return {};
    }
    return text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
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
    // The sign came off without a look at the value, so the check decides: "-5" leaves "5", which
    // is wrong against -5, while "-0" leaves "0", which is equal.
    if (CompareAnswers(keys, answer) != Verdict::correct) {
        return std::nullopt;
    }
    return std::string(keys);
}

std::optional<std::string> AnswerProblem(std::string_view answer) {
    if (KeypadAnswer(answer)) {
        return std::nullopt;
    }
    const std::string_view text = Trimmed(answer);
    const std::string shown(text);
    if (text.empty()) {
        return std::string("it has no answer");
    }
    // A text compared with itself gives none only when it cannot be read, as 3000000000 cannot in
    // 32 bits.
    if (CompareAnswers(text, text) == Verdict::none) {
        if (ParseDouble(text)) {
            return "its answer " + shown + " is too large for the whole-number check";
        }
        return "its answer \"" + shown + "\" is not a number";
    }
    return "its answer " + shown + " is below zero, and the keypad has no minus sign";
}

}  // namespace zalvoria
