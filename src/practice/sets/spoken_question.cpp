#include "practice/sets/spoken_question.h"

#include "platform/services/number_words.h"

namespace zalvoria {

std::string_view OperationWords(Operators operators) {
    switch (operators) {
        case Operators::add:
            return "plus";
        case Operators::minus:
            return "minus";
        case Operators::multiply:
            return "times";
        case Operators::divide:
            return "divided by";
    }
    return "plus";
}

std::string SpokenNumber(std::string_view number) {
    return TypedWords(number);
}

std::string SpokenQuestion(const QuestionLine& line, Operators operators) {
    std::string words;
    for (const Operand& operand : line.operands) {
        if (!words.empty()) {
            words += ' ';
            words += OperationWords(operators);
            words += ' ';
        }
        words += SpokenNumber(operand.text);
    }
    return words;
}

}  // namespace zalvoria
