/*
 * Runs a configured generator only after its settings have passed the checks here, then hands back
 * its lines as one text. CheckRunnable takes the general fields first, then finds the difficulty
 * entry and level for the run, and CheckLevel goes through that level's operand counts and ranges.
 * The first fault found ends the work with a ConfigError whose path names the field. Seeding, the
 * optional line rules and the run follow in that order, all on the generator inside the config,
 * which is therefore changed by the call.
 */
#include "generation/set_authoring.h"

#include <algorithm>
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

// Division is tested first, so a count of 3 gets the message about 2 operands instead of passing
// the general test for 2 to 5.
void CheckOperandCount(std::int32_t count, bool division, const std::string& path) {
    if (division && count != 2) {
        Fail(path, "a division question has 2 operands, not " + std::to_string(count));
    }
    if (count < 2 || count > 5) {
        Fail(path, "a question has 2 to 5 operands, not " + std::to_string(count));
    }
}

// A whole draw from a to b gives a to b - 1, so b must lie above a; otherwise every draw would
// give a. Later operands share min and end below maxType2 unless maxType2 is the fixed operand.
template <class Range>
void CheckWholeDraws(const std::vector<Range>& ranges, const std::string& path) {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Range& range = ranges[i];
        const std::string record = path + "[" + std::to_string(i) + "]";
        if (range.max <= range.min) {
            Fail(record + ".max", "must be above min (" + std::to_string(range.min) +
                                      "), since a whole draw stops below max; it is " +
                                      std::to_string(range.max));
        }
        // Only records with a second bound take this part; for the others the compiler leaves it
        // out. With the fixed switch on, maxType2 is itself the operand and may lie below min.
        if constexpr (requires { range.maxType2; }) {
            if (!range.maxType2FixedNumber && range.maxType2 <= range.min) {
                Fail(record + ".maxType2",
                     "must be above min (" + std::to_string(range.min) +
                         "), since later operands are drawn from min up to maxType2 - 1; it is " +
                         std::to_string(range.maxType2));
            }
        }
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
    const NumberKind kind = KindOf(level);
    const std::string rangeList =
        kind == NumberKind::whole ? "minMaxWholeNumber" : "minMaxDecimalNumber";
    // Mixed levels count as decimal here, as in ForEachQuestion, which also picks their records
    // from minMaxDecimalNumber.
    const std::size_t ranges = kind == NumberKind::whole ? level.minMaxWholeNumber.size()
                                                         : level.minMaxDecimalNumber.size();
    if (ranges == 0) {
        Fail(path + "." + rangeList, "empty; every question of this level is drawn from it");
    }
    if (kind == NumberKind::whole) {
        CheckWholeDraws(level.minMaxWholeNumber, path + ".minMaxWholeNumber");
    }
    // The addition and subtraction generator writes decimal lines in the fixed form, which has
    // 3 places for any decimalPlace above 2: operands drawn with more places would be written
    // rounded, and the answer, summed from the unrounded ones, would not match them.
    constexpr bool tolak = std::is_same_v<Generator, GenerateSetOfQuestionTolak>;
    if (tolak && kind == NumberKind::decimal && generator.decimalPlace > 3) {
        Fail("decimalPlace",
             "a decimal addition or subtraction level writes at most 3 places, "
             "so its operands may have 0 to 3, not " +
                 std::to_string(generator.decimalPlace));
    }
    const bool mixedMultiply =
        kind == NumberKind::mixed && generator.operators == Generator::Operators::multiply;
    if (!mixedMultiply) {
        return;
    }
    // Goes through the question numbers as ForEachQuestion does, so only records that a question
    // reaches need a partner. With decimal records ending at 10, 20 and 30 and 15 questions,
    // records 0 and 1 are used and two whole-number records are enough.
    std::set<std::size_t> used;
    for (std::int32_t k = 0; k < generator.totalQuestionToGenerate; ++k) {
        if (const auto range = PickRange(level.minMaxDecimalNumber, k)) {
            used.insert(*range);
        }
    }
    // The set is ordered, so its last element is the highest index in use, and a list long enough
    // for that one covers the rest. With no questions there is nothing to compare.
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
    // Both generators' Operators types can name all four operations, so whether the operation
    // belongs to this generator has to be tested at run time.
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
    if (generator.totalQuestionToGenerate > kMostQuestions) {
        Fail("totalQuestionToGenerate", "at most " + std::to_string(kMostQuestions) +
                                            " questions in one set, not " +
                                            std::to_string(generator.totalQuestionToGenerate));
    }
    if (generator.decimalPlace < 0 || generator.decimalPlace > 15) {
        Fail("decimalPlace", "must be 0 to 15, not " + std::to_string(generator.decimalPlace));
    }
    // StepOperandCount leaves the count as it was when no schedule entry applies, so this one must
    // be usable in its own right.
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
            // Otherwise the search goes on, and the wanted level is checked in each further entry
            // of this gameplay; finding it in one of them is enough.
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

GeneratedSet GenerateSetText(SetConfig& config, const BlockDigits& before) {
    return std::visit(
        [&](auto& generator) {
            CheckRunnable(generator);
            // Seeded after the checks and before Start, so that the run's draws follow from the
            // seed. A seed of 0 still counts as given, since the test is on the optional and not
            // on its value.
            generator.random.Seed(config.seed ? *config.seed : Random::FreshSeed());
            if (config.lineRules) {
                // A negative question count is taken as 0, since the cast alone would turn -1 into
                // the largest std::size_t.
                LineRuleCheck check(
                    *config.lineRules, std::string(EnumName(generator.operators, kOperatorsNames)),
                    static_cast<std::size_t>(std::max(generator.totalQuestionToGenerate, 0)),
                    before);
                // The closure owns a copy of the check, and Keep changes that copy's counts from
                // line to line, hence `mutable`. The copy stays with the generator, which matters
                // because `check` itself is gone before Start runs.
                generator.keepLine = [check](std::string_view line,
                                             const std::vector<std::string>& setSoFar) mutable {
                    return check.Keep(line, setSoFar);
                };
            }
            generator.Start();
            return GeneratedSet{JoinLines(generator.setOfQuestion), generator.setOfQuestion.size(),
                                generator.totalQuestionToGenerate};
        },
        config.generator);
}

}  // namespace zalvoria
