/*
 * Finds which operations a set's text uses and turns a mismatch with the scene into one sentence.
 * The text is split into lines and the lines into tokens, and only a token that is exactly a sign
 * counts, so "-5" is no minus.
 */
#include "practice/sets/set_operation.h"

#include <algorithm>

#include "practice/sets/question_line.h"

namespace zalvoria {

std::vector<Operators> OperationsInSet(std::string_view setText) {
    std::vector<Operators> found;
    for (const std::string& line : SplitSetText(setText)) {
        for (const std::string& token : SplitQuestionLine(line)) {
            for (const Operators op :
                 {Operators::add, Operators::minus, Operators::multiply, Operators::divide}) {
                // The search in found keeps each operation once, in the order first met: "2 + 3"
                // followed by "9 - 4" and "1 + 1" gives add, minus.
                if (token == SignText(op) &&
                    std::find(found.begin(), found.end(), op) == found.end()) {
                    found.push_back(op);
                }
            }
        }
    }
    return found;
}

std::string_view OperationName(Operators operators) {
    switch (operators) {
        case Operators::add:
            return "addition";
        case Operators::minus:
            return "subtraction";
        case Operators::multiply:
            return "multiplication";
        case Operators::divide:
            return "division";
    }
    // Reached only by a value outside the four enumerators.
    return "addition";
}

std::optional<std::string> SetOperationProblem(std::string_view setText, Operators scene,
                                               const std::string& setName) {
    const std::vector<Operators> found = OperationsInSet(setText);
    if (found.empty() || (found.size() == 1 && found.front() == scene)) {
        return std::nullopt;
    }
    if (found.size() > 1) {
        // Two names are enough to show the mix, so a third operation goes unnamed.
        return "the question set " + setName + " mixes " + std::string(OperationName(found[0])) +
               " and " + std::string(OperationName(found[1])) + "; a set is for one operation";
    }
    return "the question set " + setName + " is a " + std::string(OperationName(found.front())) +
           " set; the " + std::string(OperationName(scene)) + " practice cannot play it";
}

}  // namespace zalvoria
