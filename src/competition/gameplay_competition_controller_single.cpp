// The competition controller's single-question display: one question of a set laid out in
// columns or on one line, checked and followed by the next. A run never starts it; the scene's
// controls may.
#include <algorithm>
#include <cstddef>

#include "competition/gameplay_competition_controller.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/services/debug_log.h"
#include "platform/services/language.h"
#include "platform/services/number_text.h"
#include "practice/question_layout.h"
#include "practice/result_mark.h"
#include "practice/sets/question_line.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

namespace {

constexpr float kStepSeconds = 0.3f;

TextLabel* LabelOf(GameObject& o) {
    return o.GetComponentInChildren<TextLabel>();
}

void Appear(GameObject& o) {
    engine().tweens().Restart(o, "appear");
}

}  // namespace

// Picks the text of the current wave and splits it into expressions. The wave is clamped to the
// list, so with 3 assets wave 7 reads index 2 and a negative wave reads index 0. The empty case
// must leave first, because the upper bound would be -1 and clamp needs its bounds in order.
void GameplayCompetitionController::ReadTextAsset() {
    if (textAssetQuestions.empty()) {
        expressions.clear();
        return;
    }
    const auto k = std::size_t(std::clamp(currentWave, 0, int(textAssetQuestions.size()) - 1));
    expressions = SplitSetText(textAssetQuestions[k]);
}

// Clears the old question, then switches the two containers so that one is active at a time. In
// columns the coroutine builds the question; on one line nothing is written here, as
// IEShowNewQuestionWave makes that text.
void GameplayCompetitionController::ShowNewQuestion(int index) {
    Erase();
    if (parentExpression) {
        parentExpression->SetActive(!questionIsHorizontalDisplay);
    }
    if (parentExpressionHorizontal) {
        parentExpressionHorizontal->SetActive(questionIsHorizontalDisplay);
    }
    if (!questionIsHorizontalDisplay) {
        StartCoroutine(IEShowNewQuestion(index));
    }
}

// Builds the column layout in timed steps: title, operands, plus sign, line, answer cell, second
// line. The scene can change during each wait, so the references and child counts are tested again
// before they are used.
Routine GameplayCompetitionController::IEShowNewQuestion(int index) {
    if (index < 0 || index >= int(expressions.size())) {
        Log("no question " + FormatInt(index) + " in the set");
        co_return;
    }
    questionFull = expressions[std::size_t(index)];
    question = SplitQuestionLine(questionFull);
    if (textQuestion) {
        textQuestion->text = Fill(T("Question {number}"), {{"number", FormatInt(index + 1)}});
        if (GameObject* banner = textQuestion->gameObject().parent()) {
            Appear(*banner);
        }
    }
    co_await WaitForSeconds{kStepSeconds};

    // The line's own tokens: another question shown meanwhile must not change them.
    const std::vector<std::string> tokens = question;
    // One spacing, taken from the longest token, serves the operands and the answer cell alike, so
    // their digits are spaced the same.
    const float spacing = ColumnSpacing(LongestTokenLength(tokens));
    const std::size_t n = tokens.size();
    // The display mode is read again because it may have been switched during the wait above.
    if (!questionIsHorizontalDisplay && parentExpression) {
        const ExpressionPlacement place = PlacementForTokens(int(n));
        parentExpression->localPosition.y = place.height;
        parentExpression->localScale = {place.scale, place.scale};
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& token = tokens[i];
        // The last token is the result. It goes into `answer`, which the checks compare with and
        // the answer cell shows, and makes no operand.
        if (i + 1 == n) {
            answer = token;
            continue;
        }
        // Plus signs make no cell here: a single sign is placed after the loop, however many
        // operands there are.
        if (token == "+") {
            operator1 = token;
            continue;
        }
        if (token == "=") {
            continue;
        }
        if (!parentQuestion || !prefabTextOperand) {
            co_return;
        }
        GameObject& operand = prefabTextOperand.Instantiate(&*parentQuestion);
        if (TextLabel* label = LabelOf(operand)) {
            label->text = token;
            label->characterSpacing = spacing;
        }
        // The operand just before "=" comes in with the operator, below.
        if (i + 3 == n) {
            // With the tokens 12, +, 5, =, 17, n is 5, so the 5 at i = 2 leaves here: its cell
            // exists, but without its animation or a wait.
            continue;
        }
        Appear(operand);
        co_await WaitForSeconds{kStepSeconds};
        // Each operand before the last adds one empty cell beside the signs, so three operands put
        // two empties ahead of the plus sign.
        if (parentOperator && prefabEmpty) {
            prefabEmpty.Instantiate(&*parentOperator, {0, 0});
        }
    }

    // Without an operand there is no last child to place the sign against, and the index below
    // would be -1.
    if (!parentQuestion || !parentOperator || parentQuestion->childCount() == 0) {
        co_return;
    }
    if (prefabTextOperator) {
        GameObject& sign = prefabTextOperator.Instantiate(&*parentOperator);
        // The last child is still the last operand here; the line and the answer cell join the
        // same parent later, so this must come before them.
        sign.SetPosition(parentQuestion->GetChild(parentQuestion->childCount() - 1).position());
        if (TextLabel* label = LabelOf(sign)) {
            label->text = "+";
        }
        Appear(sign);
    }
    co_await WaitForSeconds{kStepSeconds};
    if (!parentQuestion || parentQuestion->childCount() == 0) {
        co_return;
    }
    // Plays the animation held back in the loop, one step after the sign's.
    Appear(parentQuestion->GetChild(parentQuestion->childCount() - 1));
    co_await WaitForSeconds{kStepSeconds};

    if (!parentQuestion) {
        co_return;
    }
    if (prefabEqualLine) {
        Appear(prefabEqualLine.Instantiate(&*parentQuestion));
    }
    PlayAudio::PlayIfLive(clipAppear);
    if (prefabTextAnswer) {
        GameObject& answerCell = prefabTextAnswer.Instantiate(&*parentQuestion);
        // The cell is filled but not animated yet; CorrectAnswer reaches it through this
        // reference.
        cloneAns = Ref<GameObject>(answerCell);
        if (TextLabel* label = LabelOf(answerCell)) {
            label->text = answer;
            label->characterSpacing = spacing;
        }
    }
    co_await WaitForSeconds{kStepSeconds};

    if (parentQuestion && prefabEqualLine) {
        Appear(prefabEqualLine.Instantiate(&*parentQuestion));
    }
    PlayAudio::PlayIfLive(clipAppear);
}

