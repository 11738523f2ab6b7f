#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/sets/operators.h"

namespace zalvoria {

// A question set's text: one question per line feed. Every piece is a slot, an empty one
// included, so "" is one empty slot and "a\n" is two. What an editor may leave at a line's
// end is read as the line end: blanks, tabs and the CR of CR LF line ends go, and so does a
// byte-order mark at the start of the text.
std::vector<std::string> SplitSetText(std::string_view text);

// A question line's tokens: split at every blank, so two blanks in a row give an empty token.
std::vector<std::string> SplitQuestionLine(std::string_view line);

// One operand of a line and where it stands among the tokens.
struct Operand {
    std::string text;
    int position = 0;
};

// A question line taken apart. The answer is the last token, whatever it holds. Every other
// token is an operand except "=", "+", "-", "x" and, in a division scene, "÷".
struct QuestionLine {
    std::vector<std::string> tokens;
    std::string answer;
    std::vector<Operand> operands;
};
QuestionLine ReadQuestionLine(std::string_view line, Operators operators);

// Whether a token stands for an operation or the equals sign rather than a number.
bool IsSignToken(std::string_view token, Operators operators);

// What the self-checking run reports about a line: no operands, an operand that is no number,
// or an answer that cannot be played (see AnswerProblem). nullopt for a sound line. Normal
// play looks at the answer alone.
std::optional<std::string> LineProblem(const QuestionLine& line);

}  // namespace zalvoria
