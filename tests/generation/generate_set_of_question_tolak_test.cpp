// Addition and subtraction sets: the draws of each number kind, answers that never go below
// zero, the uniqueness rule, and the scan of difficulty entries.
#include "generation/generate_set_of_question_tolak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generation/generation_error.h"
#include "one_level.h"
#include "question_lines.h"

namespace zalvoria {
namespace {

using Tolak = GenerateSetOfQuestionTolak;
using testing::ExpectSound;
using testing::NumbersOf;
using testing::OneLevel;
using testing::Value;

Tolak::Level Whole(Tolak::MinMaxWholeNumber range, std::int32_t operands = 2) {
    auto level = testing::LevelOfKind<Tolak::Level>(NumberKind::whole, operands);
    level.minMaxWholeNumber = {range};
    return level;
}

Tolak::Level Decimal(Tolak::MinMaxDecimalNumber range, std::int32_t operands = 2,
                     NumberKind kind = NumberKind::decimal) {
    auto level = testing::LevelOfKind<Tolak::Level>(kind, operands);
    level.minMaxDecimalNumber = {range};
    return level;
}

std::vector<std::string> Made(Tolak generator) {
    generator.Start();
    return generator.setOfQuestion;
}

Tolak Generator(Tolak::Operators operators, Tolak::Level level, std::int32_t questions,
                int decimalPlace = 1) {
    Tolak generator = OneLevel<Tolak>(operators, std::move(level), questions);
    generator.decimalPlace = decimalPlace;
    return generator;
}

// The amount taken away: every operand after the first.
double Taken(const testing::QuestionNumbers& numbers) {
    double taken = 0;
    for (std::size_t i = 1; i < numbers.operands.size(); ++i) {
        taken += Value(numbers.operands[i]);
    }
    return taken;
}

TEST(Subtraction, WholeAnswersLieFromMinBelowMaxWhateverIsTakenAway) {
    struct Case {
        std::int32_t operands;
        std::int32_t min;
        std::int32_t max;
        std::int32_t questions;
    };
    const Case cases[] = {{2, 0, 10, 80}, {3, 10, 50, 500}, {5, 1, 20, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.operands) + " operands");
        const auto lines = Made(Generator(Tolak::Operators::minus,
                                          Whole({999, c.min, c.max}, c.operands), c.questions));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.questions));
        ExpectSound(lines, "minus");
        for (const std::string& line : lines) {
            const auto numbers = NumbersOf(line);
            ASSERT_EQ(numbers.operands.size(), static_cast<std::size_t>(c.operands));
            for (std::size_t i = 1; i < numbers.operands.size(); ++i) {
                EXPECT_GE(Value(numbers.operands[i]), c.min) << line;
                EXPECT_LT(Value(numbers.operands[i]), c.max) << line;
            }
            EXPECT_GE(Value(numbers.answer), c.min) << line;
            EXPECT_LT(Value(numbers.answer), c.max) << line;
        }
    }
}

// The first operand is drawn above the amount taken away, so the answer is at least min plus
// that amount (up to the rounding of the first operand); for 30.5 taken from a range of 1 to
// 100, the answer lies from 31.5 to 100.
TEST(Subtraction, DecimalAnswersAreAtLeastWhatIsTakenAway) {
    for (const NumberKind kind : {NumberKind::decimal, NumberKind::mixed}) {
        SCOPED_TRACE(kind == NumberKind::decimal ? "decimal" : "mixed");
        const auto lines =
            Made(Generator(Tolak::Operators::minus, Decimal({999, 1.0f, 100.0f}, 2, kind), 500));
        ExpectSound(lines, "minus");
        for (const std::string& line : lines) {
            const auto numbers = NumbersOf(line);
            const double taken = Taken(numbers);
            const double answer = Value(numbers.answer);
            // A mixed first operand rounded to whole moves the answer by up to a half.
            const double slack = kind == NumberKind::decimal ? 0.06 : 0.51;
            if (1 + taken <= 100) {
                EXPECT_GE(answer, 1 + taken - slack) << line;
                EXPECT_LE(answer, 100 + slack) << line;
            }
        }
    }
}

// More taken away than the range is wide: the first operand's draw runs between its bounds the
// other way round, and the answer still does not go below zero.
TEST(Subtraction, AnswersStayAboveZeroWhenMoreIsTakenAwayThanTheRangeHolds) {
    for (const NumberKind kind : {NumberKind::decimal, NumberKind::mixed}) {
        const auto lines =
            Made(Generator(Tolak::Operators::minus, Decimal({999, 0.0f, 5.0f}, 4, kind), 500, 2));
        ExpectSound(lines, "minus");
    }
}

