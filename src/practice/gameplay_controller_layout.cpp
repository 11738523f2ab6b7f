// The question drawings of GameplayController: the column and long-division routine, the
// one-line routine, and the self-checking run's fold of the operands.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "practice/gameplay_controller.h"
#include "practice/question_layout.h"
#include "practice/sets/question_line.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

namespace {

constexpr float kStep = 0.3f;

TextLabel* LabelOf(GameObject& cell) {
    return cell.GetComponentInChildren<TextLabel>();
}

float FontSizeOf(const Template& t, float fallback) {
    if (!t) {
        return fallback;
    }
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

// The sign the scene draws: its sign template's own text, else the plain one of the operation.
std::string DrawnSignOf(const Template& sign, Operators operators) {
    const TextLabel* label = sign ? LabelOf(sign.root()) : nullptr;
    return label && !label->text.empty() ? label->text : std::string(SignText(operators));
}

void Appear(GameObject& o) {
    engine().tweens().Restart(o, "appear");
}

}  // namespace

// What the column drawing works out once per question from its line, and where its next row
// goes. Its steps share it: it lives in the drawing's own frame, which outlasts every step.
struct GameplayController::ColumnDrawing {
    std::vector<std::string> tokens;  // this drawing's own copy: the controller may move on
    std::string answer;
    int n = 0;
    bool divide = false;
    float spacing = 0;
    // The column's numbers in line order, then the answer, lined up by place value.
    ColumnAlignment alignment;
    float signWidth = 0;
    float totalWidth = 0;  // sign, gap and the widest number
    float rowTop = 0;      // top of the next row, in the container's units
    int operandCount = 0;
    // The long-division form: divisor, bracket, dividend, with the answer over the dividend.
    float shiftX = 0;         // centres the whole form
    float answerShiftX = 0;   // lines the answer's units up with the dividend's
    float dividendReach = 0;  // from the dividend's left edge to the far end of the bar

