/*
 * Turns questions into the text a voice reads, in the current language. SpokenQuestion works from
 * the operands and puts the scene's operation between them, while SpokenExpression walks the raw
 * tokens and names each sign it meets. Both ask the current voice first: one that reads numbers
 * only gets the texts joined by blanks through VoiceLine, without operation words.
 */
#include "practice/sets/spoken_question.h"

#include "platform/services/language.h"
#include "platform/services/number_words.h"

namespace zalvoria {

std::string OperationWords(Operators operators) {
    switch (operators) {
        case Operators::add:
            return T("plus");
        case Operators::minus:
            return T("minus");
        case Operators::multiply:
            return T("times");
        case Operators::divide:
            return T("divided by");
    }
    return T("plus");
}

std::string SpokenNumber(std::string_view number) {
    return TypedWords(number);
}

std::string SpokenQuestion(const QuestionLine& line, Operators operators) {
    if (CurrentVoice().numbersOnly) {
        std::string numbers;
        for (const Operand& operand : line.operands) {
            // The blank goes before each text but the first, so "345" and "278" give "345 278".
            numbers += (numbers.empty() ? "" : " ") + operand.text;
        }
        return VoiceLine(numbers);
    }
    std::string words;
    for (const Operand& operand : line.operands) {
        // Empty words mean that nothing has been read yet, so the operation stands between
        // operands and not before the first.
        if (!words.empty()) {
            words += ' ';
            words += OperationWords(operators);
            words += ' ';
        }
        words += SpokenNumber(operand.text);
    }
    return words;
}

std::string SpokenExpression(const std::vector<std::string>& tokens) {
    if (CurrentVoice().numbersOnly) {
        std::string numbers;
        for (const std::string& token : tokens) {
            // Stopping here keeps the answer from being read aloud.
            if (token == "=") {
                break;
            }
            numbers += (numbers.empty() ? "" : " ") + token;
        }
        return VoiceLine(numbers);
    }
    std::string words;
    for (const std::string& token : tokens) {
        if (token == "=") {
            break;
        }
        std::string piece;
        if (token == "+") {
            piece = OperationWords(Operators::add);
        } else if (token == "-") {
            piece = OperationWords(Operators::minus);
        } else if (token == "x") {
            piece = OperationWords(Operators::multiply);
        } else if (token == SignText(Operators::divide)) {
            piece = OperationWords(Operators::divide);
        } else {
            piece = SpokenNumber(token);
        }
        // A piece without words is skipped before the blank is added, so it leaves no double
        // blank.
        if (piece.empty()) {
            continue;
        }
        if (!words.empty()) {
            words += ' ';
        }
        words += piece;
    }
    return words;
}

}  // namespace zalvoria
