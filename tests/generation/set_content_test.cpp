// The shipped sets read as a teacher would plan them: each set grows harder along its
// question numbers, easy opens with single-digit facts, hard reaches decimals, the mixed kind
// and longer lines, and division quotients stay short.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generation/level_records.h"
#include "generation/set_config.h"
#include "question_lines.h"
#include "shipped_sets.h"

namespace zalvoria {
namespace {

using testing::AllShippedSets;
using testing::NumbersOf;
using testing::ReadFile;
using testing::ShippedSet;
using testing::Split;
using testing::Value;

bool IsDecimal(std::string_view number) {
    return number.find('.') != std::string_view::npos;
}

int DecimalsOf(std::string_view number) {
    const std::size_t point = number.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

std::vector<std::string_view> LinesOf(const std::string& text) {
    return Split(text, '\n');
}

class SetContentTest : public ::testing::TestWithParam<ShippedSet> {};

// The operand count steps up along the chosen level's schedule, never down. (How hard the
// numbers are is read from the lines themselves, by the teacher's rules of the shipped-set
// test: the range records cycle through divisors and factors, so their bounds go up and down.)
TEST_P(SetContentTest, OperandCountsNeverStepDownInTheConfig) {
    const SetConfig config = LoadSetConfig(GetParam().Config());
    std::visit(
        [](const auto& generator) {
            const auto* level = testing::ChosenLevel(generator);
            ASSERT_NE(level, nullptr);
            EXPECT_TRUE(std::is_sorted(level->totalOperand.begin(), level->totalOperand.end()));
        },
        config.generator);
}

TEST_P(SetContentTest, OperandCountNeverDropsAlongTheSet) {
    const std::string text = ReadFile(GetParam().Text());
    std::size_t previous = 0;
    int question = 0;
    for (const std::string_view line : LinesOf(text)) {
        const std::size_t count = NumbersOf(line).operands.size();
        EXPECT_GE(count, previous) << "question " << question << ": " << line;
        previous = std::max(previous, count);
        ++question;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSets, SetContentTest, ::testing::ValuesIn(AllShippedSets()),
                         [](const auto& info) { return info.param.Name(); });

std::vector<ShippedSet> SetsWhere(bool (*wanted)(const ShippedSet&)) {
    std::vector<ShippedSet> sets = AllShippedSets();
    std::erase_if(sets, [&](const ShippedSet& set) { return !wanted(set); });
    return sets;
}

class EasySetTest : public ::testing::TestWithParam<ShippedSet> {};

// Decimals wait for the later sets: easy sets are whole numbers throughout.
TEST_P(EasySetTest, HoldsWholeNumbersOnly) {
    const std::string text = ReadFile(GetParam().Text());
    EXPECT_EQ(text.find('.'), std::string::npos);
}

// A division answer has at most one decimal more than its dividend (12.4 ÷ 2 = 6.2,
// 12.5 ÷ 10 = 1.25), and a whole dividend in a whole level divides exactly.
INSTANTIATE_TEST_SUITE_P(Easy, EasySetTest,
                         ::testing::ValuesIn(SetsWhere([](const ShippedSet& set) {
                             return set.difficulty == "easy";
                         })),
                         [](const auto& info) { return info.param.Name(); });

class DivisionSetTest : public ::testing::TestWithParam<ShippedSet> {};

TEST_P(DivisionSetTest, AnswersStayExactOrShort) {
    const std::string text = ReadFile(GetParam().Text());
    std::vector<std::string_view> longAnswers;
    for (const std::string_view line : LinesOf(text)) {
        const auto numbers = NumbersOf(line);
        if (DecimalsOf(numbers.answer) > DecimalsOf(numbers.operands[0]) + 1) {
            longAnswers.push_back(line);
        }
    }
    EXPECT_EQ(longAnswers.size(), 0u)
        << "for example " << (longAnswers.empty() ? "" : longAnswers.front());
}

INSTANTIATE_TEST_SUITE_P(Division, DivisionSetTest,
                         ::testing::ValuesIn(SetsWhere([](const ShippedSet& set) {
                             return set.operation == "divide";
                         })),
                         [](const auto& info) { return info.param.Name(); });

// The first questions of each operation's first easy set are the facts a child starts from:
// single digits with a gentle carry, the times tables, and their division facts.
TEST(SetContent, FirstEasySetsOpenWithSmallFacts) {
    struct Case {
        const char* operation;
        int questions;
        double largestOperand;
        double largestAnswer;
    };
    const Case cases[] = {
        // Sums up to 10: the only carry is the one that makes ten.
        {"add", 20, 5, 10},
        // Taking away from at most 10, answers from 0 to 5.
        {"minus", 20, 10, 5},
        // The 2 times table, 1 x 2 to 10 x 2.
        {"multiply", 10, 10, 20},
        // Halving the 2 times table's products.
        {"divide", 20, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::string text = ReadFile(ShippedSet{c.operation, "easy", 1}.Text());
        const std::vector<std::string_view> lines = LinesOf(text);
        ASSERT_GE(lines.size(), static_cast<std::size_t>(c.questions));
        for (int q = 0; q < c.questions; ++q) {
            const auto numbers = NumbersOf(lines[q]);
            for (const std::string_view operand : numbers.operands) {
                EXPECT_LE(Value(operand), c.largestOperand) << lines[q];
            }
            EXPECT_LE(Value(numbers.answer), c.largestAnswer) << lines[q];
        }
    }
}

// Over the four hard sets of an operation: decimal numbers, lines that mix whole and decimal
// operands, and the longest lines of the game (division keeps its two operands).
TEST(SetContent, HardSetsReachDecimalsMixedLinesAndLongerExpressions) {
    const std::map<std::string, std::size_t> longest = {
        {"add", 5}, {"minus", 5}, {"multiply", 4}, {"divide", 2}};
    for (const auto& [operation, operands] : longest) {
        SCOPED_TRACE(operation);
        bool decimals = false;
        bool mixed = false;
        std::size_t mostOperands = 0;
        for (int n = 1; n <= 4; ++n) {
            const std::string text = ReadFile(ShippedSet{operation, "hard", n}.Text());
            for (const std::string_view line : LinesOf(text)) {
                const auto numbers = NumbersOf(line);
                const auto decimalOperands =
                    std::count_if(numbers.operands.begin(), numbers.operands.end(), IsDecimal);
                decimals = decimals || decimalOperands > 0;
                mixed = mixed ||
                        (decimalOperands > 0 &&
                         decimalOperands < static_cast<std::ptrdiff_t>(numbers.operands.size()));
                mostOperands = std::max(mostOperands, numbers.operands.size());
            }
        }
        EXPECT_TRUE(decimals);
        EXPECT_TRUE(mixed);
        EXPECT_EQ(mostOperands, operands);
    }
}

}  // namespace
}  // namespace zalvoria
