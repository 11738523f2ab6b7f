// Every question set the game ships, read from assets/sets/ as committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generation/generation_names.h"
#include "generation/level_records.h"
#include "generation/set_checker.h"
#include "generation/set_config.h"
#include "question_lines.h"
#include "shipped_sets.h"

namespace zalvoria {
namespace {

using testing::ShippedSet;

class ShippedSetTest : public ::testing::TestWithParam<ShippedSet> {};

TEST_P(ShippedSetTest, HasAThousandSoundLinesWithExactAnswers) {
    const ShippedSet& set = GetParam();
    const std::filesystem::path text = set.Text();
    ASSERT_TRUE(std::filesystem::exists(text)) << text;
    const bool division = set.operation == "divide";
    for (const std::string& problem :
         CheckSetText(testing::ReadFile(text), SetCheck{set.operation, 1000, division})) {
        ADD_FAILURE() << text.string() << ": " << problem;
    }
}

// How hard a block of 100 questions reads, by three measures: the mean operand digits of a
// question ("12.5 x 4" has 4), the mean digits of one operand (decimals counted) and the mean
// digits of a question's longest operand. A third number with fewer digits ("1284 x 49", then
// "49 x 18 x 13") keeps the first and lowers the other two.
struct BlockReading {
    double digitsPerQuestion = 0;
    double digitsPerOperand = 0;
    double longestOperandDigits = 0;
};

struct Measure {
    const char* name;
    double BlockReading::*mean;
};
constexpr Measure kMeasures[] = {
    {"operand digits per question", &BlockReading::digitsPerQuestion},
    {"digits per operand", &BlockReading::digitsPerOperand},
    {"longest operand's digits", &BlockReading::longestOperandDigits},
};

// A set's lines as a teacher reads them, worked from the text alone.
struct SetReading {
    std::vector<std::string_view> lines;
    std::vector<BlockReading> blocks;
};

std::size_t DigitsOf(std::string_view number) {
    return static_cast<std::size_t>(
        std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

SetReading Read(const std::string& text) {
    SetReading reading{testing::Split(text, '\n'), {}};
    for (std::size_t start = 0; start < reading.lines.size(); start += 100) {
        const std::size_t end = std::min(start + 100, reading.lines.size());
        std::size_t digits = 0;
        std::size_t operands = 0;
        std::size_t longest = 0;
        for (std::size_t i = start; i < end; ++i) {
            std::size_t most = 0;
            for (const std::string_view operand : testing::NumbersOf(reading.lines[i]).operands) {
                digits += DigitsOf(operand);
                most = std::max(most, DigitsOf(operand));
                ++operands;
            }
            longest += most;
        }
        const auto questions = static_cast<double>(end - start);
        reading.blocks.push_back({static_cast<double>(digits) / questions,
                                  static_cast<double>(digits) / static_cast<double>(operands),
                                  static_cast<double>(longest) / questions});
    }
    return reading;
}

// Multiplying by 1, dividing by 1, or a number divided by itself.
bool IsStepOfOne(std::string_view line, const std::string& operation) {
    const auto numbers = testing::NumbersOf(line);
    if (operation == "multiply") {
        return std::any_of(numbers.operands.begin(), numbers.operands.end(),
                           [](std::string_view n) { return testing::Value(n) == 1.0; });
    }
    return operation == "divide" &&
           (testing::Value(numbers.operands[1]) == 1.0 ||
            testing::Value(numbers.operands[0]) == testing::Value(numbers.operands[1]));
}

// The climb of one operation: easy 1 to hard 4, in the order the shipped sets are listed.
const ShippedSet* SetBefore(const ShippedSet& set) {
    static const std::vector<ShippedSet> all = testing::AllShippedSets();
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i].Name() == set.Name() && all[i - 1].operation == set.operation) {
            return &all[i - 1];
        }
    }
    return nullptr;
}

// How far the first questions of an operation's first easy set reach: a six-year-old's start.
struct FirstSteps {
    const char* operation;
    double largestOperand;
    double largestAnswer;
};
constexpr FirstSteps kFirstSteps[] = {
    // Sums of numbers up to 19.
    {"add", 19, 38},
    // Taking away up to 19, from at most 38.
    {"minus", 38, 19},
    // The times tables up to 10 x 10.
    {"multiply", 10, 100},
    // Sharing up to 50 by 2 to 10, answers up to 10.
    {"divide", 50, 10},
};

// The rules of a set a teacher would hand out: by each measure it steps up along its questions
// and starts at or above where the set before it ended, no line comes back within 10 questions, a
// division set has enough different questions, steps of one only in the first easy set, decimal
// sets mostly decimal, and the first easy set opens at a six-year-old's level.
TEST_P(ShippedSetTest, ReadsAsATeacherWouldPlanIt) {
    const ShippedSet& set = GetParam();
    const std::string text = testing::ReadFile(set.Text());
    const SetReading reading = Read(text);
    ASSERT_EQ(reading.lines.size(), 1000u);
    const bool firstEasy = set.difficulty == "easy" && set.number == 1;

    const ShippedSet* before = SetBefore(set);
    const std::optional<SetReading> previous =
        before != nullptr ? std::optional(Read(testing::ReadFile(before->Text()))) : std::nullopt;
    for (const Measure& measure : kMeasures) {
        SCOPED_TRACE(measure.name);
        for (std::size_t b = 1; b < reading.blocks.size(); ++b) {
            EXPECT_GE(reading.blocks[b].*measure.mean, reading.blocks[b - 1].*measure.mean)
                << "falls from block " << b - 1 << " to block " << b;
        }
        if (previous) {
            EXPECT_GE(reading.blocks.front().*measure.mean, previous->blocks.back().*measure.mean)
                << "starts below where " << before->Name() << " ended";
        }
    }

    for (std::size_t i = 0; i < reading.lines.size(); ++i) {
        for (std::size_t j = i > 10 ? i - 10 : 0; j < i; ++j) {
            EXPECT_NE(reading.lines[i], reading.lines[j])
                << "question " << i << " comes back after " << i - j;
        }
    }

    if (set.operation == "divide") {
        const std::set<std::string_view> distinct(reading.lines.begin(), reading.lines.end());
        EXPECT_GE(distinct.size(), firstEasy ? 150u : 600u);
    }

    if (!firstEasy) {
        const auto ones =
            std::count_if(reading.lines.begin(), reading.lines.end(),
                          [&](std::string_view line) { return IsStepOfOne(line, set.operation); });
        EXPECT_EQ(ones, 0) << "steps of one outside the first easy set";
    }

    const SetConfig config = LoadSetConfig(set.Config());
    const bool decimalSet = std::visit(
        [](const auto& generator) {
            const auto* level = testing::ChosenLevel(generator);
            return level != nullptr && KindOf(*level) != NumberKind::whole;
        },
        config.generator);
    if (decimalSet) {
        const auto decimalLines = std::count_if(
            reading.lines.begin(), reading.lines.end(),
            [](std::string_view line) { return line.find('.') != std::string_view::npos; });
        EXPECT_GE(decimalLines, 750) << "a decimal set of mostly whole numbers";
    }

    if (firstEasy) {
        for (const FirstSteps& steps : kFirstSteps) {
            if (set.operation != steps.operation) {
                continue;
            }
            for (std::size_t q = 0; q < 100; ++q) {
                const auto numbers = testing::NumbersOf(reading.lines[q]);
                for (const std::string_view operand : numbers.operands) {
                    EXPECT_LE(testing::Value(operand), steps.largestOperand) << reading.lines[q];
                }
                EXPECT_LE(testing::Value(numbers.answer), steps.largestAnswer) << reading.lines[q];
            }
        }
    }
}

// The config beside each set must be the one that makes it: its own operation, difficulty and
// level, and a fixed seed, so that the build can make the same bytes again.
TEST_P(ShippedSetTest, HasAConfigForItselfWithAFixedSeed) {
    const ShippedSet& set = GetParam();
    const SetConfig config = LoadSetConfig(set.Config());
    EXPECT_TRUE(config.seed.has_value());
    std::visit(
        [&](const auto& generator) {
            EXPECT_EQ(EnumName(generator.operators, kOperatorsNames), set.operation);
            EXPECT_EQ(EnumName(generator.gameplayToGenerate, kGameplayNames), set.difficulty);
            EXPECT_EQ(generator.level, set.number);
            EXPECT_EQ(generator.totalQuestionToGenerate, 1000);
            EXPECT_EQ(generator.textAssetQuestion, "sets/" + set.operation + "/" + set.difficulty +
                                                       "-set" + std::to_string(set.number) +
                                                       ".txt");
        },
        config.generator);
}

INSTANTIATE_TEST_SUITE_P(AllSets, ShippedSetTest, ::testing::ValuesIn(testing::AllShippedSets()),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace zalvoria
