#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
        return std::filesystem::path(ZALVORIA_ASSET_DIR) / "sets" / operation /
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

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

// The numbers of a question line "a op b op c = answer": the operands in order, then the answer.
struct QuestionNumbers {
    std::vector<std::string_view> operands;
    std::string_view answer;
};

inline QuestionNumbers NumbersOf(std::string_view line) {
    const std::vector<std::string_view> tokens = Split(line, ' ');
    QuestionNumbers numbers;
    for (std::size_t i = 0; i + 2 < tokens.size(); i += 2) {
        numbers.operands.push_back(tokens[i]);
    }
    numbers.answer = tokens.back();
    return numbers;
}

}  // namespace zalvoria::testing
