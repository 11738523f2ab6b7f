#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generation/distinct_lines.h"
#include "generation/division_candidates.h"
#include "generation/level_records.h"
#include "generation/question_loop.h"
#include "platform/services/random.h"

namespace zalvoria {

// Authoring-time generator of multiplication and division sets: Start() builds the set of one
// level of one difficulty into setOfQuestion and allQuestion, drawing every operand from the
// range record that the question's number selects.
//
// A run that cannot go on (a range too small for distinct lines, a dividend range with no exact
// divisor, a mixed level without its whole-number record, a product past 32 bits) throws
// GenerationError; the lines collected before it stay.
class GenerateSetOfQuestion {
public:
    enum class Operators { add = 0, minus = 1, multiply = 2, divide = 3 };
    enum class Gameplay { easy = 0, intermediate = 1, hard = 2 };

    // One number range for whole operands.
    struct MinMaxWholeNumber {
        // Last question number (from 0 within the set) that uses this range.
        std::int32_t maxCurrentExpressionCount = 0;
        // Lower bound of every draw.
        std::int32_t min = 0;
        // Upper bound (excluded) of the first operand.
        std::int32_t max = 0;
        // Upper bound (excluded) of a later operand; the later operand itself when fixed.
        std::int32_t maxType2 = 10;
        bool maxType2FixedNumber = false;
    };

    // One number range for decimal and mixed operands; bounds are included.
    struct MinMaxDecimalNumber {
        std::int32_t maxCurrentExpressionCount = 0;
        float min = 0.0f;
        float max = 0.0f;
        float maxType2 = 10.0f;
        bool maxType2FixedNumber = false;
    };

    using Level = BasicLevel<MinMaxWholeNumber, MinMaxDecimalNumber>;
    using GameplayType = BasicGameplayType<Gameplay, Level>;

    // Authored with the generator.
    // The text resource the set is meant for; this generator does not read it.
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
    DebugLog debugLog;

    // Starts the set afresh and runs the routine of `operators`: multiply or divide; any
    // other operation makes nothing.
    void Start();
    void GenerateGameplayMultiplyLevelSelected();
    // Division lines may repeat within a set.
    void GenerateGameplayDivisionLevelSelected();

    // The three writers: every number in the whole form; the first operand in the general form
    // and the rest in the general form for multiply and divide, in the fixed form with
    // decimalPlace places for add and minus; every number in the general form.
    std::string GenerateExpressionWholeNumber(const std::vector<std::int32_t>& tempOperand,
                                              std::int32_t tempAnswer) const;
    std::string GenerateExpressionDecimalNumber(const std::vector<double>& tempOperand,
                                                double tempAnswer) const;
    std::string GenerateExpressionWholeAndDecimalNumber(const std::vector<double>& tempOperand,
                                                        double tempAnswer) const;

private:
    // The first difficulty entry of gameplayToGenerate and its level, or null.
    const Level* ChosenLevel() const;

    std::string MultiplyLine(const Level& chosen, const QuestionPlace& place);
    std::string DivideWholeLine(const MinMaxWholeNumber& range, const QuestionPlace& place);
    std::string DivideDecimalLine(const Level& chosen, const QuestionPlace& place);

    // Mirrors setOfQuestion during a run, for the uniqueness rule.
    DistinctLines distinctLines_;
};

}  // namespace zalvoria
