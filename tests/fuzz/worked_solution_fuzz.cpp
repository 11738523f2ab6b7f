// A question line worked step by step in every scene, each step laid out, and a same-shape
// example made for it. Besides not crashing:
// - a working's result is its numbers' exact sum, difference, product or quotient;
// - every step's rows have a place for each column, and what it lights, rules and signs lies
//   on the board;
// - an example keeps the line's count of numbers, can be worked itself, and never has the
//   line's own answer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "generation/exact_decimal.h"
#include "platform/services/random.h"
#include "practice/sets/question_line.h"
#include "practice/steps/same_shape.h"
#include "practice/steps/worked_layout.h"
#include "practice/steps/worked_solution.h"

namespace zalvoria {
namespace {

// Puts the input through reading, working, layout and example making, with one pass per scene for
// each slot that SplitSetText yields. CheckLine drives a pass: the operand texts go to
// WorkSolution, then CheckBoard looks at the steps and CheckExact at the result, and only then is
// an example asked for. The example goes back through the same reader and worker as the line it
// came from.
constexpr Operators kScenes[] = {Operators::add, Operators::minus, Operators::multiply,
                                 Operators::divide};

void CheckBoard(const StepBoard& b, std::string_view line) {
    // -1 passes besides the real columns, so a board of 4 columns takes -1 to 3.
    const auto inside = [&](int c) { return c >= -1 && c < b.columns; };
    fuzz::Check(inside(b.litColumn), "the lit column is on the board", line);
    // The cast keeps the comparison signed: against the unsigned size, a bracketRow of -1 would
    // turn into a huge number and fail.
    fuzz::Check(b.bracketRow < int(b.rows.size()), "the bracket stands on a row", line);
    for (const StepRow& r : b.rows) {
        fuzz::Check(int(r.cells.size()) == b.columns, "a row has a place for each column", line);
        fuzz::Check(inside(r.signColumn) && inside(r.ruleFrom) && inside(r.ruleTo),
                    "signs and rules are on the board", line);
    }
    (void)LayOutStep(b, {});
}

void CheckExact(const WorkedSolution& w, const std::vector<std::string>& operands,
                std::string_view line) {
    std::vector<ExactDecimal> values;
    for (const std::string& o : operands) {
        const auto v = ExactDecimal::Parse(o);
        fuzz::Check(v.has_value(), "a worked number is a number", line);
        values.push_back(*v);
    }
    const auto result = ExactDecimal::Parse(w.result);
    fuzz::Check(result.has_value(), "a working ends on a number", line);
    // Folds from the left, so 10, 3 and 2 under minus give 7 and then 5. Starting from the first
    // value needs at least one operand. Division leaves this value alone and is checked further
    // down.
    ExactDecimal folded = values.front();
    for (std::size_t i = 1; i < values.size(); ++i) {
        switch (w.operation) {
            case Operators::add:
                folded = folded + values[i];
                break;
            case Operators::minus:
                folded = folded - values[i];
                break;
            case Operators::multiply:
                folded = folded * values[i];
                break;
            case Operators::divide:
                break;
        }
    }
    if (w.operation == Operators::divide) {
        // Multiplying back avoids dividing here: for 7.5 and 2.5 with a result of 3, 3 * 2.5 must
        // give 7.5.
        fuzz::Check(*result * values[1] == values[0],
                    "the quotient times the divisor is the dividend", line);
    } else {
        fuzz::Check(*result == folded, "the working ends on the exact result", line);
    }
}

void CheckLine(const std::string& line, Random& random) {
    for (const Operators scene : kScenes) {
        std::vector<std::string> operands;
        for (const Operand& o : ReadQuestionLine(line, scene).operands) {
            operands.push_back(o.text);
        }
        // No working is an accepted outcome for arbitrary text, so the scene is skipped rather
        // than failed.
        const auto w = WorkSolution(operands, scene);
        if (!w) {
            continue;
        }
        fuzz::Check(!w->steps.empty(), "a working has steps", line);
        for (const WorkedStep& s : w->steps) {
            CheckBoard(s.board, line);
        }
        CheckExact(*w, operands, line);
        const auto example = MakeSameShapeLine(line, scene, random);
        if (!example) {
            continue;
        }
        const QuestionLine made = ReadQuestionLine(*example, scene);
        fuzz::Check(made.operands.size() == operands.size(), "an example has as many numbers",
                    *example);
        std::vector<std::string> madeOperands;
        for (const Operand& o : made.operands) {
            madeOperands.push_back(o.text);
        }
        fuzz::Check(WorkSolution(madeOperands, scene).has_value(), "an example can be worked",
                    *example);
        // CheckExact has already shown that w->result parses, so the right side holds a number
        // here.
        fuzz::Check(ExactDecimal::Parse(made.answer) != ExactDecimal::Parse(w->result),
                    "an example never has the line's own answer", *example);
    }
}

}  // namespace
}  // namespace zalvoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    // Seeding from the input's size makes a replayed input draw the same examples. The generator
    // is shared by all slots and scenes, so each draw also depends on those before it.
    Random random(size);
    for (const std::string& slot : SplitSetText(fuzz::Text(data, size))) {
        CheckLine(slot, random);
    }
    return 0;
}
