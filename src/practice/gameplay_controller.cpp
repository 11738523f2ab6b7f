#include "practice/gameplay_controller.h"

#include "levels/level_selection_manager.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/language.h"
#include "platform/services/number_text.h"
#include "platform/services/number_words.h"
#include "practice/question_layout.h"
#include "practice/result_mark.h"
#include "practice/sets/answer_check.h"
#include "practice/sets/playable_answer.h"
#include "practice/sets/question_line.h"
#include "practice/typed_answer.h"
#include "shell/stage/play_audio.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {

void GameplayController::Awake() {
    TakeInstanceSlot();
    // No set to play: the level selection's slots may still hold another set's, so they are
    // not read at all.
    if (!setProblem.empty()) {
        return;
    }
    // Without a level selection the question stays at 0 and the display as authored.
    GuardedStep([this] {
        questionIndexKey_ = LevelSelectionUnlock::Instance().playerPrefName;
        currentQuestionIndex = preferences().GetInt(questionIndexKey_);
        questionIsHorizontalDisplay = LevelSelectionManager::Instance().questionIsHorizontalDisplay;
    });
}

void GameplayController::Start() {
    if (!setProblem.empty()) {
        if (textSetProblem) {
            textSetProblem->text = setProblem;
        }
        if (panelSetProblem) {
            panelSetProblem->SetActive(true);
        }
        return;
    }
    ReadTextAsset();
    if (textGameplaySetName) {
        const LevelSelectionManager& manager = LevelSelectionManager::Instance();
        textGameplaySetName->text =
            manager.gameplaySetTitle.empty() ? manager.gameplaySetName : manager.gameplaySetTitle;
    }
}

void GameplayController::Update() {
    if (textAnswer) {
        textAnswer->text = typed.text;
    }
}

void GameplayController::OnDisable() {
    // The routines stop with the object; a move that was under way is over.
    movingOn_ = false;
    layoutRoutine_ = 0;
    StopReading();
}

void GameplayController::ReadTextAsset() {
    expressions = SplitSetText(LevelSelectionManager::Instance().textAssetQuestion);
    if (currentQuestionIndex < 0 || currentQuestionIndex >= int(expressions.size())) {
        // A key left from a longer set (or at any other value): start the set again.
        Log("question index " + FormatInt(currentQuestionIndex) + " is outside the set of " +
            FormatInt(static_cast<long long>(expressions.size())) + "; showing question 1");
        currentQuestionIndex = 0;
        StoreQuestionIndex();
    }
    ShowNewQuestion(currentQuestionIndex);
}

void GameplayController::StoreQuestionIndex() {
    if (!questionIndexKey_.empty()) {
        preferences().SetInt(questionIndexKey_, currentQuestionIndex);
    }
}

void GameplayController::ShowNewQuestion(int index) {
    if (expressions.empty()) {
        return;
    }
    if (index < 0 || index >= int(expressions.size())) {
        index = 0;
    }
    // A new question is open again; Erase() ignores a solved one.
    solved_ = false;
    wrongTries_ = 0;
    helpUsed_ = false;
    stepsUsed_ = false;
    boughtInSight_ = false;
    Erase();
    if (parentExpression) {
        parentExpression->SetActive(!questionIsHorizontalDisplay);
    }
    if (parentExpressionHorizontal) {
        parentExpressionHorizontal->SetActive(questionIsHorizontalDisplay);
    }

    const QuestionLine line = ReadQuestionLine(expressions[std::size_t(index)], operators);
    questionFull = expressions[std::size_t(index)];
    question = line.tokens;
    answer = line.answer;
    lineProblem_ = LineProblem(line);
    answerProblem_ = AnswerProblem(line.answer);
    shownIndex_ = index;
    cloneAns = nullptr;
    if (answerProblem_ && !autoplayTesting) {
        Log("question " + FormatInt(index + 1) + " cannot be played: " + *answerProblem_);
    }
    // Hidden while the question is drawn; IEDrawQuestion shows it once the drawing settled.
    if (panelCannotPlay) {
        panelCannotPlay->SetActive(false);
    }

    if (textQuestion) {
        textQuestion->text = Fill(T("Question {number}"), {{"number", FormatInt(index + 1)}});
        if (GameObject* header = textQuestion->gameObject().parent()) {
            engine().tweens().Restart(*header, "appear");
        }
    }

    StopDrawing();
    // The self-checking run moves on from inside the drawing, and reports a slot that cannot be
    // played itself.
    if (autoplayTesting) {
        layoutRoutine_ =
            StartCoroutine(questionIsHorizontalDisplay ? IEShowNewQuestionHorizontal(index)
                                                       : IEShowNewQuestion(index));
    } else {
        layoutRoutine_ = StartCoroutine(IEDrawQuestion(index));
    }
    // The ask about the last question goes with it.
    OfferHelp(false);
    OfferHelp(!answerProblem_);
    ShowBoughtAnswer();
    ShowRevealPrice();
}