    // Puts a right-aligned cell on the next row, its units under the column's units.
    void PlaceRow(GameObject& cell, float shiftLeft) {
        cell.localPosition = {totalWidth / 2.0f - shiftLeft - cell.size.x / 2.0f,
                              rowTop + cell.size.y / 2.0f};
        rowTop += cell.size.y;
    }
    void PlaceRule(GameObject& rule, float overhang) {
        rule.size.x = totalWidth + 2 * overhang;
        rule.localPosition = {0, rowTop + rule.size.y / 2.0f};
        rowTop += rule.size.y;
    }
};

void GameplayController::PlanColumn(ColumnDrawing& d) {
    d.n = int(d.tokens.size());
    d.divide = operators == Operators::divide;
    d.spacing = ColumnSpacing(LongestTokenLength(d.tokens));
    ExpressionPlacement placement = PlacementForTokens(d.n);

    std::vector<std::string_view> numbers;
    for (int p = 0; p + 1 < d.n; ++p) {
        if (!IsSignToken(d.tokens[std::size_t(p)], operators)) {
            numbers.push_back(d.tokens[std::size_t(p)]);
        }
    }
    d.operandCount = int(numbers.size());
    numbers.push_back(d.answer);

    const float fontSize = FontSizeOf(prefabTextOperand, 100.0f);
    const float s = d.spacing;
    d.alignment = AlignColumn(numbers, fontSize, s, glyphs);
    d.signWidth = TextWidth(DrawnSignOf(prefabTextOperator, operators),
                            FontSizeOf(prefabTextOperator, fontSize), 0, glyphs);
    d.totalWidth = d.alignment.width + signGap + d.signWidth;
    const float rowHeight = prefabTextOperand ? prefabTextOperand.root().size.y : 120.0f;
    const float ruleHeight = prefabEqualLine ? prefabEqualLine.root().size.y : 24.0f;
    const float height = float(d.operandCount + 1) * rowHeight + 2 * ruleHeight;
    d.rowTop = -height / 2.0f;
    // More operands (or longer ones) than the placements were made for: scaled to the room.
    if (columnRoom.y > 0 && height * placement.scale > columnRoom.y) {
        placement.scale = columnRoom.y / height;
    }
    if (columnRoom.x > 0 && d.totalWidth * placement.scale > columnRoom.x) {
        placement.scale = columnRoom.x / d.totalWidth;
    }
    parentExpression->localPosition.y = -placement.height;
    parentExpression->localScale = {placement.scale, placement.scale};

    if (d.divide && d.operandCount >= 2 && prefabTextOperandLeftAlignment &&
        prefabTextOperandRightAlignment) {
        const GameObject& left = prefabTextOperandLeftAlignment.root();
        const GameObject& right = prefabTextOperandRightAlignment.root();
        const float dividendLeft = left.localPosition.x - left.size.x / 2.0f;
        const float divisorRight = right.localPosition.x + right.size.x / 2.0f;
        const std::string_view dividend = numbers[0];
        const std::string_view divisor = numbers[1];
        const float dividendWidth = TextWidth(dividend, fontSize, s, glyphs);
        const float divisorWidth = TextWidth(divisor, fontSize, s, glyphs);
        d.answerShiftX = UnitsShiftRight(d.answer, dividend, fontSize, s, glyphs);
        const float answerWidth = TextWidth(d.answer, fontSize, s, glyphs);
        d.dividendReach = std::max(dividendWidth, d.answerShiftX + answerWidth) + ruleOverhang;
        const float from = divisorRight - divisorWidth;
        const float to = dividendLeft + d.dividendReach;
        d.shiftX = -(from + to) / 2.0f;
    }
}

Routine GameplayController::IEShowNewQuestion(int index) {
    (void)index;
    ColumnDrawing d;
    d.tokens = question;
    d.answer = answer;
    if (autoplayTesting) {
        recalculateAnswer = FoldStart(operators);
    }
    co_await WaitForSeconds{kStep};

    PlanColumn(d);
    co_await IEDrawOperands(d);
    // A line without operands has nothing to put a sign or an answer under.
    if (parentQuestion->childCount() == 0) {
        if (autoplayTesting) {
            co_await WaitForSeconds{kStep};
            TestAnswer();
        }
        co_return;
    }
    if (d.divide) {
        co_await IEDrawDivision(d);
    } else {
        co_await IEDrawSignAndAnswer(d);
    }
    if (!autoplayTesting) {
        co_return;
    }
    co_await WaitForSeconds{kStep};
    TestAnswer();
}

// The operands, one row at a time; the last one waits for its sign.
Routine GameplayController::IEDrawOperands(ColumnDrawing& d) {
    int operandIndex = 0;
    for (int p = 0; p < d.n; ++p) {
        const std::string& token = d.tokens[std::size_t(p)];
        if (p == d.n - 1 || IsSignToken(token, operators)) {
            continue;
        }
        const bool last = p == d.n - 3;
        if (!d.divide) {
            GameObject& cell = MakeTextCell(prefabTextOperand, *parentQuestion, token, d.spacing);
            d.PlaceRow(cell, d.alignment.shiftLeft[std::size_t(operandIndex)]);
            if (!last) {
                Appear(cell);
                co_await WaitForSeconds{kStep};
            }
        } else {
            const Template& t =
                p == 0 ? prefabTextOperandLeftAlignment : prefabTextOperandRightAlignment;
            GameObject& cell = MakeTextCell(t, *parentQuestion, token, d.spacing);
            cell.localPosition.x += d.shiftX;
            if (!last) {
                co_await WaitForSeconds{kStep};
            }
        }
        ++operandIndex;
        FoldForTest(token, p);
    }
}

// The sign beside the last operand, the operand itself, then a rule, the hidden answer and a
// second rule.
Routine GameplayController::IEDrawSignAndAnswer(ColumnDrawing& d) {
    GameObject& lastOperand = parentQuestion->GetChild(parentQuestion->childCount() - 1);
    const int lastIndex = parentQuestion->childCount() - 1;
    GameObject& sign = prefabTextOperator.Instantiate(parentOperator.get());
    sign.SetPosition(lastOperand.position());
    if (auto* label = LabelOf(sign)) {
        label->text = DrawnSignOf(prefabTextOperator, operators);
        GameObject& text = label->gameObject();
        const float lastShift = d.alignment.shiftLeft[std::size_t(lastIndex)];
        text.localPosition.x = lastOperand.size.x / 2.0f + lastShift - d.alignment.width - signGap -
                               d.signWidth / 2.0f;
    }
    Appear(sign);
    co_await WaitForSeconds{kStep};

    Appear(parentQuestion->GetChild(parentQuestion->childCount() - 1));
    co_await WaitForSeconds{kStep};

    d.PlaceRule(prefabEqualLine.Instantiate(parentQuestion.get()), ruleOverhang);
    Appear(parentQuestion->GetChild(parentQuestion->childCount() - 1));
    PlayAudio::PlayIfLive(clipAppear);
    GameObject& answerCell = MakeTextCell(prefabTextAnswer, *parentQuestion, d.answer, d.spacing);
    d.PlaceRow(answerCell, d.alignment.shiftLeft.back());
    cloneAns = Ref<GameObject>(answerCell);
    // Solved (or its answer bought) before the drawing got here: show it at once.
    if (AnswerInSight()) {
        Appear(answerCell);
    }
    co_await WaitForSeconds{kStep};

    GameObject& secondRule = prefabEqualLine.Instantiate(parentQuestion.get());
    d.PlaceRule(secondRule, ruleOverhang);
    Appear(secondRule);
    PlayAudio::PlayIfLive(clipAppear);
}

// The long division: the dividend comes in, the bracket from the divisor, the divisor, then
// the hidden answer over the dividend.
Routine GameplayController::IEDrawDivision(ColumnDrawing& d) {
    Appear(parentQuestion->GetChild(0));
    co_await WaitForSeconds{kStep};

    GameObject& divisor = parentQuestion->GetChild(parentQuestion->childCount() - 1);
    GameObject& sign = prefabGoOperatorDivide.Instantiate(parentOperator.get());
    sign.SetPosition(divisor.position());
    if (auto* line = sign.GetComponent<LineRenderer>(); line && parentQuestion->childCount() > 1) {
        // The bracket from the divisor's right edge, and the bar over the dividend.
        const GameObject& dividend = parentQuestion->GetChild(0);
        const float top = -divisor.size.y / 2.0f;
        const float bottom = divisor.size.y / 2.0f;
        const float x =
            (dividend.localPosition.x - dividend.size.x / 2.0f) - divisor.localPosition.x - signGap;
        const float bulge = divisor.size.y * 0.16f;
        line->points.clear();
        constexpr int kArc = 10;
        for (int i = 0; i <= kArc; ++i) {
            const float t = float(i) / float(kArc);
            line->points.push_back(
                {x + bulge * std::sin(3.14159265f * t), bottom + (top - bottom) * t});
        }
        line->points.push_back({x + signGap + d.dividendReach, top});
    }
    Appear(sign);
    co_await WaitForSeconds{kStep};

    Appear(parentQuestion->GetChild(parentQuestion->childCount() - 1));
    co_await WaitForSeconds{kStep};

    GameObject& answerCell =
        MakeTextCell(prefabTextAnswerLeftAlignment, *parentAnswerDivide, d.answer, d.spacing);
    answerCell.localPosition.x += d.shiftX + d.answerShiftX;
    cloneAns = Ref<GameObject>(answerCell);
    if (AnswerInSight()) {
        Appear(answerCell);
    }
    prefabEmpty.Instantiate(parentAnswerDivide.get(), {0, 0});
    co_await WaitForSeconds{kStep};
}

// The whole line must fit its cell, answer and all: it shrinks to fit, but not below
// `oneLineMinFontSize`; a line still too long there goes on a second line, from the operator that
// halves it best, at the size both halves fit (which may be below the floor only as a last
// resort, for a line no two lines hold).
void GameplayController::FitOneLine(TextLabel& cell, Vec2 area,
                                    const std::vector<std::string>& tokens) {
    const int n = int(tokens.size());
    const float h = cell.characterSpacing;
    // (A little room is kept for kerning, which the estimate leaves out.)
    const float room = area.x * 0.95f;
    auto widest = [&](const std::string& growing, const std::string& full) {
        return std::max(TextWidth(growing + "?", cell.fontSize, h, glyphs),
                        TextWidth(full, cell.fontSize, h, glyphs));
    };
    std::string all;
    for (int p = 0; p + 1 < n; ++p) {
        all += tokens[std::size_t(p)] + " ";
    }
    const float longest = widest(all, questionFull);
    if (longest <= room) {
        return;
    }
    const float authored = cell.fontSize;
    if (authored * room / longest >= oneLineMinFontSize) {
        cell.fontSize = authored * room / longest;
        return;
    }
    // Two lines: break before the operator that leaves the longer half shortest.
    std::size_t bestAt = std::string::npos;
    float bestWidth = 0;
    std::size_t at = 0;
    for (int p = 0; p + 1 < n; ++p) {
        const std::string& token = tokens[std::size_t(p)];
        if (p > 0 && IsSignToken(token, operators) && token != "=") {
            const std::string first = questionFull.substr(0, at - 1);
            const float width = std::max(TextWidth(first, cell.fontSize, h, glyphs),
                                         widest(all.substr(at), questionFull.substr(at)));
            if (bestAt == std::string::npos || width < bestWidth) {
                bestAt = at - 1;
                bestWidth = width;
            }
        }
        at += token.size() + 1;
    }
    if (bestAt == std::string::npos) {
        cell.fontSize = authored * room / longest;
        return;
    }
    oneLineBreak_ = bestAt;
    // Two lines of text stand in the cell's height too.
    constexpr float kLinesPerSize = 2.4f;
    cell.fontSize = std::min({authored, authored * room / bestWidth, area.y / kLinesPerSize});
}

std::string GameplayController::BrokenLine(std::string text) const {
    if (oneLineBreak_ < text.size() && text[oneLineBreak_] == ' ') {
        text[oneLineBreak_] = '\n';
    }
    return text;
}

Routine GameplayController::IEShowNewQuestionHorizontal(int index) {
    (void)index;
    const std::vector<std::string> tokens = question;
    const int n = int(tokens.size());
    if (autoplayTesting) {
        recalculateAnswer = FoldStart(operators);
    }
    co_await WaitForSeconds{kStep};

    const float h = OneLineSpacing(LongestTokenLength(tokens));
    GameObject& cellObject =
        prefabTextExpressionHorizontal.Instantiate(parentQuestionHorizontal.get());
    Ref<TextLabel> cell(LabelOf(cellObject));
    oneLineBreak_ = std::string::npos;
    if (cell) {
        cell->characterSpacing = h;
        FitOneLine(*cell, cellObject.size, tokens);
    }
    std::string t;
    // Solved early, the line shows its answer from the start and keeps it.
    auto show = [&](const std::string& text) {
        if (cell) {
            cell->text = BrokenLine(AnswerInSight() ? questionFull : text);
        }
    };
    show(t);
    PlayAudio::PlayIfLive(clipAppear);

    for (int p = 0; p + 1 < n; ++p) {
        const std::string& token = tokens[std::size_t(p)];
        t += token + " ";
        co_await WaitForSeconds{kStep};
        show(t);
        if (token != "+" && token != "-" && token != "x" && token != "\u00f7" && token != "=") {
            FoldForTest(token, p);
        }
    }
    co_await WaitForSeconds{kStep};
    show(t + "?");
    PlayAudio::PlayIfLive(clipAppear);
    co_await WaitForSeconds{kStep};
    if (!autoplayTesting) {
        co_return;
    }
    co_await WaitForSeconds{0.5f};
    TestAnswer();
}

}  // namespace zalvoria
