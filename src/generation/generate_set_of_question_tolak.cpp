/*
 * Builds sets of addition or subtraction lines by drawing random operands and computing the answer
 * from them. Start() picks the routine, which hands its line maker to GenerateChosenLevels; that
 * walks the matching difficulty entries and, per question, draws until a line is accepted and then
 * collects it. A line maker draws its operands, works out the answer and passes both to the writer
 * for its number kind. Everything draws from the one `random`, so changing the order or number of
 * draws changes the set a given seed yields.
 */
#include "generation/generate_set_of_question_tolak.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "generation/expression_text.h"
#include "generation/question_draws.h"
#include "platform/services/number_text.h"

namespace zalvoria {

// Clears the set and its uniqueness mirror together, because a line left in only one of them would
// break the repeat check. allQuestion keeps its text, so successive runs add up there.
void GenerateSetOfQuestionTolak::Start() {
    setOfQuestion.clear();
    distinctLines_.Clear();
    if (operators == Operators::minus) {
        GenerateGameplayMinusLevelSelected();
    } else if (operators == Operators::add) {
        GenerateGameplayLevelSelected();
    }
}

template <class MakeLine>
void GenerateSetOfQuestionTolak::GenerateChosenLevels(MakeLine line) {
    for (const GameplayType& entry : gameplayType) {
        if (entry.gameplay != gameplayToGenerate) {
            continue;
        }
        // A difficulty entry without the wanted level adds no lines.
        if (const Level* chosen = FindLevel(entry.level, level)) {
            ForEachQuestion(
                *chosen, gameplayToGenerate, totalQuestionToGenerate, totalOperand,
                [&](const QuestionPlace& place) {
                    // The line maker runs inside this callback because totalOperand is set anew
                    // for each question; reading it earlier would give the count of another
                    // question.
                    std::string made = DrawNewLine(&distinctLines_, keepLine, setOfQuestion, place,
                                                   [&] { return line(*chosen, place); });
                    CollectLine(std::move(made), setOfQuestion, allQuestion, distinctLines_);
                });
        }
        // Stands outside the level check, so a matching difficulty entry ends the scan even when
        // it lacks the wanted level.
        if (!textAssetQuestion.empty()) {
            return;
        }
    }
}

// Calling this directly continues the current set, as only Start() clears it. `operators` must
// already be add, since the writers take the sign from that field and not from the routine.
void GenerateSetOfQuestionTolak::GenerateGameplayLevelSelected() {
    GenerateChosenLevels(
        [this](const Level& chosen, const QuestionPlace& place) { return AddLine(chosen, place); });
}

void GenerateSetOfQuestionTolak::GenerateGameplayMinusLevelSelected() {
    GenerateChosenLevels([this](const Level& chosen, const QuestionPlace& place) {
        return MinusLine(chosen, place);
    });
}

// Uses up a random draw only for the mixed kind: with decimalPlace 2, an operand gets either 2
// places or 0.
int GenerateSetOfQuestionTolak::PlacesOf(NumberKind kind) {
    if (kind == NumberKind::mixed) {
        return Coin(random) ? decimalPlace : 0;
    }
    return decimalPlace;
}

std::optional<std::string> GenerateSetOfQuestionTolak::AddLine(const Level& chosen,
                                                               const QuestionPlace& place) {
    const auto count = static_cast<std::size_t>(std::max(totalOperand, 0));
    const NumberKind kind = KindOf(chosen);

    if (kind == NumberKind::whole) {
        const MinMaxWholeNumber& range = chosen.minMaxWholeNumber[place.rangeIndex];
        std::vector<std::int32_t> operands;
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            operands.push_back(random.Range(range.min, range.max));
            // Checked after every addition, so a running sum outside 32 bits ends the run even if
            // later negative operands would bring it back.
            sum = CheckedWhole(sum + operands.back(), place, "the sum");
        }
        return GenerateExpressionWholeNumber(operands, static_cast<std::int32_t>(sum));
    }