Routine GameplayController::IEDrawQuestion(int index) {
    if (questionIsHorizontalDisplay) {
        co_await IEShowNewQuestionHorizontal(index);
    } else {
        co_await IEShowNewQuestion(index);
    }
    // A question that cannot be played says so, and why, once the child has seen all of it.
    if (!answerProblem_ || !panelCannotPlay) {
        if (ReadQuestionsOn()) {
            ReadQuestion();
        }
        co_return;
    }
    if (textCannotPlay) {
        textCannotPlay->text = AnswerProblemForChild(answer).value_or("");
    }
    panelCannotPlay->SetActive(true);
    ReadAloud(
        SpokenSentence(Fill(T("This question cannot be played. {why}"),
                            {{"why", textCannotPlay ? T(textCannotPlay->text) : std::string()}})));
}

void GameplayController::EnterNumber(const std::string& value) {
    if (keyCatcher && keyCatcher(value)) {
        return;
    }
    if (!solved_) {
        typed.Enter(value);
    }
}

void GameplayController::SetBackwardTyping() {
    typed.SetDirection(true, btnBackwardTyping, btnForwardTyping);
}

void GameplayController::SetForwardTyping() {
    typed.SetDirection(false, btnBackwardTyping, btnForwardTyping);
}

void GameplayController::EraseOne() {
    if (keyCatcher && keyCatcher("Backspace")) {
        return;
    }
    if (!solved_ && typed.EraseOne() && textResult) {
        textResult->text = "result";
    }
}

void GameplayController::Erase() {
    if (solved_) {
        return;
    }
    typed.Clear();
    if (textResult) {
        textResult->text = "result";
    }
    if (svgResult) {
        svgResult->image.clear();
        svgResult->gameObject().SetActive(false);
    }
    if (panelComplete) {
        panelComplete->SetActive(false);
    }
}

void GameplayController::CheckAnswer() {
    // Solved is solved: a further check would give the verdict (and what it earns) again.
    if (solved_) {
        return;
    }
    GuardedStep([this] {
        if (typed.text.find('.') != std::string::npos || answer.find('.') != std::string::npos) {
            CheckAnswerDecimals();
        } else {
            CheckAnswerWholeNumber();
        }
    });
}

void GameplayController::CheckAnswerWholeNumber() {
    GiveVerdict(CompareWholeNumbers(typed.text, answer));
}

void GameplayController::CheckAnswerDecimals() {
    GiveVerdict(CompareDecimals(typed.text, answer));
}

void GameplayController::GiveVerdict(Verdict verdict) {
    if (verdict == Verdict::correct) {
        CorrectAnswer();
    } else if (verdict == Verdict::wrong) {
        WrongAnswer();
    }
}

void GameplayController::ShowMark(int mark) {
    ShowResultMark(*svgResult, svgResults, svgResultsColors, mark);
}

void GameplayController::CorrectAnswer() {
    solved_ = true;
    OfferHelp(false);
    Log("correct answer");
    if (autoplayTesting) {
        textResult->text = FormatGeneral(recalculateAnswer);
    }
    ShowMark(0);
    PlayAudio::PlayIfLive(clipCorrect);
    RevealAnswer();
    PayRewards();
    StartCoroutine(IEShowPanelComplete());
}

void GameplayController::RevealAnswer() {
    if (questionIsHorizontalDisplay) {
        // The one-line cell exists from the drawing's first step; before that the drawing
        // reveals the line itself when it makes the cell.
        if (parentQuestionHorizontal && parentQuestionHorizontal->childCount() > 0) {
            if (auto* label = parentQuestionHorizontal->GetChild(0).GetComponent<TextLabel>()) {
                label->text = BrokenLine(questionFull);
            }
        }
    } else if (cloneAns) {
        engine().tweens().Restart(*cloneAns, "appear");
    }
}

