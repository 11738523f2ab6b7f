#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "practice/sets/operators.h"
#include "practice/sets/question_line.h"

namespace zalvoria {

// The operation as it is read between two numbers: "plus", "minus", "times", "divided by", in
// the current language. In another language than English every reading below gives the voice
// plain digits (VoiceLine, language.h) and these words; a voice that reads only numbers gets the
// operands alone.
std::string OperationWords(Operators operators);

// A question read aloud from its numbers, with the scene's operation between each two
// operands, as the question is drawn: "three hundred forty-five plus two hundred seventy-eight".
// An operand that is no number is read as the keypad would read its characters.
std::string SpokenQuestion(const QuestionLine& line, Operators operators);

// A line's tokens up to its "=" read aloud, each sign by its own name: "+" plus, "-" minus,
// "x" times, "\u00f7" divided by ("12 x 4 = 48" is "twelve times four").
std::string SpokenExpression(const std::vector<std::string>& tokens);

// A number of the game (an answer, an operand) read aloud; text that is no number is read
// character by character (see TypedWords).
std::string SpokenNumber(std::string_view number);

}  // namespace zalvoria
