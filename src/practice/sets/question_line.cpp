/*
 * Turns a set's text into lines, and a line into operands and an answer. SplitSetText cleans and
 * cuts the text, ReadQuestionLine sorts one line's tokens by position and sign without judging
 * them, and LineProblem then tells whether the result can be played.
 */
#include "practice/sets/question_line.h"

#include "platform/services/number_text.h"
#include "practice/sets/playable_answer.h"

namespace zalvoria {

namespace {
// Gives one piece more than there are separators, empty ones included, so the result is never
// empty: "a  b" cut at spaces gives "a", "" and "b".
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(from));
            return pieces;
        }
        pieces.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}
}  // namespace

std::vector<std::string> SplitSetText(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<std::string> lines = SplitAt(text, '\n');
    for (std::string& line : lines) {
        const std::size_t end = line.find_last_not_of(" \t\r");
        // With nothing but blanks the line becomes empty but keeps its place, so later lines do
        // not change their index.
        line.resize(end == std::string::npos ? 0 : end + 1);
    }
    return lines;
}

std::vector<std::string> SplitQuestionLine(std::string_view line) {
    return SplitAt(line, ' ');
}

bool IsSignToken(std::string_view token, Operators operators) {
    if (token == "=" || token == "+" || token == "-" || token == "x") {
        return true;
    }
    // In any other operation this sign counts as an operand, which LineProblem then reports as not
    // a number.
    return operators == Operators::divide && token == "\u00f7";
}

QuestionLine ReadQuestionLine(std::string_view line, Operators operators) {
    QuestionLine q;
    q.tokens = SplitQuestionLine(line);
    // back() needs at least one token, which SplitAt gives even for an empty line.
    q.answer = q.tokens.back();
    // Stops before the last token, the answer. "4 + 4 = 8" gives operands at positions 0 and 2;
    // the positions count the signs too.
    for (std::size_t i = 0; i + 1 < q.tokens.size(); ++i) {
        if (!IsSignToken(q.tokens[i], operators)) {
            q.operands.push_back({q.tokens[i], static_cast<int>(i)});
        }
    }
    return q;
}

std::optional<std::string> LineProblem(const QuestionLine& line) {
    // An empty line splits into one empty token, so it is told apart here before the missing
    // operands are reported.
    if (line.tokens.size() == 1 && line.tokens.front().empty()) {
        return std::string("the line is empty");
    }
    if (line.operands.empty()) {
        return std::string("it has no numbers to work with");
    }
    for (const Operand& o : line.operands) {
        if (!ParseDouble(o.text)) {
            return "\"" + o.text + "\" is not a number";
        }
    }
    return AnswerProblem(line.answer);
}

}  // namespace zalvoria