// Digits, ".", then exactly `places` digits.
bool HasPlaces(std::string_view number, int places) {
    const std::size_t point = number.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return point != std::string_view::npos && digits(number.substr(0, point)) &&
           digits(number.substr(point + 1)) &&
           number.size() - point - 1 == static_cast<std::size_t>(places);
}

TEST(Addition, DecimalNumbersAreAllWrittenWithTheSetsPlaces) {
    // decimalPlace and the places written: values other than 1 and 2 write three, so whole
    // draws (such as 7 with one place, or every draw with none) are written 7.0 or 7.000.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 3}};
    for (const auto& [decimalPlace, places] : cases) {
        SCOPED_TRACE(decimalPlace);
        const auto lines = Made(
            Generator(Tolak::Operators::add, Decimal({999, 1.0f, 9.0f}, 3), 100, decimalPlace));
        ExpectSound(lines, "add");
        for (const std::string& line : lines) {
            const auto numbers = NumbersOf(line);
            for (const std::string_view operand : numbers.operands) {
                EXPECT_TRUE(HasPlaces(operand, places)) << line;
            }
            EXPECT_TRUE(HasPlaces(numbers.answer, places)) << line;
        }
    }
}

TEST(Addition, MixedLinesHoldWholeAndDecimalOperandsInTheGeneralForm) {
    const auto lines = Made(
        Generator(Tolak::Operators::add, Decimal({999, 1.0f, 100.0f}, 3, NumberKind::mixed), 300));
    ExpectSound(lines, "add");
    int whole = 0;
    int decimal = 0;
    for (const std::string& line : lines) {
        for (const std::string_view operand : NumbersOf(line).operands) {
            if (operand.find('.') == std::string_view::npos) {
                ++whole;
            } else {
                ++decimal;
                EXPECT_NE(operand.back(), '0') << line;
            }
        }
    }
    EXPECT_GT(whole, 300);
    EXPECT_GT(decimal, 300);
}

// From 1 to 3 there are only 9 lines: a repeated line is drawn again until it is new, each
// with its own sum; the 10th question finds none and stops the run, naming where.
TEST(Addition, RepeatedLinesAreDrawnAgainUntilTheRangeRunsOut) {
    Tolak generator = Generator(Tolak::Operators::add, Whole({999, 1, 4}), 20);
    try {
        generator.Start();
        FAIL() << "the run went on past the last distinct line";
    } catch (const GenerationError& error) {
        EXPECT_NE(
            std::string(error.what()).find("easy level 1, minMaxWholeNumber[0], question 9: "),
            std::string::npos)
            << error.what();
    }
    ASSERT_EQ(generator.setOfQuestion.size(), 9u);
    ExpectSound(generator.setOfQuestion, "add");
}

TEST(Addition, AWholeSumPast32BitsStopsTheRunInsteadOfWrapping) {
    Tolak generator =
        Generator(Tolak::Operators::add, Whole({999, 1'500'000'000, 2'000'000'000}), 10);
    EXPECT_THROW(generator.Start(), GenerationError);
    EXPECT_TRUE(generator.setOfQuestion.empty());
}

// Every matching difficulty entry is generated in turn, unless the set's text resource is
// given, which stops the scan after the first.
TEST(GenerateSetOfQuestionTolak, HandlesEveryMatchingEntryUnlessItsTextIsGiven) {
    Tolak generator = Generator(Tolak::Operators::add, Whole({999, 10, 100}), 50);
    Tolak::Level other = Whole({999, 100, 1000});
    other.level = 1;
    generator.gameplayType.push_back({Tolak::Gameplay::hard, {other}});
    generator.gameplayType.push_back({Tolak::Gameplay::easy, {other}});

    const auto both = Made(generator);
    ASSERT_EQ(both.size(), 100u);
    EXPECT_EQ(NumbersOf(both[49]).operands[0].size(), 2u);
    EXPECT_EQ(NumbersOf(both[50]).operands[0].size(), 3u);

    generator.textAssetQuestion = "sets/add/easy-set1.txt";
    EXPECT_EQ(Made(generator).size(), 50u);
}

TEST(GenerateSetOfQuestionTolak, MakesNothingForOtherOperations) {
    for (const auto operators : {Tolak::Operators::multiply, Tolak::Operators::divide}) {
        EXPECT_TRUE(Made(Generator(operators, Whole({999, 10, 100}), 10)).empty());
    }
}

}  // namespace
}  // namespace zalvoria
