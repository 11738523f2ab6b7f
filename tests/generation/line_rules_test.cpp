// The set maker's line rules: which drawn lines are dropped (and drawn again), and what a
// generator run under them makes.
#include "generation/line_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "generation/generate_set_of_question.h"
#include "generation/generate_set_of_question_tolak.h"
#include "one_level.h"

namespace zalvoria {
namespace {

TEST(LineRules, DropOnlyTheLinesThatBreakARule) {
    struct Case {
        const char* what;
        LineRules rules;
        const char* operation;
        std::vector<std::string> before;
        const char* line;
        bool kept;
    };
    LineRules gap;
    gap.repeatGap = 2;
    LineRules noOnes;
    noOnes.allowOnes = false;
    LineRules fewWhole;
    fewWhole.wholeLineShare = 0.5;
    LineRules shortQuotients;
    shortQuotients.shortQuotients = true;
    const Case cases[] = {
        {"a line back within the gap",
         gap,
         "divide",
         {"6 ÷ 2 = 3", "8 ÷ 2 = 4"},
         "6 ÷ 2 = 3",
         false},
        {"a line back after the gap",
         gap,
         "divide",
         {"6 ÷ 2 = 3", "8 ÷ 2 = 4", "9 ÷ 3 = 3"},
         "6 ÷ 2 = 3",
         true},
        {"times one", noOnes, "multiply", {}, "7 x 1 = 7", false},
        {"one times", noOnes, "multiply", {}, "1 x 7 x 2 = 14", false},
        {"ten times one is still ten", noOnes, "multiply", {}, "10 x 7 = 70", true},
        {"divided by one", noOnes, "divide", {}, "12.5 ÷ 1 = 12.5", false},
        {"divided by itself", noOnes, "divide", {}, "302.87 ÷ 302.87 = 1", false},
        {"a quotient of one the other way", noOnes, "divide", {}, "7 ÷ 7 = 1", false},
        {"a fair division", noOnes, "divide", {}, "21 ÷ 7 = 3", true},
        {"ones allowed", LineRules{}, "divide", {}, "7 ÷ 7 = 1", true},
        {"a whole line past the share",
         fewWhole,
         "add",
         {"1.5 + 2 = 3.5", "3 + 4 = 7"},
         "5 + 6 = 11",
         false},
        {"a whole line within the share",
         fewWhole,
         "add",
         {"1.5 + 2 = 3.5", "3 + 4 = 7", "2.5 + 1 = 3.5"},
         "5 + 6 = 11",
         true},
        {"a decimal line past the share of whole ones",
         fewWhole,
         "add",
         {"1.5 + 2 = 3.5", "3 + 4 = 7"},
         "0.5 + 6 = 6.5",
         true},
        {"a quotient two places longer", shortQuotients, "divide", {}, "12.5 ÷ 4 = 3.125", false},
        {"a quotient one place longer", shortQuotients, "divide", {}, "12.5 ÷ 2 = 6.25", true},
        {"a whole answer past 32 bits",
         LineRules{},
         "multiply",
         {},
         "1520.696 x 125 x 240 x 196 = 8941692480",
         false},
        {"a whole answer within 32 bits",
         LineRules{},
         "multiply",
         {},
         "65536 x 32767 = 2147418112",
         true},
        {"a decimal answer past 32 bits",
         LineRules{},
         "multiply",
         {},
         "5454.814 x 273 x 224 x 147 = 49035199502.016",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineRuleCheck check(c.rules, c.operation, 1000);
        EXPECT_EQ(check.Keep(c.line, c.before), c.kept);
    }
}

// The climb counts three measures, and a line that would leave its block easier by any one of
// them is dropped: a third number with fewer digits keeps the digits per question but lowers
// the digits per number and the longest number's.
TEST(LineRules, ClimbDropsALineThatReadsEasierByAnyOfItsMeasures) {
    struct Case {
        const char* line;
        bool kept;
    };
    // The set before ended on a block of "1284 x 49": 6 digits, 3 a number, the longest 4.
    const Case cases[] = {
        {"1284 x 49 = 62916", true},        {"49 x 18 x 13 = 11466", false},
        {"1284 x 49 x 12 = 754992", false}, {"128 x 49 x 12 = 75264", false},
        {"12.84 x 4.9 = 62.916", true},     {"1284 x 495 x 123 = 78177780", true},
        {"12 x 49 = 588", false},
    };
    LineRules rules;
    rules.climb = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LineRuleCheck check(rules, "multiply", 1000, BlockDigits(100, LineDigits{6, 2, 4}));
        EXPECT_EQ(check.Keep(c.line, {}), c.kept);
    }
}

// Sums of numbers from 1 to 99: one or two digits each, drawn at random, so left alone the
// blocks of 100 would go up and down around the same mean.
GenerateSetOfQuestionTolak NoisyAddition(std::uint64_t seed) {
    using Generator = GenerateSetOfQuestionTolak;
    auto level = testing::LevelOfKind<Generator::Level>(NumberKind::whole, 2);
    // The record serves question numbers 0 to 999, so it lasts for all 1000 questions; the upper
    // bound of 100 is itself not drawn.
    level.minMaxWholeNumber = {{999, 1, 100}};
    return testing::OneLevel<Generator>(Generator::Operators::add, level, 1000, seed);
}

// Each block's digits per question, digits per number and longest number's digits per question.
std::vector<std::array<double, 3>> BlockMeans(const std::vector<std::string>& lines) {
    std::vector<std::array<double, 3>> means;
    for (std::size_t start = 0; start < lines.size(); start += kClimbBlock) {
        LineDigits sums;
        for (std::size_t i = start; i < start + kClimbBlock; ++i) {
            const LineDigits line = DigitsOfLine(lines[i]);
            sums.digits += line.digits;
            sums.operands += line.operands;
            sums.longest += line.longest;
        }
        means.push_back({static_cast<double>(sums.digits) / kClimbBlock,
                         static_cast<double>(sums.digits) / static_cast<double>(sums.operands),
                         static_cast<double>(sums.longest) / kClimbBlock});
    }
    return means;
}

TEST(LineRules, ClimbKeepsEveryBlockAtOrAboveTheOneBeforeAndTheSetBefore) {
    LineRules rules;
    rules.climb = true;
    // Where a set before ended: a little below what this range gives on average (3.82 digits,
    // 1.91 a number, 1.99 for the longer number).
    BlockDigits before(72, LineDigits{4, 2, 2});
    before.resize(100, LineDigits{3, 2, 2});
    const std::array<double, 3> start = {3.72, 1.86, 2.0};
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        GenerateSetOfQuestionTolak generator = NoisyAddition(seed);
        LineRuleCheck check(rules, "add", 1000, before);
        generator.keepLine = [&check](std::string_view line, const std::vector<std::string>& set) {
            return check.Keep(line, set);
        };
        generator.Start();
        ASSERT_EQ(generator.setOfQuestion.size(), 1000u);
        const auto means = BlockMeans(generator.setOfQuestion);
        for (std::size_t m = 0; m < start.size(); ++m) {
            SCOPED_TRACE(m);
            EXPECT_GE(means[0][m], start[m]);
            for (std::size_t b = 1; b < means.size(); ++b) {
                EXPECT_GE(means[b][m], means[b - 1][m]) << "block " << b;
            }
        }
        // The set alone falls somewhere, which is what the rule is for.
        GenerateSetOfQuestionTolak alone = NoisyAddition(seed);
        alone.Start();
        const auto aloneMeans = BlockMeans(alone.setOfQuestion);
        bool falls = aloneMeans[0][0] < start[0];
        for (std::size_t b = 2; b < aloneMeans.size(); ++b) {
            falls = falls || aloneMeans[b][0] < aloneMeans[b - 1][0];
        }
        EXPECT_TRUE(falls);
    }
}

TEST(LineRules, DivisionUnderTheRulesIsRedrawnNotStuckAndStaysTheSameForASeed) {
    using Generator = GenerateSetOfQuestion;
    auto level = testing::LevelOfKind<Generator::Level>(NumberKind::whole, 2);
    level.minMaxWholeNumber = {{999, 1, 21}};
    level.minMaxWholeNumber[0].maxType2 = 6;
    LineRules rules;
    rules.repeatGap = 10;
    rules.allowOnes = false;
    // Each call builds a new generator with the same default seed and a new check, so the second
    // run inherits nothing from the first.
    const auto make = [&] {
        Generator generator =
            testing::OneLevel<Generator>(Generator::Operators::divide, level, 300);
        generator.keepLine = [check = LineRuleCheck(rules, "divide", 300)](
                                 std::string_view line,
                                 const std::vector<std::string>& set) mutable {
            return check.Keep(line, set);
        };
        generator.Start();
        return generator.setOfQuestion;
    };
    const std::vector<std::string> lines = make();
    // A full 300 lines shows that dropped draws were replaced rather than left out.
    ASSERT_EQ(lines.size(), 300u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The spaces on both sides limit the match to a divisor of exactly 1; 10 or 12 would not
        // match.
        EXPECT_EQ(lines[i].find(" ÷ 1 "), std::string::npos) << lines[i];
        // Looks back over the ten lines the gap covers: question 25 is compared with 15 to 24. The
        // condition keeps the unsigned i - 10 from wrapping for the first questions.
        for (std::size_t j = i > 10 ? i - 10 : 0; j < i; ++j) {
            EXPECT_NE(lines[i], lines[j]) << "question " << i;
        }
    }
    EXPECT_EQ(make(), lines);
}

}  // namespace
}  // namespace zalvoria
