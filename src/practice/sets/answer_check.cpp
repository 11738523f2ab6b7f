/*
 * Judges a typed answer by value: CompareAnswers picks the whole-number or the decimal reading,
 * and CompareWith applies that one parser to both texts.
 */
#include "practice/sets/answer_check.h"

#include "platform/services/number_text.h"

namespace zalvoria {

namespace {
template <class Parse>
Verdict CompareWith(Parse parse, std::string_view playerAnswer, std::string_view answer) {
    const auto typed = parse(playerAnswer);
    const auto expected = parse(answer);
    // An unreadable text on either side gives no verdict, even when both texts are identical.
    if (!typed || !expected) {
        return Verdict::none;
    }
    return *typed == *expected ? Verdict::correct : Verdict::wrong;
}
}  // namespace

Verdict CompareWholeNumbers(std::string_view playerAnswer, std::string_view answer) {
    return CompareWith(ParseInt32, playerAnswer, answer);
}

Verdict CompareDecimals(std::string_view playerAnswer, std::string_view answer) {
    return CompareWith(ParseDouble, playerAnswer, answer);
}

Verdict CompareAnswers(std::string_view playerAnswer, std::string_view answer) {
    // One point is enough to read both as decimals: "3" against "3.0" as whole numbers would give
    // none.
    if (playerAnswer.find('.') != std::string_view::npos ||
        answer.find('.') != std::string_view::npos) {
        return CompareDecimals(playerAnswer, answer);
    }
    return CompareWholeNumbers(playerAnswer, answer);
}

}  // namespace zalvoria
