// Every question set the game ships, read from assets/sets/ as committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "generation/generation_names.h"
#include "generation/set_checker.h"
#include "generation/set_config.h"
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
