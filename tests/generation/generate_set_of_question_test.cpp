// Multiplication and division sets: the operand draws of each number kind, the answers, and
// how a run ends when a range cannot give what it is asked for.
#include "generation/generate_set_of_question.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "generation/generation_error.h"
#include "one_level.h"
#include "question_lines.h"

namespace zalvoria {
namespace {

using Gsoq = GenerateSetOfQuestion;
using testing::ExpectSound;
using testing::NumbersOf;
using testing::OneLevel;
using testing::Value;

// Judges the text, not the value: "4" is whole but "4.0" is not, so a stray ".0" in a line counts
// as a decimal.
bool IsWhole(std::string_view number) {
    return number.find('.') == std::string_view::npos;
}

// The records in these tests read, in order: last question number, min, max, maxType2 and whether
// maxType2 is a fixed operand. {999, 2, 100, 10} thus serves questions 0 to 999.
Gsoq::Level Whole(std::vector<Gsoq::MinMaxWholeNumber> ranges, std::int32_t operands = 2) {
    auto level = testing::LevelOfKind<Gsoq::Level>(NumberKind::whole, operands);
    level.minMaxWholeNumber = std::move(ranges);
    return level;
}

// The records follow the same order as the whole ones, and fields left off the end take their
// defaults. The kind can be changed so that Mixed can build on this.
Gsoq::Level Decimal(std::vector<Gsoq::MinMaxDecimalNumber> ranges,
                    NumberKind kind = NumberKind::decimal) {
    auto level = testing::LevelOfKind<Gsoq::Level>(kind, 2);
    level.minMaxDecimalNumber = std::move(ranges);
    return level;
}

// The two lists go together by index: a decimal record's partner is the whole-number record at the
// same position.
Gsoq::Level Mixed(std::vector<Gsoq::MinMaxDecimalNumber> ranges,
                  std::vector<Gsoq::MinMaxWholeNumber> beside) {
    Gsoq::Level level = Decimal(std::move(ranges), NumberKind::mixed);
    level.minMaxWholeNumber = std::move(beside);
    return level;
}

// Works on a copy, so the caller's generator stays unstarted and can be used again. If Start
// throws, the lines made so far are lost with that copy; tests that want to see them call Start on
// their own generator.
std::vector<std::string> Made(Gsoq generator) {
    generator.Start();
    return generator.setOfQuestion;
}

TEST(Multiplication, WholeFirstOperandsComeFromMinToMaxAndLaterOnesBelowMaxType2) {
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::multiply, Whole({{999, 2, 100, 10}}, 3), 500));
    ASSERT_EQ(lines.size(), 500u);
    ExpectSound(lines, "multiply");
    for (const std::string& line : lines) {
        const auto numbers = NumbersOf(line);
        ASSERT_EQ(numbers.operands.size(), 3u) << line;
        EXPECT_GE(Value(numbers.operands[0]), 2) << line;
        // The upper bounds 100 and 10 are not drawn themselves, hence 99 here and 9 for the later
        // operands.
        EXPECT_LE(Value(numbers.operands[0]), 99) << line;
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_GE(Value(numbers.operands[i]), 2) << line;
            EXPECT_LE(Value(numbers.operands[i]), 9) << line;
        }
    }
}