// Runs in one go, without waits, and writes the whole question into a single label.
void GameplayCompetitionController::IEShowNewQuestionWave(int index) {
    // The title comes from the wave at `index` and the line from the set: both must exist.
    if (index < 0 || index >= int(expressions.size()) || index >= int(wave.size())) {
        Log("no question " + FormatInt(index) + " for a wave to show");
        return;
    }
    questionFull = expressions[std::size_t(index)];
    question = SplitQuestionLine(questionFull);
    if (textQuestion) {
        textQuestion->text = wave[std::size_t(index)].levelName;
        if (GameObject* banner = textQuestion->gameObject().parent()) {
            Appear(*banner);
        }
    }
    if (!parentQuestionHorizontal || !prefabTextExpressionHorizontal) {
        return;
    }
    GameObject& line = prefabTextExpressionHorizontal.Instantiate(&*parentQuestionHorizontal);
    TextLabel* label = LabelOf(line);
    if (label) {
        label->characterSpacing = 0;
    }
    PlayAudio::PlayIfLive(clipAppear);
    std::string text;
    // The last token is kept back as the answer and the others are joined with blanks: 3, +, 4, =,
    // 7 becomes "3 + 4 = ?" with 7 in `answer`.
    for (std::size_t i = 0; i < question.size(); ++i) {
        if (i + 1 == question.size()) {
            answer = question[i];
            continue;
        }
        text += question[i] + " ";
        if (label) {
            label->text = text;
        }
    }
    if (label) {
        label->text = text + "?";
    }
    PlayAudio::PlayIfLive(clipAppear);
}

void GameplayCompetitionController::CheckAnswerWholeNumber() {
    GiveVerdict(ParseInt32(typed.text), ParseInt32(answer));
}

// Both texts are compared as numbers, so 2.50 matches 2.5. The equality is exact, with no
// tolerance.
void GameplayCompetitionController::CheckAnswerDecimals() {
    GiveVerdict(ParseDouble(typed.text), ParseDouble(answer));
}

template <class Number>
void GameplayCompetitionController::GiveVerdict(const std::optional<Number>& given,
                                                const std::optional<Number>& expected) {
    // A text that is no number ends the check without a verdict.
    if (!given || !expected) {
        Log("cannot read \"" + typed.text + "\" against \"" + answer + "\"");
        return;
    }
    if (*given == *expected) {
        CorrectAnswer();
    } else {
        WrongAnswer();
    }
}

// The mark is 0 for correct and 1 for wrong, so the authored images and colours must keep that
// order.
void GameplayCompetitionController::ShowMark(int mark) {
    if (svgResult) {
        ShowResultMark(*svgResult, svgResults, svgResultsColors, mark);
    }
}

// Reveals the result and moves on. On one line the full question replaces the text ending in "?";
// in columns the answer cell plays its animation, if it has been made.
void GameplayCompetitionController::CorrectAnswer() {
    Log("correct answer");
    if (textResult) {
        textResult->text = "correct";
    }
    ShowMark(0);
    PlayAudio::PlayIfLive(clipCorrect);
    if (questionIsHorizontalDisplay) {
        if (parentQuestionHorizontal && parentQuestionHorizontal->childCount() > 0) {
            if (TextLabel* label = LabelOf(parentQuestionHorizontal->GetChild(0))) {
                label->text = questionFull;
            }
        }
    } else if (cloneAns) {
        Appear(*cloneAns);
    }
    StartCoroutine(IENextQuestion(0.5f));
}

// Leaves the question, its index and the answer as they are, so the same question can be checked
// again.
void GameplayCompetitionController::WrongAnswer() {
    Log("wrong answer");
    if (textResult) {
        textResult->text = "wrong";
    }
    ShowMark(1);
    PlayAudio::PlayIfLive(clipWrong);
}

void GameplayCompetitionController::NextQuestion(float time) {
    StartCoroutine(IENextQuestion(time));
}

// Clears the children before the wait and moves the index after it. Past the end it wraps: with 10
// questions, 9 becomes 10 and then 0. An empty set also gives 0, which IEShowNewQuestion logs and
// refuses.
Routine GameplayCompetitionController::IENextQuestion(float time) {
    DestroyAllChild();
    co_await WaitForSeconds{time};
    currentQuestionIndex += 1;
    if (currentQuestionIndex > int(expressions.size()) - 1) {
        currentQuestionIndex = 0;
    }
    ShowNewQuestion(currentQuestionIndex);
}

}  // namespace zalvoria
