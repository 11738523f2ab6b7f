#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generation/distinct_lines.h"
#include "generation/level_records.h"
#include "generation/question_loop.h"
#include "platform/services/random.h"

namespace zalvoria {

// Authoring-time generator of addition and subtraction sets: Start() builds the set of one
// level of one difficulty into setOfQuestion and allQuestion. Every difficulty entry of
// gameplayToGenerate is handled in turn, unless textAssetQuestion is set, which stops the scan
// after the first.
//
// Subtraction draws the numbers to take away first and the first operand above their sum, so
// answers stay at or above zero for ranges that do. A run that cannot go on (a range too small
// for distinct lines, a sum past 32 bits) throws GenerationError; the lines collected before it
// stay.
class GenerateSetOfQuestionTolak {
public:
    enum class Operators { add = 0, minus = 1, multiply = 2, divide = 3 };
    enum class Gameplay { easy = 0, intermediate = 1, hard = 2 };

    // One number range for whole operands: every operand from min to max (excluded).
    struct MinMaxWholeNumber {
        // Last question number (from 0 within the set) that uses this range.
        std::int32_t maxCurrentExpressionCount = 0;
        std::int32_t min = 0;
        std::int32_t max = 0;
    };

    // One number range for decimal and mixed operands; both bounds included.
    struct MinMaxDecimalNumber {
        std::int32_t maxCurrentExpressionCount = 0;
        float min = 0.0f;
        float max = 0.0f;
    };

    using Level = BasicLevel<MinMaxWholeNumber, MinMaxDecimalNumber>;
    using GameplayType = BasicGameplayType<Gameplay, Level>;

    // Authored with the generator.
    // The text resource the set is meant for; when set, only the first matching difficulty
    // entry is generated.
    std::string textAssetQuestion;
    std::int32_t totalQuestionToGenerate = 1000;
    // Operand count of the question being made; the level's lists overwrite it per question.
    std::int32_t totalOperand = 2;
    Operators operators = Operators::add;
    // Places of decimal operands and of the fixed text form: 1, 2 or 3.
    std::int32_t decimalPlace = 1;
    Gameplay gameplayToGenerate = Gameplay::easy;
    std::int32_t level = 1;
    std::vector<GameplayType> gameplayType;

    // Results: the lines in generation order, and the same lines each after a line feed,
    // appended to what allQuestion held before.
    std::vector<std::string> setOfQuestion;
    std::string allQuestion;

    // Seeded by the caller for a set that must come out the same every time.
    Random random{Random::FreshSeed()};
    // The set maker's line rules, run on every drawn line before it is collected (a dropped
    // line is drawn again); empty keeps every line.
    KeepLine keepLine;

    // Starts the set afresh and runs the routine of `operators`: add or minus; any other
    // operation makes nothing.
    void Start();
    void GenerateGameplayLevelSelected();
    void GenerateGameplayMinusLevelSelected();

    // The three writers: every number in the whole form; every number in the fixed form with
    // decimalPlace places; every number in the general form.
    std::string GenerateExpressionWholeNumber(const std::vector<std::int32_t>& tempOperand,
                                              std::int32_t tempAnswer) const;
    std::string GenerateExpressionDecimalNumber(const std::vector<double>& tempOperand,
                                                double tempAnswer) const;
    std::string GenerateExpressionWholeAndDecimalNumber(const std::vector<double>& tempOperand,
                                                        double tempAnswer) const;

private:
    // Runs `line` for every question of each chosen level, collecting only new lines.
    template <class MakeLine>
    void GenerateChosenLevels(MakeLine line);

    std::optional<std::string> AddLine(const Level& chosen, const QuestionPlace& place);
    std::optional<std::string> MinusLine(const Level& chosen, const QuestionPlace& place);

    // Decimal places of one decimal or mixed operand (a mixed one throws its coin).
    int PlacesOf(NumberKind kind);

    // Mirrors setOfQuestion during a run, for the uniqueness rule.
    DistinctLines distinctLines_;
};

}  // namespace zalvoria
