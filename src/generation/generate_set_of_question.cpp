/*
 * Makes multiplication and division question lines from random draws within a chosen level's
 * ranges. Start empties the set and the remembered lines, then takes one of two paths; each finds
 * the level and gives ForEachQuestion a callback that gets a line through DrawNewLine and hands it
 * to CollectLine. The line makers draw operands, work out the answer and pass both to a writer
 * chosen by number kind. They share one random source, so the number and order of draws decide
 * what a seed produces.
 */
#include "generation/generate_set_of_question.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "generation/expression_text.h"
#include "generation/generation_error.h"
#include "generation/question_draws.h"
#include "platform/services/number_text.h"

namespace zalvoria {

namespace {

// A whole dividend tries this many divisors before a new dividend is drawn, and a question
// this many dividends before the range counts as having none that divides exactly. A prime
// dividend among nine divisors keeps a chance of (8/9)^100, about 1 in 130000, of missing its
// divisor 1 and being replaced.
constexpr int kDivisorDraws = 100;
constexpr int kDividendDraws = 1000;

}  // namespace

// Multiply and divide are the only operators that produce lines here; with another one the set is
// left empty. allQuestion is not cleared, unlike setOfQuestion.
void GenerateSetOfQuestion::Start() {
    setOfQuestion.clear();
    distinctLines_.Clear();
    if (operators == Operators::divide) {
        GenerateGameplayDivisionLevelSelected();
    } else if (operators == Operators::multiply) {
        GenerateGameplayMultiplyLevelSelected();
    }
}

// The first entry with the wanted gameplay decides: later entries with the same gameplay are not
// searched, even if the level is not in the first. Callers take a null result as nothing to make
// and return quietly.
const GenerateSetOfQuestion::Level* GenerateSetOfQuestion::ChosenLevel() const {
    for (const GameplayType& entry : gameplayType) {
        if (entry.gameplay == gameplayToGenerate) {
            return FindLevel(entry.level, level);
        }
    }
    return nullptr;
}

void GenerateSetOfQuestion::GenerateGameplayMultiplyLevelSelected() {
    const Level* chosen = ChosenLevel();
    if (chosen == nullptr) {
        return;
    }
    ForEachQuestion(*chosen, gameplayToGenerate, totalQuestionToGenerate, totalOperand,
                    [&](const QuestionPlace& place) {
                        std::string line =
                            DrawNewLine(&distinctLines_, keepLine, setOfQuestion, place, [&] {
                                return std::optional<std::string>(MultiplyLine(*chosen, place));
                            });
                        CollectLine(std::move(line), setOfQuestion, allQuestion, distinctLines_);
                    });
}

std::string GenerateSetOfQuestion::MultiplyLine(const Level& chosen, const QuestionPlace& place) {
    // A negative operand count becomes 0 here; cast directly, -1 would be a huge loop bound.
    const auto count = static_cast<std::size_t>(std::max(totalOperand, 0));
    const NumberKind kind = KindOf(chosen);

    if (kind == NumberKind::whole) {
        const MinMaxWholeNumber& range = chosen.minMaxWholeNumber[place.rangeIndex];
        std::vector<std::int32_t> operands;
        std::int64_t product = 1;
        for (std::size_t i = 0; i < count; ++i) {
            std::int32_t operand = 0;
            // Range leaves out its upper bound. With min 2, max 10 and maxType2 6, the first
            // operand is 2 to 9 and later ones are 2 to 5, while a fixed later operand is 6
            // itself.
            if (i == 0) {
                operand = random.Range(range.min, range.max);
            } else {
                operand = range.maxType2FixedNumber ? range.maxType2
                                                    : random.Range(range.min, range.maxType2);
            }
            operands.push_back(operand);
            // The product goes through CheckedWhole after each factor, not once at the end: two
            // 32-bit values multiply to at most 2^62, which fits 64 bits, but unchecked further
            // factors could overflow.
            product = CheckedWhole(product * operand, place, "the product");
        }
        return GenerateExpressionWholeNumber(operands, static_cast<std::int32_t>(product));
    }

    const MinMaxDecimalNumber& range = chosen.minMaxDecimalNumber[place.rangeIndex];
    // The mixed kind takes the fixed switch from the whole-number record beside its decimal one.
    const MinMaxWholeNumber* wholeRecord = nullptr;
    if (kind == NumberKind::mixed) {
        // The place's index is used on both record lists of a mixed level, so the whole-number
        // list may be shorter; without this test the access below would run past its end.
        if (place.rangeIndex >= chosen.minMaxWholeNumber.size()) {
            throw GenerationError(Describe(place) + ": a mixed level needs minMaxWholeNumber[" +
                                  std::to_string(place.rangeIndex) + "], which it lacks");
        }
        wholeRecord = &chosen.minMaxWholeNumber[place.rangeIndex];
    }
    const bool fixedLater =
        wholeRecord != nullptr ? wholeRecord->maxType2FixedNumber : range.maxType2FixedNumber;

    std::vector<double> operands;
    double product = 1;
    for (std::size_t i = 0; i < count; ++i) {
        // Every mixed operand throws its coin; only the first operand's coin has an effect.
        bool decimals = true;
        // The coin is drawn even where it has no effect because dropping it would shift the draws
        // that follow and change the lines a seed gives.
        if (kind == NumberKind::mixed) {
            decimals = Coin(random);
        }
        double operand = 0;
        if (i == 0) {
            // The coin picks between decimalPlace places and none, so a mixed question may start
            // with a whole number.
            operand = DrawRounded(random, range.min, range.max, decimals ? decimalPlace : 0);
        } else if (fixedLater) {
            // Later operands have no decimals, so the product needs no more places than the first
            // operand: 2.35 x 4 = 9.4. Halves go to the even neighbour, so a fixed 2.5 becomes 2.
            // The value comes from the decimal record even when the switch came from the
            // whole-number one.
            operand = RoundHalfEven(range.maxType2, 0);
        } else {
            operand = DrawRounded(random, range.min, range.maxType2, 0);
        }
        operands.push_back(operand);
        product *= operand;
    }
    return kind == NumberKind::decimal ? GenerateExpressionDecimalNumber(operands, product)
                                       : GenerateExpressionWholeAndDecimalNumber(operands, product);
}

void GenerateSetOfQuestion::GenerateGameplayDivisionLevelSelected() {
    const Level* chosen = ChosenLevel();
    if (chosen == nullptr) {
        return;
    }
    ForEachQuestion(
        *chosen, gameplayToGenerate, totalQuestionToGenerate, totalOperand,
        [&](const QuestionPlace& place) {
            // The test sits inside the callback so that the error can name the place; a level that
            // is not found returns before it.
            if (totalOperand != 2) {
                throw GenerationError(Describe(place) +
                                      ": a division question has 2 operands, not " +
                                      std::to_string(totalOperand));
            }
            // No uniqueness here: a division line may come back.
            std::string line = DrawNewLine(nullptr, keepLine, setOfQuestion, place, [&] {
                // Mixed levels share the decimal path; only the whole kind searches for a divisor
                // by trial.
                return std::optional<std::string>(
                    KindOf(*chosen) == NumberKind::whole
                        ? DivideWholeLine(chosen->minMaxWholeNumber[place.rangeIndex], place)
                        : DivideDecimalLine(*chosen, place));
            });
            CollectLine(std::move(line), setOfQuestion, allQuestion, distinctLines_);
        });
}

// Draws until the division comes out whole. With the dividend 12, a divisor of 5 leaves a
// remainder and is drawn again, and a divisor of 3 ends the search with the quotient 4. A zero
// divisor is skipped before the remainder is taken, since dividing by it is undefined.
std::string GenerateSetOfQuestion::DivideWholeLine(const MinMaxWholeNumber& range,
                                                   const QuestionPlace& place) {
    // A dividend without an exact divisor in the range (a prime above the divisors, or a
    // non-multiple of a fixed divisor) is replaced by a new one instead of being retried
    // forever.
    for (int dividendDraw = 0; dividendDraw < kDividendDraws; ++dividendDraw) {
        const std::int32_t dividend = random.Range(range.min, range.max);
        for (int divisorDraw = 0; divisorDraw < kDivisorDraws; ++divisorDraw) {
            const std::int32_t divisor = range.maxType2FixedNumber
                                             ? range.maxType2
                                             : random.Range(range.min, range.maxType2);
            // 64 bits, so that a divisor of -1 under the smallest dividend stays defined.
            if (divisor != 0 && std::int64_t{dividend} % divisor == 0) {
                // -2147483648 divided by -1 is 2147483648, one more than 32 bits hold, so the
                // quotient reaches CheckedWhole in 64 bits.
                const std::int32_t quotient =
                    CheckedWhole(std::int64_t{dividend} / divisor, place, "the quotient");
                return GenerateExpressionWholeNumber({dividend, divisor}, quotient);
            }
            // A fixed divisor would only fail again.
            if (range.maxType2FixedNumber) {
                break;
            }
        }
    }
    // The upper bounds are printed less 1 because Range never returns them; a fixed divisor is
    // printed as it is.
    const std::string divisors = range.maxType2FixedNumber
                                     ? "the divisor " + std::to_string(range.maxType2)
                                     : "a divisor from " + std::to_string(range.min) + " to " +
                                           std::to_string(range.maxType2 - 1);
    throw GenerationError(Describe(place) + ": no dividend from " + std::to_string(range.min) +
                          " to " + std::to_string(range.max - 1) + " divides exactly by " +
                          divisors + " (" + std::to_string(kDividendDraws) + " dividends drawn)");
}

std::string GenerateSetOfQuestion::DivideDecimalLine(const Level& chosen,
                                                     const QuestionPlace& place) {
    const MinMaxDecimalNumber& range = chosen.minMaxDecimalNumber[place.rangeIndex];
    for (int dividendDraw = 0; dividendDraw < kDividendDraws; ++dividendDraw) {
        const double dividend = DrawRounded(random, range.min, range.max, decimalPlace);
        // The candidates suit the dividend: 12.06 gives 12 and 6, whose common divisors 2, 3 and 6
        // come first, then 1 and 12.06. They are worked out, and logged, even when a fixed divisor
        // is used instead.
        const std::vector<double> candidates = CandidateDivisors(dividend, debugLog);
        // Each list entry is equally likely, so a repeated value counts twice: a dividend of 2
        // offers 1, 2, 2 and 10. A fixed divisor makes no draw here.
        const double divisor = range.maxType2FixedNumber
                                   ? RoundHalfEven(range.maxType2, 0)
                                   : candidates[static_cast<std::size_t>(
                                         random.Range(0, static_cast<int>(candidates.size())))];
        // A dividend of 0 offers itself as a divisor, and a fixed divisor may round to 0:
        // draw a new dividend rather than write a question without an answer.
        if (divisor == 0) {
            continue;
        }
        const double quotient = dividend / divisor;
        return KindOf(chosen) == NumberKind::decimal
                   ? GenerateExpressionDecimalNumber({dividend, divisor}, quotient)
                   : GenerateExpressionWholeAndDecimalNumber({dividend, divisor}, quotient);
    }
    // A fixed divisor that rounds to 0, such as 0.4, ends here after all the dividends are used
    // up, since no dividend can change it.
    throw GenerationError(Describe(place) + ": every divisor drawn was 0 (" +
                          std::to_string(kDividendDraws) + " dividends drawn)");
}

std::string GenerateSetOfQuestion::GenerateExpressionWholeNumber(
    const std::vector<std::int32_t>& tempOperand, std::int32_t tempAnswer) const {
    return WriteWholeExpression(tempOperand, tempAnswer, OperatorSeparator(operators));
}

std::string GenerateSetOfQuestion::GenerateExpressionDecimalNumber(
    const std::vector<double>& tempOperand, double tempAnswer) const {
    // Add and minus lines show later operands and the answer with a set number of places; for
    // other operators decimalPlace has no influence on the text.
    if (operators == Operators::add || operators == Operators::minus) {
        return WriteGeneralThenFixedExpression(
            tempOperand, tempAnswer, OperatorSeparator(operators), FixedDecimals(decimalPlace));
    }
    return WriteGeneralExpression(tempOperand, tempAnswer, OperatorSeparator(operators));
}

std::string GenerateSetOfQuestion::GenerateExpressionWholeAndDecimalNumber(
    const std::vector<double>& tempOperand, double tempAnswer) const {
    return WriteGeneralExpression(tempOperand, tempAnswer, OperatorSeparator(operators));
}

}  // namespace zalvoria
