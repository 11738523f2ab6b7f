// The question drawings of GameplayController: the column and long-division routine, the
// one-line routine, and the self-checking run's fold of the operands.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "practice/gameplay_controller.h"
#include "practice/question_layout.h"
#include "practice/question_line.h"
#include "shell/play_audio.h"

namespace zalvoria {

namespace {

constexpr float kStep = 0.3f;

TextLabel* LabelOf(GameObject& cell) {
    return cell.GetComponentInChildren<TextLabel>();
}

float FontSizeOf(const Template& t, float fallback) {
    if (!t)
        return fallback;
    auto* label = LabelOf(t.root());
    return label ? label->fontSize : fallback;
}

GameObject& MakeTextCell(const Template& t, GameObject& parent, const std::string& text,
                         float spacing) {
    GameObject& cell = t.Instantiate(&parent);
    if (auto* label = LabelOf(cell)) {
        label->text = text;
        label->characterSpacing = spacing;
    }
    return cell;
}

void Appear(GameObject& o) {
    engine().tweens().Restart(o, "appear");
}

// Where the column's numbers and rows go, worked out once per question from its tokens.
struct ColumnFrame {
    ColumnAlignment alignment;  // operands in line order, then the answer
    float signWidth = 0;
    float totalWidth = 0;  // sign, gap and the widest number
    float rowTop = 0;      // top of the next row, in the container's units
};

// The long-division form: divisor, bracket, dividend, with the answer over the dividend.
struct DivisionFrame {
    float shiftX = 0;         // centres the whole form
    float answerShiftX = 0;   // lines the answer's units up with the dividend's
    float dividendReach = 0;  // from the dividend's left edge to the far end of the bar
};

}  // namespace

Routine GameplayController::IEShowNewQuestion(int index) {
    (void)index;
    // This drawing's own copy of the line: the controller may move on while it runs.
    const std::vector<std::string> tokens = question;
    const std::string lineAnswer = answer;
    const int n = int(tokens.size());
    const bool divide = operators == Operators::divide;
    if (autoplayTesting)
        recalculateAnswer = FoldStart(operators);
    co_await WaitForSeconds{kStep};

    const float s = ColumnSpacing(LongestTokenLength(tokens));
    const ExpressionPlacement placement = PlacementForTokens(n);
    parentExpression->localPosition.y = -placement.height;
    parentExpression->localScale = {placement.scale, placement.scale};

    std::vector<std::string_view> numbers;
    std::vector<const std::string*> operandTokens;
    for (int p = 0; p + 1 < n; ++p)
        if (!IsSignToken(tokens[std::size_t(p)], operators)) {
            numbers.push_back(tokens[std::size_t(p)]);
            operandTokens.push_back(&tokens[std::size_t(p)]);
        }
    numbers.push_back(lineAnswer);

    const float fontSize = FontSizeOf(prefabTextOperand, 100.0f);
    ColumnFrame column;
    column.alignment = AlignColumn(numbers, fontSize, s, glyphs);
    column.signWidth =
        TextWidth(SignText(operators), FontSizeOf(prefabTextOperator, fontSize), 0, glyphs);
    column.totalWidth = column.alignment.width + signGap + column.signWidth;
    const float rowHeight = prefabTextOperand ? prefabTextOperand.root().size.y : 120.0f;
    const float ruleHeight = prefabEqualLine ? prefabEqualLine.root().size.y : 24.0f;
    column.rowTop = -(float(operandTokens.size() + 1) * rowHeight + 2 * ruleHeight) / 2.0f;
    const float rightEdge = column.totalWidth / 2.0f;

    // Puts a right-aligned cell on the next row, its units under the column's units.
    auto placeRow = [&](GameObject& cell, float shiftLeft) {
        cell.localPosition = {rightEdge - shiftLeft - cell.size.x / 2.0f,
                              column.rowTop + cell.size.y / 2.0f};
        column.rowTop += cell.size.y;
    };
    auto placeRule = [&](GameObject& rule) {
        rule.size.x = column.totalWidth + 2 * ruleOverhang;
        rule.localPosition = {0, column.rowTop + rule.size.y / 2.0f};
        column.rowTop += rule.size.y;
    };

    DivisionFrame division;
    if (divide && operandTokens.size() >= 2 && prefabTextOperandLeftAlignment &&
        prefabTextOperandRightAlignment) {
        const GameObject& left = prefabTextOperandLeftAlignment.root();
        const GameObject& right = prefabTextOperandRightAlignment.root();
        const float dividendLeft = left.localPosition.x - left.size.x / 2.0f;
        const float divisorRight = right.localPosition.x + right.size.x / 2.0f;
        const float dividendWidth = TextWidth(*operandTokens[0], fontSize, s, glyphs);
        const float divisorWidth = TextWidth(*operandTokens[1], fontSize, s, glyphs);
        division.answerShiftX = UnitsShiftRight(lineAnswer, *operandTokens[0], fontSize, s, glyphs);
        const float answerWidth = TextWidth(lineAnswer, fontSize, s, glyphs);
        division.dividendReach =
            std::max(dividendWidth, division.answerShiftX + answerWidth) + ruleOverhang;
        const float from = divisorRight - divisorWidth;
        const float to = dividendLeft + division.dividendReach;
        division.shiftX = -(from + to) / 2.0f;
    }

    int operandIndex = 0;
    for (int p = 0; p < n; ++p) {
        const std::string& token = tokens[std::size_t(p)];
        if (p == n - 1 || IsSignToken(token, operators))
            continue;
        const bool last = p == n - 3;
        if (!divide) {
            GameObject& cell = MakeTextCell(prefabTextOperand, *parentQuestion, token, s);
            placeRow(cell, column.alignment.shiftLeft[std::size_t(operandIndex)]);
            if (!last) {
                Appear(cell);
                co_await WaitForSeconds{kStep};
            }
        } else {
            const Template& t =
                p == 0 ? prefabTextOperandLeftAlignment : prefabTextOperandRightAlignment;
            GameObject& cell = MakeTextCell(t, *parentQuestion, token, s);
            cell.localPosition.x += division.shiftX;
            if (!last)
                co_await WaitForSeconds{kStep};
        }
        ++operandIndex;
        FoldForTest(token, p);
    }

    // A line without operands has nothing to put a sign or an answer under.
    if (parentQuestion->childCount() == 0) {
        if (autoplayTesting) {
            co_await WaitForSeconds{kStep};
            TestAnswer();
        }
        co_return;
    }

    if (!divide) {
        GameObject& lastOperand = parentQuestion->GetChild(parentQuestion->childCount() - 1);
        GameObject& sign = prefabTextOperator.Instantiate(parentOperator.get());
        sign.SetPosition(lastOperand.position());
        if (auto* label = LabelOf(sign)) {
            label->text = std::string(SignText(operators));
            GameObject& text = label->gameObject();
            const float lastShift = column.alignment.shiftLeft[std::size_t(operandIndex - 1)];
            text.localPosition.x = lastOperand.size.x / 2.0f + lastShift - column.alignment.width -
                                   signGap - column.signWidth / 2.0f;
        }
        Appear(sign);
        co_await WaitForSeconds{kStep};

        Appear(parentQuestion->GetChild(parentQuestion->childCount() - 1));
        co_await WaitForSeconds{kStep};

        placeRule(prefabEqualLine.Instantiate(parentQuestion.get()));
        Appear(parentQuestion->GetChild(parentQuestion->childCount() - 1));
        PlayAudio::PlayIfLive(clipAppear);
        GameObject& answerCell = MakeTextCell(prefabTextAnswer, *parentQuestion, lineAnswer, s);
        placeRow(answerCell, column.alignment.shiftLeft.back());
        cloneAns = Ref<GameObject>(answerCell);
        // Solved before the drawing got here: show it at once.
        if (solved_)
            Appear(answerCell);
        co_await WaitForSeconds{kStep};

        GameObject& secondRule = prefabEqualLine.Instantiate(parentQuestion.get());
        placeRule(secondRule);
        Appear(secondRule);
        PlayAudio::PlayIfLive(clipAppear);
    } else {
        Appear(parentQuestion->GetChild(0));
        co_await WaitForSeconds{kStep};

        GameObject& divisor = parentQuestion->GetChild(parentQuestion->childCount() - 1);
        GameObject& sign = prefabGoOperatorDivide.Instantiate(parentOperator.get());
        sign.SetPosition(divisor.position());
        if (auto* line = sign.GetComponent<LineRenderer>();
            line && parentQuestion->childCount() > 1) {
            // The bracket from the divisor's right edge, and the bar over the dividend.
            const GameObject& dividend = parentQuestion->GetChild(0);
            const float top = -divisor.size.y / 2.0f;
            const float bottom = divisor.size.y / 2.0f;
            const float x = (dividend.localPosition.x - dividend.size.x / 2.0f) -
                            divisor.localPosition.x - signGap;
            const float bulge = divisor.size.y * 0.16f;
            line->points.clear();
            constexpr int kArc = 10;
            for (int i = 0; i <= kArc; ++i) {
                const float t = float(i) / float(kArc);
                line->points.push_back(
                    {x + bulge * std::sin(3.14159265f * t), bottom + (top - bottom) * t});
            }
            line->points.push_back({x + signGap + division.dividendReach, top});
        }
        Appear(sign);
        co_await WaitForSeconds{kStep};

        Appear(parentQuestion->GetChild(parentQuestion->childCount() - 1));
        co_await WaitForSeconds{kStep};

        GameObject& answerCell =
            MakeTextCell(prefabTextAnswerLeftAlignment, *parentAnswerDivide, lineAnswer, s);
        answerCell.localPosition.x += division.shiftX + division.answerShiftX;
        cloneAns = Ref<GameObject>(answerCell);
        if (solved_)
            Appear(answerCell);
        prefabEmpty.Instantiate(parentAnswerDivide.get(), {0, 0});
        co_await WaitForSeconds{kStep};
    }

    if (!autoplayTesting)
        co_return;
    co_await WaitForSeconds{kStep};
    TestAnswer();
}

Routine GameplayController::IEShowNewQuestionHorizontal(int index) {
    (void)index;
    const std::vector<std::string> tokens = question;
    const int n = int(tokens.size());
    if (autoplayTesting)
        recalculateAnswer = FoldStart(operators);
    co_await WaitForSeconds{kStep};

    const float h = OneLineSpacing(LongestTokenLength(tokens));
    std::string t;
    for (int p = 0; p + 1 < n; ++p)
        t += tokens[std::size_t(p)] + " ";
    GameObject& cellObject =
        prefabTextExpressionHorizontal.Instantiate(parentQuestionHorizontal.get());
    Ref<TextLabel> cell(LabelOf(cellObject));
    if (cell) {
        cell->characterSpacing = h;
        // The whole line must fit its cell, answer and all.
        const float longest = std::max(TextWidth(t + "?", cell->fontSize, h, glyphs),
                                       TextWidth(questionFull, cell->fontSize, h, glyphs));
        // (A little room is kept for kerning, which the estimate leaves out.)
        const float room = cellObject.size.x * 0.95f;
        if (longest > room)
            cell->fontSize *= room / longest;
    }
    t.clear();
    // Solved early, the line shows its answer from the start and keeps it.
    auto show = [&](const std::string& text) {
        if (cell)
            cell->text = solved_ ? questionFull : text;
    };
    show(t);
    PlayAudio::PlayIfLive(clipAppear);

    for (int p = 0; p + 1 < n; ++p) {
        const std::string& token = tokens[std::size_t(p)];
        t += token + " ";
        co_await WaitForSeconds{kStep};
        show(t);
        if (token != "+" && token != "-" && token != "x" && token != "\u00f7" && token != "=")
            FoldForTest(token, p);
    }
    co_await WaitForSeconds{kStep};
    show(t + "?");
    PlayAudio::PlayIfLive(clipAppear);
    co_await WaitForSeconds{kStep};
    if (!autoplayTesting)
        co_return;
    co_await WaitForSeconds{0.5f};
    TestAnswer();
}

}  // namespace zalvoria
