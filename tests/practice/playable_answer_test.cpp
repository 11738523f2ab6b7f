/*
 * A table of answer tokens goes through KeypadAnswer and AnswerProblem, and each row pins both
 * results, so the keys to type and the reason for refusal are checked against each other.
 */
#include "practice/sets/playable_answer.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

TEST(PlayableAnswer, AnAnswerIsPlayableWhenTheKeypadCanTypeWhatTheCheckTakes) {
    struct Case {
        const char* answer;
        const char* keys;     // nullptr when no keys give it
        const char* problem;  // nullptr when it is playable
    };
    // Zeros at either end stay in the keys, a leading plus is dropped, and "-0" passes as "0"
    // because it is not below zero. 2147483647 is the largest 32-bit signed value.
    const Case cases[] = {
        {"46", "46", nullptr},
        {"0408", "0408", nullptr},
        {"2.50", "2.50", nullptr},
        {"2147483647", "2147483647", nullptr},
        {"+5", "5", nullptr},
        {"-0", "0", nullptr},
        {"-2", nullptr, "its answer -2 is below zero, and the keypad has no minus sign"},
        {"-2.5", nullptr, "its answer -2.5 is below zero, and the keypad has no minus sign"},
        {"9999800001", nullptr, "its answer 9999800001 is too large for the whole-number check"},
        {"", nullptr, "it has no answer"},
        {"x", nullptr, "its answer \"x\" is not a number"},
        {".", nullptr, "its answer \".\" is not a number"},
        {"4\xE2\x80\x8B", nullptr, "its answer \"4\xE2\x80\x8B\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The "(none)" text stands for an absent result on both sides, which also keeps a null
        // pointer out of the string comparison.
        EXPECT_EQ(KeypadAnswer(c.answer).value_or("(none)"), c.keys ? c.keys : "(none)");
        EXPECT_EQ(AnswerProblem(c.answer).value_or("(none)"), c.problem ? c.problem : "(none)");
    }
}

}  // namespace
}  // namespace zalvoria
