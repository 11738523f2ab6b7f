/*
 * Holds the plain steps of the question loop: naming a question, stepping its operand count and
 * entering a finished line in the outputs.
 */
#include "generation/question_loop.h"

#include <utility>

namespace zalvoria {

std::string Describe(const QuestionPlace& place) {
    return std::string(place.gameplay) + " level " + std::to_string(place.level) + ", " +
           std::string(place.rangeList) + "[" + std::to_string(place.rangeIndex) + "], question " +
           std::to_string(place.questionNumber);
}

void StepOperandCount(const std::vector<std::int32_t>& lastQuestionOfEntry,
                      const std::vector<std::int32_t>& counts, std::int32_t k,
                      std::int32_t& totalOperand) {
    for (std::size_t l = 0; l < lastQuestionOfEntry.size(); ++l) {
        // With entries 10 and 20, questions 0 to 10 take counts[0] and 11 to 20 take counts[1].
        if (lastQuestionOfEntry[l] >= k) {
            if (l < counts.size()) {
                totalOperand = counts[l];
            }
            return;
        }
    }
}

void CollectLine(std::string line, std::vector<std::string>& setOfQuestion,
                 std::string& allQuestion, DistinctLines& seen) {
    allQuestion += '\n';
    allQuestion += line;
    // Must come before the move below, which empties `line` for later use.
    seen.Add(line);
    setOfQuestion.push_back(std::move(line));
}

}  // namespace zalvoria