TEST(Multiplication, AWholeDrawReachesItsLowerBoundButNeverItsUpperOne) {
    // Operands from 2 to 9 on both sides give 8 x 8 = 64 different lines, and lines do not repeat
    // in a multiplication set. Each first operand occurs in 8 of them, so a set without one of the
    // values could hold at most 56. With 60 lines all eight must appear, whatever the draws.
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::multiply, Whole({{999, 2, 10, 10}}), 60));
    std::set<double> firsts;
    for (const std::string& line : lines) {
        firsts.insert(Value(NumbersOf(line).operands[0]));
    }
    EXPECT_EQ(firsts, (std::set<double>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// A fixed 7 under first operands from 10 to 99 allows exactly 90 lines: the 91st question stops
// the run with a message naming where, and the 90 lines stay.
TEST(Multiplication, ARangeOutOfDistinctLinesStopsTheRunAndNamesTheQuestion) {
    Gsoq generator =
        OneLevel<Gsoq>(Gsoq::Operators::multiply, Whole({{999, 10, 100, 7, true}}), 100);
    // The message is compared as well as the type, which is why this is a try block and not
    // EXPECT_THROW.
    try {
        generator.Start();
        FAIL() << "the run went on past the last distinct line";
    } catch (const GenerationError& error) {
        EXPECT_STREQ(error.what(),
                     "easy level 1, minMaxWholeNumber[0], question 90: no new question line in "
                     "100000 draws; the range holds too few distinct questions for the question "
                     "numbers that use it");
    }
    // The lines made before the stop stay in the generator: questions 0 to 89 are the 90 lines,
    // and question 90 is the 91st.
    ASSERT_EQ(generator.setOfQuestion.size(), 90u);
    ExpectSound(generator.setOfQuestion, "multiply");
    for (const std::string& line : generator.setOfQuestion) {
        EXPECT_NE(line.find(" x 7 = "), std::string::npos) << line;
    }
}

TEST(Multiplication, AWholeProductPast32BitsStopsTheRunInsteadOfWrapping) {
    // Even the smallest product, 40000 x 60000 = 2,400,000,000, is above the signed 32-bit limit
    // of 2,147,483,647, so the first question already stops the run and no line is kept.
    Gsoq generator =
        OneLevel<Gsoq>(Gsoq::Operators::multiply, Whole({{999, 40000, 50000, 60000, true}}), 10);
    EXPECT_THROW(generator.Start(), GenerationError);
    EXPECT_TRUE(generator.setOfQuestion.empty());
}

TEST(Multiplication, DecimalFirstOperandsHaveTheirPlacesAndLaterOnesAreWhole) {
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::multiply, Decimal({{999, 1.0f, 100.0f, 10.0f}}), 500));
    ExpectSound(lines, "multiply");
    for (const std::string& line : lines) {
        const auto numbers = NumbersOf(line);
        const std::string_view first = numbers.operands[0];
        const std::size_t point = first.find('.');
        // A size of 2 from the point to the end is the point and one digit, as in "12.3". A draw
        // that rounds to a whole number has no point at all.
        EXPECT_TRUE(point == std::string_view::npos || first.size() - point == 2) << line;
        EXPECT_TRUE(IsWhole(numbers.operands[1])) << line;
        EXPECT_LE(Value(numbers.operands[1]), 10) << line;
        // The general form: no trailing zeros (2.5 x 4 = 10, never 10.0).
        EXPECT_NE(numbers.answer.back(), '.') << line;
        // Only an answer with a point is held to this, so "10" may end in 0 but "3.60" may not.
        EXPECT_FALSE(!IsWhole(numbers.answer) && numbers.answer.back() == '0') << line;
    }
}

TEST(Multiplication, MixedLinesHaveWholeOrDecimalFirstOperandsAndWholeLaterOnes) {
    const auto lines = Made(OneLevel<Gsoq>(
        Gsoq::Operators::multiply, Mixed({{999, 1.0f, 100.0f, 10.0f}}, {{999, 1, 100, 10}}), 400));
    ExpectSound(lines, "multiply");
    int wholeFirsts = 0;
    for (const std::string& line : lines) {
        const auto numbers = NumbersOf(line);
        wholeFirsts += IsWhole(numbers.operands[0]) ? 1 : 0;
        EXPECT_TRUE(IsWhole(numbers.operands[1])) << line;
    }
    // An even coin, and a decimal draw may still round to whole: about half or a little more.
    EXPECT_GT(wholeFirsts, 150);
    EXPECT_LT(wholeFirsts, 260);
}

// The fixed switch of a mixed level is the whole-number record's; the fixed value is the
// decimal record's.
TEST(Multiplication, MixedLevelsTakeTheFixedSwitchFromTheWholeRecordBeside) {
    // The fixed value 6.4 is written as 6, since later operands are whole. The 99 in the
    // whole-number record must not appear: that record gives its switch, not its value.
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::multiply,
                            Mixed({{999, 1.0f, 100.0f, 6.4f}}, {{999, 0, 0, 99, true}}), 100));
    ASSERT_EQ(lines.size(), 100u);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(" x 6 = "), std::string::npos) << line;
    }
}

