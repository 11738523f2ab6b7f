#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/distinct_lines.h"
#include "generation/generation_error.h"
#include "generation/generation_names.h"
#include "generation/level_records.h"

namespace zalvoria {

// The question loop that both generators run: for each question number it picks the operand
// count and the range record, then asks the operation for the line.

// Where one question comes from; names it in messages.
struct QuestionPlace {
    std::string_view gameplay;
    std::int32_t level = 0;
    // "minMaxWholeNumber" or "minMaxDecimalNumber", and the position of the record in it.
    std::string_view rangeList;
    std::size_t rangeIndex = 0;
    std::int32_t questionNumber = 0;
};

// "hard level 2, minMaxWholeNumber[1], question 57"
std::string Describe(const QuestionPlace& place);

// How often a repeated line is drawn again before the range counts as exhausted. Filling the
// last free line of a range of n lines takes about n draws, so this covers ranges of tens of
// thousands of lines.
inline constexpr int kMaxRedraws = 100000;

// The operand count of question k: at the first schedule entry l that is at least k, count[l].
// No qualifying entry, or no count at that position, keeps the count of the previous question.
void StepOperandCount(const std::vector<std::int32_t>& lastQuestionOfEntry,
                      const std::vector<std::int32_t>& counts, std::int32_t k,
                      std::int32_t& totalOperand);

// The first range record whose maxCurrentExpressionCount is at least k; none for a question
// past the last record, which then gets no line.
template <class Range>
std::optional<std::size_t> PickRange(const std::vector<Range>& ranges, std::int32_t k) {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].maxCurrentExpressionCount >= k) {
            return i;
        }
    }
    return std::nullopt;
}

// Runs makeQuestion(place) for every question number below totalQuestionToGenerate that has a
// range record, after setting totalOperand for it. The bound is read again after every
// question.
template <class Level, class Gameplay, class MakeQuestion>
void ForEachQuestion(const Level& level, Gameplay gameplay,
                     const std::int32_t& totalQuestionToGenerate, std::int32_t& totalOperand,
                     MakeQuestion makeQuestion) {
    const bool whole = KindOf(level) == NumberKind::whole;
    for (std::int32_t k = 0; k < totalQuestionToGenerate; ++k) {
        StepOperandCount(level.difficulityBasedOnCurrentTotalExpression, level.totalOperand, k,
                         totalOperand);
        const std::optional<std::size_t> range =
            whole ? PickRange(level.minMaxWholeNumber, k) : PickRange(level.minMaxDecimalNumber, k);
        if (!range) {
            continue;
        }
        makeQuestion(QuestionPlace{EnumName(gameplay, kGameplayNames), level.level,
                                   whole ? "minMaxWholeNumber" : "minMaxDecimalNumber", *range, k});
    }
}

// An authoring step between drawing a line and collecting it: true keeps the line, false drops
// it and the line is drawn again. It sees the lines collected so far. The generator alone keeps
// every line (an empty step).
using KeepLine =
    std::function<bool(std::string_view line, const std::vector<std::string>& setSoFar)>;

// Draws lines until one is not yet in `seen` (no uniqueness when null) and is kept by `keep`.
// `draw` returns nullopt for a draw that may not be used at all (it counts as an attempt).
// After kMaxRedraws attempts the range is taken as exhausted and the generation stops.
template <class Draw>
std::string DrawNewLine(const DistinctLines* seen, const KeepLine& keep,
                        const std::vector<std::string>& setSoFar, const QuestionPlace& place,
                        Draw draw) {
    bool dropped = false;
    for (int attempt = 0; attempt < kMaxRedraws; ++attempt) {
        std::optional<std::string> line = draw();
        if (!line || (seen != nullptr && seen->Contains(*line))) {
            continue;
        }
        if (!keep || keep(*line, setSoFar)) {
            return std::move(*line);
        }
        dropped = true;
    }
    if (dropped) {
        throw GenerationError(Describe(place) + ": no question line in " +
                              std::to_string(kMaxRedraws) +
                              " draws keeps the set's line rules; the range holds too few "
                              "questions that do");
    }
    throw GenerationError(Describe(place) + ": no new question line in " +
                          std::to_string(kMaxRedraws) +
                          " draws; the range holds too few distinct questions for the question "
                          "numbers that use it");
}

// Adds a finished line to a generator's outputs: the list, the text (each line after a line
// feed) and the index of lines already made.
void CollectLine(std::string line, std::vector<std::string>& setOfQuestion,
                 std::string& allQuestion, DistinctLines& seen);

}  // namespace zalvoria
