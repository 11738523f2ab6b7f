// The question loop both generators share: which range record and operand count each question
// number gets, how many lines come out, and how they are collected.
#include "generation/question_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/generate_set_of_question_tolak.h"
#include "one_level.h"
#include "question_lines.h"

namespace zalvoria {
namespace {

using Tolak = GenerateSetOfQuestionTolak;
using testing::NumbersOf;
using testing::OneLevel;

Tolak::Level WholeLevel(std::vector<Tolak::MinMaxWholeNumber> ranges,
                        std::vector<std::int32_t> lastQuestionOfCount = {999},
                        std::vector<std::int32_t> counts = {2}) {
    Tolak::Level level;
    level.isWholeNumber = true;
    level.difficulityBasedOnCurrentTotalExpression = std::move(lastQuestionOfCount);
    level.totalOperand = std::move(counts);
    level.minMaxWholeNumber = std::move(ranges);
    return level;
}

// Digits of the first operand: the three ranges below have 2, 3 and 4 digit numbers.
std::size_t FirstOperandDigits(const std::string& line) {
    return NumbersOf(line).operands.front().size();
}

TEST(QuestionLoop, EachQuestionNumberUsesTheFirstRangeRecordThatReachesIt) {
    Tolak generator =
        OneLevel<Tolak>(Tolak::Operators::add,
                        WholeLevel({{99, 10, 100}, {499, 100, 1000}, {999, 1000, 10000}}), 1000);
    generator.Start();
    ASSERT_EQ(generator.setOfQuestion.size(), 1000u);
    for (int k = 0; k < 1000; ++k) {
        const std::size_t digits = k <= 99 ? 2 : k <= 499 ? 3 : 4;
        ASSERT_EQ(FirstOperandDigits(generator.setOfQuestion[k]), digits) << "question " << k;
    }
}

TEST(QuestionLoop, QuestionsPastTheLastRangeRecordGetNoLine) {
    struct Case {
        std::int32_t lastRecord;
        std::int32_t questions;
        std::size_t lines;
    };
    const Case cases[] = {
        {499, 1000, 500},
        {999, 300, 300},
        {999, 0, 0},
        {999, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastRecord) + " / " + std::to_string(c.questions));
        Tolak generator =
            OneLevel<Tolak>(Tolak::Operators::add,
                            WholeLevel({{99, 10, 100}, {c.lastRecord, 100, 1000}}), c.questions);
        generator.allQuestion = "authored";
        generator.Start();
        EXPECT_EQ(generator.setOfQuestion.size(), c.lines);
        if (c.lines == 0) {
            EXPECT_EQ(generator.allQuestion, "authored");
        }
    }
}

// The count list is read index for index with the list of last question numbers; a question
// with no qualifying entry, or an entry without a count, keeps the count it had before (the
// configured one at the first question).
TEST(QuestionLoop, OperandCountStepsUpAlongTheSchedule) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> lastQuestionOfCount;
        std::vector<std::int32_t> counts;
        std::int32_t configured;
        // Operand counts of questions 0, 499, 500 and 999.
        std::vector<std::size_t> expected;
    };
    const Case cases[] = {
        {"two then three", {499, 999}, {2, 3}, 2, {2, 2, 3, 3}},
        {"three steps", {0, 499, 999}, {2, 3, 4}, 5, {2, 3, 4, 4}},
        {"schedule ends early", {499}, {3}, 2, {3, 3, 3, 3}},
        {"count list ends early", {499, 999}, {4}, 2, {4, 4, 4, 4}},
        {"no schedule", {}, {}, 3, {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tolak generator =
            OneLevel<Tolak>(Tolak::Operators::add,
                            WholeLevel({{999, 10, 100}}, c.lastQuestionOfCount, c.counts), 1000);
        generator.totalOperand = c.configured;
        generator.Start();
        ASSERT_EQ(generator.setOfQuestion.size(), 1000u);
        const int questions[] = {0, 499, 500, 999};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(NumbersOf(generator.setOfQuestion[questions[i]]).operands.size(),
                      c.expected[i])
                << "question " << questions[i];
        }
    }
}

// setOfQuestion starts empty at every start; allQuestion keeps what it held and gets each
// line after a line feed.
TEST(QuestionLoop, LinesAreCollectedInOrderAfterTheAuthoredText) {
    Tolak generator = OneLevel<Tolak>(Tolak::Operators::add, WholeLevel({{999, 10, 100}}), 3);
    generator.allQuestion = "authored";
    generator.Start();
    const std::vector<std::string> first = generator.setOfQuestion;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(generator.allQuestion, "authored\n" + first[0] + "\n" + first[1] + "\n" + first[2]);

    const std::string afterFirst = generator.allQuestion;
    generator.Start();
    ASSERT_EQ(generator.setOfQuestion.size(), 3u);
    std::string expected = afterFirst;
    for (const std::string& line : generator.setOfQuestion) {
        expected += "\n" + line;
    }
    EXPECT_EQ(generator.allQuestion, expected);
}

TEST(QuestionLoop, TheSameSeedMakesTheSameSet) {
    const auto make = [](std::uint64_t seed) {
        Tolak generator =
            OneLevel<Tolak>(Tolak::Operators::add, WholeLevel({{999, 10, 1000}}), 200, seed);
        generator.Start();
        return generator.setOfQuestion;
    };
    EXPECT_EQ(make(7), make(7));
    EXPECT_NE(make(7), make(8));
}

}  // namespace
}  // namespace zalvoria