void GameplayController::WrongAnswer() {
    Log("wrong answer");
    wrongTries_ += 1;
    textResult->text = "wrong";
    ShowMark(1);
    PlayAudio::PlayIfLive(clipWrong);
    if (!autoplayTesting) {
        ReadAloud(T("That is wrong. Try again."));
    }
}

void GameplayController::SolveQuestion() {
    if (solved_) {
        return;
    }
    typed.text = answer;
    CheckAnswer();
}

void GameplayController::NextQuestion(float time) {
    if (movingOn_) {
        return;
    }
    if (StartCoroutine(IENextQuestion(time)) != 0) {
        movingOn_ = true;
    }
}

void GameplayController::StopDrawing() {
    // A drawing still under way belongs to a question that is finished or replaced; left to
    // run it would put its cells among the next question's.
    if (layoutRoutine_ != 0) {
        StopCoroutine(layoutRoutine_);
    }
    layoutRoutine_ = 0;
}

Routine GameplayController::IENextQuestion(float time) {
    OfferHelp(false);
    StopDrawing();
    DestroyAllChild();
    co_await WaitForSeconds{time};
    movingOn_ = false;
    if (expressions.empty()) {
        co_return;
    }
    currentQuestionIndex += 1;
    if (currentQuestionIndex > int(expressions.size()) - 1) {
        currentQuestionIndex = 0;
    }
    StoreQuestionIndex();
    ShowNewQuestion(currentQuestionIndex);
}

void GameplayController::DestroyAllChild() {
    DestroyChildren(
        {&parentQuestion, &parentOperator, &parentQuestionHorizontal, &parentAnswerDivide});
    cloneAns = nullptr;
}

Routine GameplayController::IEShowPanelComplete() {
    co_await WaitForSeconds{0.5f};
    if (panelComplete) {
        panelComplete->SetActive(true);
        engine().tweens().Restart(*panelComplete, "move in");
    }
    ShowCompliment();
    PlayAudio::PlayIfLive(clipSolve);
    if (!autoplayTesting) {
        ReadAloud(CompletionWords());
    }
    // The answer has been on the screen for half a second: a bought one has been seen.
    ForgetBoughtAnswer();
    if (!autoplayTesting) {
        co_return;
    }
    // The line's answer against what its operands give, both through the 15-digit text form.
    const auto given = ParseDouble(typed.text);
    const auto recomputed = ParseDouble(FormatGeneral(recalculateAnswer));
    if (given && recomputed && *given == *recomputed) {
        co_await WaitForSeconds{0.3f};
        SelfCheckDone(std::nullopt);
        co_return;
    }
    SelfCheckDone(questionFull + " but the numbers give " + FormatGeneral(recalculateAnswer));
}

void GameplayController::ReportTestStop(const std::string& report) {
    Log("self-check stopped at " + report);
    if (textAutoPlayTesting) {
        textAutoPlayTesting->text = report;
    }
    if (panelAutoPlayTesting) {
        panelAutoPlayTesting->SetActive(true);
    }
}

void GameplayController::SelfCheckDone(std::optional<std::string> finding) {
    selfCheck_.checked += 1;
    if (finding) {
        const std::string report = "Question " + FormatInt(shownIndex_ + 1) + " (slot " +
                                   FormatInt(shownIndex_) + "): " + *finding;
        selfCheck_.findings.push_back(report);
        if (!selfCheckWalksOnce) {
            ReportTestStop(report);
            return;
        }
        Log("self-check: " + report);
    }
    if (selfCheckWalksOnce && selfCheck_.checked >= int(expressions.size())) {
        selfCheck_.finished = true;
        Log("self-check finished");
        return;
    }
    NextQuestion(0);
}

void GameplayController::TestAnswer() {
    if (lineProblem_) {
        SelfCheckDone("cannot be played: " + *lineProblem_);
        return;
    }
    typed.text = answer;
    CheckAnswer();
    // A sound line always gets its verdict; should one ever not, the run must not wait on it.
    if (!solved_) {
        SelfCheckDone("the check gave no verdict on its own answer");
    }
}

void GameplayController::FoldForTest(const std::string& token, int position) {
    if (!autoplayTesting) {
        return;
    }
    // A token that is no number is already a line problem; it is left out of the sum.
    if (const auto v = ParseDouble(token)) {
        recalculateAnswer = FoldOperand(operators, recalculateAnswer, *v, position);
    }
}

}  // namespace zalvoria