TEST(Multiplication, AMixedLevelWithoutItsWholeRecordStopsAtTheFirstQuestionThatNeedsIt) {
    // Questions 0 to 9 have a record in both lists. Question 10 moves on to the decimal record at
    // index 1, where the whole-number list has ended, so ten lines are made before the stop.
    Gsoq generator = OneLevel<Gsoq>(
        Gsoq::Operators::multiply,
        Mixed({{9, 1.0f, 10.0f, 10.0f}, {999, 1.0f, 100.0f, 10.0f}}, {{9, 1, 10, 10}}), 50);
    try {
        generator.Start();
        FAIL() << "the run went on without the whole-number record";
    } catch (const GenerationError& error) {
        EXPECT_STREQ(error.what(),
                     "easy level 1, minMaxDecimalNumber[1], question 10: a mixed level needs "
                     "minMaxWholeNumber[1], which it lacks");
    }
    EXPECT_EQ(generator.setOfQuestion.size(), 10u);
}

TEST(Division, WholeDividendsGetADivisorThatDividesThemExactly) {
    // There are only 99 possible dividends for 1000 lines, so many come up again, which a division
    // set allows.
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::divide, Whole({{999, 1, 100, 10}}), 1000));
    ASSERT_EQ(lines.size(), 1000u);
    ExpectSound(lines, "divide");
    for (const std::string& line : lines) {
        const auto numbers = NumbersOf(line);
        const double dividend = Value(numbers.operands[0]);
        const double divisor = Value(numbers.operands[1]);
        EXPECT_GE(dividend, 1) << line;
        EXPECT_LE(dividend, 99) << line;
        EXPECT_GE(divisor, 1) << line;
        EXPECT_LE(divisor, 9) << line;
        // A prime above 9 has no other divisor in range.
        if (dividend == 97 || dividend == 89 || dividend == 53) {
            EXPECT_EQ(divisor, 1) << line;
        }
    }
}

TEST(Division, LinesMayRepeatWithinASet) {
    // The range allows the dividend 6 and the divisor 3, so one line is all there is. A
    // multiplication set would stop at its second question here; a division set writes the line
    // five times.
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::divide, Whole({{999, 6, 7, 3, true}}), 5));
    EXPECT_EQ(lines, std::vector<std::string>(5, "6 \u00F7 3 = 2"));
}

// Dividends with no divisor from 2 to 3 (5, 7, 25, 29, ...) are drawn again instead of trying
// divisors for ever.
TEST(Division, ADividendWithoutADivisorInRangeIsDrawnAgain) {
    // Dividends run from 2 to 29 and divisors from 2 to 3, so a dividend is usable only if it is a
    // multiple of 2 or 3.
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::divide, Whole({{999, 2, 30, 4}}), 1000));
    ASSERT_EQ(lines.size(), 1000u);
    ExpectSound(lines, "divide");
    std::set<double> dividends;
    for (const std::string& line : lines) {
        dividends.insert(Value(NumbersOf(line).operands[0]));
    }
    for (const double prime : {5, 7, 11, 13, 17, 19, 23, 29}) {
        EXPECT_EQ(dividends.count(prime), 0u) << prime;
    }
    // The top of the range still comes up when it has a divisor: 28 divides by 2.
    EXPECT_EQ(dividends.count(28), 1u);
}

TEST(Division, ARangeWithNoExactDivisionStopsTheRunAfterBoundedDraws) {
    // The only dividend is 5 and the divisor is fixed at 2. The run gives up after 1000 dividends,
    // so it ends with an error instead of a line with a remainder.
    Gsoq generator = OneLevel<Gsoq>(Gsoq::Operators::divide, Whole({{999, 5, 6, 2, true}}), 10);
    try {
        generator.Start();
        FAIL() << "the run made a line that does not divide exactly";
    } catch (const GenerationError& error) {
        EXPECT_STREQ(error.what(),
                     "easy level 1, minMaxWholeNumber[0], question 0: no dividend from 5 to 5 "
                     "divides exactly by the divisor 2 (1000 dividends drawn)");
    }
    EXPECT_TRUE(generator.setOfQuestion.empty());
}

