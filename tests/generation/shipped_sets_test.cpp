// Every question set the game ships, read from assets/sets/ as committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "generation/generation_names.h"
#include "generation/set_checker.h"
#include "generation/set_config.h"

namespace zalvoria {
namespace {

struct ShippedSet {
    std::string operation;
    std::string difficulty;
    int number = 0;

    std::filesystem::path Stem() const {
        return std::filesystem::path(ZALVORIA_ASSET_DIR) / "sets" / operation /
               (difficulty + "-set" + std::to_string(number));
    }
    std::string Name() const {
        return operation + "_" + difficulty + "_set" + std::to_string(number);
    }
};

// Three sets for easy and intermediate, four for hard, for each operation.
std::vector<ShippedSet> AllShippedSets() {
    std::vector<ShippedSet> sets;
    for (const char* operation : {"add", "minus", "multiply", "divide"}) {
        for (const auto& [difficulty, count] :
             {std::pair{"easy", 3}, std::pair{"intermediate", 3}, std::pair{"hard", 4}}) {
            for (int n = 1; n <= count; ++n) {
                sets.push_back({operation, difficulty, n});
            }
        }
    }
    return sets;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedSetTest : public ::testing::TestWithParam<ShippedSet> {};

TEST_P(ShippedSetTest, HasAThousandSoundLinesWithExactAnswers) {
    const ShippedSet& set = GetParam();
    const std::filesystem::path text = set.Stem().replace_extension(".txt");
    ASSERT_TRUE(std::filesystem::exists(text)) << text;
    const bool division = set.operation == "divide";
    for (const std::string& problem :
         CheckSetText(ReadFile(text), SetCheck{set.operation, 1000, division})) {
        ADD_FAILURE() << text.string() << ": " << problem;
    }
}

// The config beside each set must be the one that makes it: its own operation, difficulty and
// level, and a fixed seed, so that the build can make the same bytes again.
TEST_P(ShippedSetTest, HasAConfigForItselfWithAFixedSeed) {
    const ShippedSet& set = GetParam();
    const SetConfig config = LoadSetConfig(set.Stem().replace_extension(".json"));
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

INSTANTIATE_TEST_SUITE_P(AllSets, ShippedSetTest, ::testing::ValuesIn(AllShippedSets()),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace zalvoria
