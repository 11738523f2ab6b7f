// A set text, taken apart as the practice takes it: the slots, each line's tokens, answer and
// operands in every scene, what the self-check and play say about it, the column's alignment,
// and the answer check between its tokens. Besides not crashing:
// - the slots are the pieces between line feeds, none holds a line feed;
// - a line's answer is its last token and no operand is a sign;
// - an answer that play takes (no answer problem) has keypad keys, and those keys typed on
//   the keypad get the correct verdict;
// - the check is the same both ways round, and a text never gets "wrong" against itself.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "practice/place_value.h"
#include "practice/question_layout.h"
#include "practice/sets/answer_check.h"
#include "practice/sets/playable_answer.h"
#include "practice/sets/question_line.h"

namespace zalvoria {
namespace {

constexpr Operators kScenes[] = {Operators::add, Operators::minus, Operators::multiply,
                                 Operators::divide};

void CheckAnswer(const std::string& answer) {
    const auto keys = KeypadAnswer(answer);
    fuzz::Check(keys.has_value() == !AnswerProblem(answer).has_value(),
                "an answer has keypad keys exactly when nothing stops it being played", answer);
    if (!keys) {
        return;
    }
    fuzz::Check(!keys->empty() && keys->find_first_not_of("0123456789.") == std::string::npos,
                "keypad keys are digits and points", *keys);
    fuzz::Check(CompareAnswers(*keys, answer) == Verdict::correct,
                "the keypad keys of a playable answer are the correct answer", answer);
}

void CheckPair(std::string_view a, std::string_view b) {
    const Verdict ab = CompareAnswers(a, b);
    fuzz::Check(ab == CompareAnswers(b, a), "the check gives one verdict both ways round", a);
    if (a == b) {
        fuzz::Check(ab != Verdict::wrong, "a text is never wrong against itself", a);
    }
}

void CheckLine(const std::string& text) {
    for (const Operators scene : kScenes) {
        const QuestionLine line = ReadQuestionLine(text, scene);
        fuzz::Check(!line.tokens.empty() && line.answer == line.tokens.back(),
                    "the answer is the last token", text);
        for (const Operand& o : line.operands) {
            fuzz::Check(o.position >= 0 && std::size_t(o.position) + 1 < line.tokens.size() &&
                            line.tokens[std::size_t(o.position)] == o.text &&
                            !IsSignToken(o.text, scene),
                        "an operand is a token before the answer that is no sign", text);
        }
        (void)LineProblem(line);
        CheckAnswer(line.answer);

        std::vector<std::string_view> column;
        for (const Operand& o : line.operands) {
            column.push_back(o.text);
        }
        column.push_back(line.answer);
        const ColumnAlignment alignment = AlignColumn(column, 100, ColumnSpacing(3));
        fuzz::Check(alignment.shiftLeft.size() == column.size(), "the column lines up every number",
                    text);
        if (!line.operands.empty()) {
            (void)UnitsShiftRight(line.answer, line.operands.front().text, 100, 0);
        }
        (void)PlacementForTokens(int(std::min<std::size_t>(line.tokens.size(), 1000)));
        (void)LongestTokenLength(line.tokens);
    }
    const std::vector<std::string> tokens = SplitQuestionLine(text);
    for (std::size_t i = 0; i + 1 < tokens.size() && i < 16; ++i) {
        CheckPair(tokens[i], tokens.back());
        CheckPair(tokens[i], tokens[i]);
    }
}

}  // namespace
}  // namespace zalvoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    const std::string_view text = fuzz::Text(data, size);
    const std::vector<std::string> slots = SplitSetText(text);
    const auto feeds = std::count(text.begin(), text.end(), '\n');
    fuzz::Check(slots.size() == std::size_t(feeds) + 1, "every line feed ends one slot", text);
    for (const std::string& slot : slots) {
        fuzz::Check(slot.find('\n') == std::string::npos, "no slot holds a line feed", slot);
        CheckLine(slot);
    }
    return 0;
}