TEST(Division, AFixedDecimalDivisorIsUsedWhateverTheCandidates) {
    // Equal bounds are allowed for a decimal range and give that one value, unlike a whole range,
    // whose upper bound is left out. The answer 3.125 keeps all its places.
    const auto lines = Made(
        OneLevel<Gsoq>(Gsoq::Operators::divide, Decimal({{999, 12.5f, 12.5f, 4.0f, true}}), 3));
    EXPECT_EQ(lines, std::vector<std::string>(3, "12.5 \u00F7 4 = 3.125"));
}

TEST(Division, DecimalDividendsArePairedWithTheirCandidateDivisors) {
    Gsoq generator = OneLevel<Gsoq>(Gsoq::Operators::divide, Decimal({{999, 12.4f, 12.4f}}), 200);
    generator.Start();
    // A set drops the repeats, so 200 lines come down to the four different pairings of the one
    // dividend 12.4.
    const std::set<std::string> made(generator.setOfQuestion.begin(),
                                     generator.setOfQuestion.end());
    EXPECT_EQ(made, (std::set<std::string>{"12.4 \u00F7 2 = 6.2", "12.4 \u00F7 4 = 3.1",
                                           "12.4 \u00F7 1 = 12.4", "12.4 \u00F7 12.4 = 1"}));
}

// A dividend of 0 offers itself as a divisor; a new dividend is drawn instead of dividing by 0.
TEST(Division, ADecimalLineNeverDividesByZero) {
    // Both bounds are 0, so the dividend is 0 in each line and only the divisor can vary.
    const auto lines =
        Made(OneLevel<Gsoq>(Gsoq::Operators::divide, Decimal({{999, 0.0f, 0.0f}}), 200));
    ASSERT_EQ(lines.size(), 200u);
    for (const std::string& line : lines) {
        EXPECT_NE(Value(NumbersOf(line).operands[1]), 0) << line;
    }
}

TEST(Division, MixedAndDecimalLevelsWriteTheSameLines) {
    const Gsoq::MinMaxDecimalNumber range{999, 1.0f, 100.0f};
    // The mixed level has no whole-number records at all. Multiplication would stop for want of
    // one, but division does not ask for it, and both levels then write the same 300 lines.
    EXPECT_EQ(Made(OneLevel<Gsoq>(Gsoq::Operators::divide, Decimal({range}), 300, 5)),
              Made(OneLevel<Gsoq>(Gsoq::Operators::divide, Mixed({range}, {}), 300, 5)));
}

TEST(Division, AQuestionWithOtherThanTwoOperandsStopsTheRun) {
    Gsoq generator = OneLevel<Gsoq>(Gsoq::Operators::divide, Whole({{999, 1, 100, 10}}, 3), 10);
    EXPECT_THROW(generator.Start(), GenerationError);
    EXPECT_TRUE(generator.setOfQuestion.empty());
}

TEST(GenerateSetOfQuestion, MakesNothingForOtherOperationsOrAMissingLevel) {
    Gsoq add = OneLevel<Gsoq>(Gsoq::Operators::add, Whole({{999, 1, 100, 10}}), 10);
    // A generator given an operation it does not make ends without an error and without lines; it
    // is the command line tool that turns the same mistake into a message.
    EXPECT_TRUE(Made(add).empty());
    Gsoq otherLevel = OneLevel<Gsoq>(Gsoq::Operators::multiply, Whole({{999, 1, 100, 10}}), 10);
    otherLevel.level = 2;
    EXPECT_TRUE(Made(otherLevel).empty());
    // This copy still has level 2, so the level is set back to 1 to leave the difficulty as the
    // only thing that does not match.
    Gsoq otherDifficulty = otherLevel;
    otherDifficulty.level = 1;
    otherDifficulty.gameplayToGenerate = Gsoq::Gameplay::hard;
    EXPECT_TRUE(Made(otherDifficulty).empty());
}

}  // namespace
}  // namespace zalvoria
