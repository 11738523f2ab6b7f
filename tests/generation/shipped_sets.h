#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generation/level_records.h"
#include "test_assets.h"

namespace zalvoria::testing {

// One question set as the game ships it: assets/sets/<operation>/<difficulty>-set<N>.txt, with
// its config beside it as .json.
struct ShippedSet {
    std::string operation;
    std::string difficulty;
    int number = 0;

    std::filesystem::path Text() const { return Stem().replace_extension(".txt"); }
    std::filesystem::path Config() const { return Stem().replace_extension(".json"); }
    // "add_easy_set1", usable as a test name.
    std::string Name() const {
        return operation + "_" + difficulty + "_set" + std::to_string(number);
    }

private:
    std::filesystem::path Stem() const {
        return testing::TestAssets().folder() / "sets" / operation /
               (difficulty + "-set" + std::to_string(number));
    }
};

// Names the set in test output.
inline void PrintTo(const ShippedSet& set, std::ostream* os) {
    *os << set.Name();
}

// Three sets for easy and intermediate, four for hard, for each operation.
inline std::vector<ShippedSet> AllShippedSets() {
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

// The level a generator's config chooses, or null.
template <class Generator>
const typename Generator::Level* ChosenLevel(const Generator& generator) {
    for (const auto& entry : generator.gameplayType) {
        if (entry.gameplay == generator.gameplayToGenerate) {
            return FindLevel(entry.level, generator.level);
        }
    }
    return nullptr;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace zalvoria::testing