    const MinMaxDecimalNumber& range = chosen.minMaxDecimalNumber[place.rangeIndex];
    std::vector<double> operands;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int places = PlacesOf(kind);
        operands.push_back(DrawRounded(random, range.min, range.max, places));
        // Adds the rounded operand, so the answer fits the numbers drawn for the line.
        sum += operands.back();
    }
    return kind == NumberKind::decimal ? GenerateExpressionDecimalNumber(operands, sum)
                                       : GenerateExpressionWholeAndDecimalNumber(operands, sum);
}

std::optional<std::string> GenerateSetOfQuestionTolak::MinusLine(const Level& chosen,
                                                                 const QuestionPlace& place) {
    // At least one, because operands[0] is always written below.
    const auto count = static_cast<std::size_t>(std::max(totalOperand, 1));
    const NumberKind kind = KindOf(chosen);

    if (kind == NumberKind::whole) {
        const MinMaxWholeNumber& range = chosen.minMaxWholeNumber[place.rangeIndex];
        // The numbers to take away come first; the first operand is then drawn above their sum,
        // so the answer lies from min to max - 1.
        std::vector<std::int32_t> operands(count);
        std::int64_t taken = 0;
        for (std::size_t i = 1; i < count; ++i) {
            operands[i] = random.Range(range.min, range.max);
            taken += operands[i];
        }
        // With min 1, max 10 and 4 and 7 taken away, the bounds are 12 and 21; a draw of 12 to 20
        // gives an answer of 1 to 9.
        const std::int32_t low = CheckedWhole(range.min + taken, place, "the lowest first operand");
        const std::int32_t high =
            CheckedWhole(range.max + taken, place, "the highest first operand");
        operands[0] = random.Range(low, high);
        const auto answer = static_cast<std::int32_t>(operands[0] - taken);
        return GenerateExpressionWholeNumber(operands, answer);
    }

    const MinMaxDecimalNumber& range = chosen.minMaxDecimalNumber[place.rangeIndex];
    std::vector<double> operands(count);
    double taken = 0;
    for (std::size_t i = 1; i < count; ++i) {
        const int places = PlacesOf(kind);
        operands[i] = DrawRounded(random, range.min, range.max, places);
        taken += operands[i];
    }
    // The amount taken away is added twice in single precision: to the lower bound of the draw
    // and to the drawn value. A lower bound above max draws between the two the other way round.
    const float takenSingle = static_cast<float>(taken);
    const int places = PlacesOf(kind);
    const float low = range.min + takenSingle;
    // With min 1, max 10 and 4 taken away, this draws from 5 to 10, making the first operand 9 to
    // 14 and the answer 5 to 10.
    const float drawn = random.Range(low, range.max);
    const float first = takenSingle + drawn;
    operands[0] = RoundHalfEven(static_cast<double>(first), places);
    const double answer = operands[0] - taken;
    // A mixed first operand rounded to whole can fall below the amount taken away; such a
    // question is drawn again, since its answer would be negative in a range that is not.
    if (range.min >= 0 && answer < 0) {
        return std::nullopt;
    }
    return kind == NumberKind::decimal ? GenerateExpressionDecimalNumber(operands, answer)
                                       : GenerateExpressionWholeAndDecimalNumber(operands, answer);
}

std::string GenerateSetOfQuestionTolak::GenerateExpressionWholeNumber(
    const std::vector<std::int32_t>& tempOperand, std::int32_t tempAnswer) const {
    return WriteWholeExpression(tempOperand, tempAnswer, OperatorSeparator(operators));
}

std::string GenerateSetOfQuestionTolak::GenerateExpressionDecimalNumber(
    const std::vector<double>& tempOperand, double tempAnswer) const {
    return WriteFixedExpression(tempOperand, tempAnswer, OperatorSeparator(operators),
                                FixedDecimals(decimalPlace));
}

// Operands of a mixed line can differ in their places, so no single fixed count would suit them
// all.
std::string GenerateSetOfQuestionTolak::GenerateExpressionWholeAndDecimalNumber(
    const std::vector<double>& tempOperand, double tempAnswer) const {
    return WriteGeneralExpression(tempOperand, tempAnswer, OperatorSeparator(operators));
}

}  // namespace zalvoria
