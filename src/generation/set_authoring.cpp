#include "generation/set_authoring.h"

#include <set>
#include <type_traits>
#include <vector>

#include "generation/generation_names.h"

namespace zalvoria {

namespace {

std::string Path(std::size_t entry, std::size_t level) {
    return "gameplayType[" + std::to_string(entry) + "].level[" + std::to_string(level) + "]";
}

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw ConfigError(path + ": " + problem);
}

void CheckOperandCount(std::int32_t count, bool division, const std::string& path) {
    if (division && count != 2) {
        Fail(path, "a division question has 2 operands, not " + std::to_string(count));
    }
    if (count < 2 || count > 5) {
        Fail(path, "a question has 2 to 5 operands, not " + std::to_string(count));
    }
}

template <class Generator>
void CheckLevel(const Generator& generator, const typename Generator::Level& level,
                const std::string& path) {
    const bool division = generator.operators == Generator::Operators::divide;
    for (std::size_t l = 0; l < level.totalOperand.size(); ++l) {
        CheckOperandCount(level.totalOperand[l], division,
                          path + ".totalOperand[" + std::to_string(l) + "]");
    }
    const bool mixedMultiply =
        KindOf(level) == NumberKind::mixed && generator.operators == Generator::Operators::multiply;
    if (!mixedMultiply) {
        return;
    }
    std::set<std::size_t> used;
    for (std::int32_t k = 0; k < generator.totalQuestionToGenerate; ++k) {
        if (const auto range = PickRange(level.minMaxDecimalNumber, k)) {
            used.insert(*range);
        }
    }
    if (!used.empty() && *used.rbegin() >= level.minMaxWholeNumber.size()) {
        Fail(path + ".minMaxWholeNumber",
             "a mixed level takes its fixed switch from the record beside each decimal record; "
             "minMaxDecimalNumber[" +
                 std::to_string(*used.rbegin()) + "] has none beside it");
    }
}

template <class Generator>
void CheckRunnable(const Generator& generator) {
    using Operators = typename Generator::Operators;
    constexpr bool tolak = std::is_same_v<Generator, GenerateSetOfQuestionTolak>;
    const bool fits =
        tolak ? (generator.operators == Operators::add || generator.operators == Operators::minus)
              : (generator.operators == Operators::multiply ||
                 generator.operators == Operators::divide);
    if (!fits) {
        Fail("operators", "\"" + std::string(EnumName(generator.operators, kOperatorsNames)) +
                              "\" sets are made by " +
                              (tolak ? "GenerateSetOfQuestion" : "GenerateSetOfQuestionTolak") +
                              ", not by " +
                              (tolak ? "GenerateSetOfQuestionTolak" : "GenerateSetOfQuestion"));
    }
    if (generator.decimalPlace < 0 || generator.decimalPlace > 15) {
        Fail("decimalPlace", "must be 0 to 15, not " + std::to_string(generator.decimalPlace));
    }
    CheckOperandCount(generator.totalOperand, generator.operators == Operators::divide,
                      "totalOperand");

    const std::string gameplay(EnumName(generator.gameplayToGenerate, kGameplayNames));
    bool entryFound = false;
    bool levelFound = false;
    for (std::size_t e = 0; e < generator.gameplayType.size(); ++e) {
        const auto& entry = generator.gameplayType[e];
        if (entry.gameplay != generator.gameplayToGenerate) {
            continue;
        }
        entryFound = true;
        for (std::size_t l = 0; l < entry.level.size(); ++l) {
            if (entry.level[l].level == generator.level) {
                CheckLevel(generator, entry.level[l], Path(e, l));
                levelFound = true;
                break;
            }
        }
        // The multiplication and division generator uses the first matching entry only, and
        // so does the other one when it is given its text resource.
        if (!tolak || !generator.textAssetQuestion.empty()) {
            break;
        }
    }
    if (!entryFound) {
        Fail("gameplayType", "no entry for gameplay \"" + gameplay + "\"");
    }
    if (!levelFound) {
        Fail("level", "no level " + std::to_string(generator.level) + " in the \"" + gameplay +
                          "\" entry of gameplayType");
    }
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) {
            text += '\n';
        }
        text += lines[i];
    }
    return text;
}

}  // namespace

GeneratedSet GenerateSetText(SetConfig& config) {
    return std::visit(
        [&](auto& generator) {
            CheckRunnable(generator);
            generator.random.Seed(config.seed ? *config.seed : Random::FreshSeed());
            generator.Start();
            return GeneratedSet{JoinLines(generator.setOfQuestion), generator.setOfQuestion.size(),
                                generator.totalQuestionToGenerate};
        },
        config.generator);
}

}  // namespace zalvoria
