#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/ui/widgets.h"
#include "practice/place_value.h"
#include "practice/sets/answer_check.h"
#include "practice/sets/operators.h"
#include "practice/typed_answer.h"

namespace zalvoria {

class GameObject;

// One practice question at a time: reads the chosen set, draws the question as written
// arithmetic step by step, takes the typed answer from the keypad, checks it, shows the verdict
// and moves on to the next question of the set.
//
// Rules and pitfalls:
// - The answer is known as soon as a question is shown; a check is accepted while the drawing
//   still runs, and an answer solved early stays revealed when the drawing catches up.
// - One verdict of "correct" per question: once solved() is true, typing, erasing, checking
//   and SolveQuestion are ignored until the next question is shown. Whatever a correct answer
//   earns belongs in CorrectAnswer(), which therefore runs once per question; a reveal that
//   costs something must ask solved() first and charge nothing when it is true.
// - Moving on, or showing a question, stops the drawing of the one before, so two questions
//   never mix.
// - Play checks the typed text against the line's answer and nothing else: a stray operand
//   does not stop a child from answering. A slot whose answer the keypad cannot type or the
//   check cannot take (AnswerProblem) shows panelCannotPlay, whose Next moves on.
// - The self-checking run also reports lines whose operands are broken, with their slot.
// - Every wait of the drawings is game time (0.3 s a step); nothing here reads a clock.
class GameplayController final : public Behaviour, public InstanceSlot<GameplayController> {
public:
    // ---- Authored with the scene.
    Operators operators = Operators::add;
    // Answers every question by itself and stops at the first line whose answer does not
    // follow from its operands.
    bool autoplayTesting = false;
    // The self-checking run as a checking tool: it walks every slot of the set once, notes each
    // wrong or unplayable line in selfCheck() instead of stopping there, and then ends. Without
    // it the run stops at the first such line and wraps round after the last one.
    bool selfCheckWalksOnce = false;
    bool questionIsHorizontalDisplay = false;
    // Why there is no set to play (a set file that cannot be read, or is for another
    // operation). When given, the scene shows it and the controller neither reads nor writes
    // the stored question index.
    std::string setProblem;

    Ref<TextLabel> textAnswer;
    Ref<TextLabel> textResult;
    Ref<TextLabel> textQuestion;
    Ref<TextLabel> textGameplaySetName;  // optional
    Ref<Button> btnBackwardTyping;
    Ref<Button> btnForwardTyping;
    Ref<VectorImage> svgResult;
    std::vector<std::string> svgResults{"tick", "cross"};  // correct, wrong
    std::vector<Color> svgResultsColors{Color::Hex(0x2fb55d), Color::Hex(0xe8503a)};
    AudioClip clipCorrect;
    AudioClip clipWrong;
    AudioClip clipAppear;
    AudioClip clipSolve;
    Ref<GameObject> panelComplete;
    Ref<GameObject> panelAutoPlayTesting;
    // The rewards of a correct answer, on the completion panel.
    Ref<TextLabel> textExpGet;          // "Exp +" and the points just earned
    Ref<TextLabel> textFirstTimeSolve;  // shown for a first solve only
    Ref<TextLabel> textCongratulation;  // a compliment naming the player
    std::vector<std::string> complimentWords{"Great job"};
    // Asks whether to reveal the answer for gems; its button calls SolveQuestionUsingDiamond.
    Ref<GameObject> panelSolve;
    // The help button: offered only while the question shown is open and has an answer to give.
    Ref<Button> btnReveal;
    // The help's price, on its button and on panelSolve: revealPrice gems, or nothing for an
    // answer bought before and shown again.
    int revealPrice = 2;
    Ref<TextLabel> textRevealPrice;
    Ref<TextLabel> textRevealCost;
    Ref<GameObject> goNotEnoughGems;     // on panelSolve: why a reveal was refused
    Ref<TextLabel> textAutoPlayTesting;  // what the self-checking run stopped on
    Ref<GameObject> panelCannotPlay;     // "This question cannot be played", with Next
    Ref<TextLabel> textCannotPlay;       // on panelCannotPlay: why, in a child's words
    Ref<GameObject> panelSetProblem;     // shows setProblem
    Ref<TextLabel> textSetProblem;

    // The drawings' containers.
    Ref<GameObject> parentExpression;
    Ref<GameObject> parentQuestion;
    Ref<GameObject> parentOperator;
    Ref<GameObject> parentAnswerDivide;
    Ref<GameObject> parentExpressionHorizontal;
    Ref<GameObject> parentQuestionHorizontal;

    // The drawings' cells, each copied at its own authored place.
    Template prefabTextOperand;
    Template prefabTextOperandLeftAlignment;
    Template prefabTextOperandRightAlignment;
    // The sign's label is its first child; its text, when the scene gives one, is the sign drawn
    // (else the operation's plain "+", "-", "x", "÷").
    Template prefabTextOperator;
    Template prefabGoOperatorDivide;
    Template prefabTextAnswer;
    Template prefabTextAnswerLeftAlignment;
    Template prefabEqualLine;
    Template prefabEmpty;
    Template prefabTextExpressionHorizontal;

    // How the column is lined up: glyph widths of the question font, the gap between the sign
    // and the widest number, and how far rule lines reach past the numbers.
    GlyphWidths glyphs;
    float signGap = 36.0f;
    float ruleOverhang = 24.0f;
    // A line on one line shrinks to fit its cell, but not below this size: a longer line goes on
    // two lines (0: it only shrinks).
    float oneLineMinFontSize = 0.0f;
    // The room the column drawing must stay within, scale and all (0: no limit): a hand-made
    // line with more operands than the placements cover is scaled down to fit it.
    Vec2 columnRoom{};

    // ---- State.
    std::vector<std::string> expressions;
    int currentQuestionIndex = 0;
    std::string questionFull;
    std::vector<std::string> question;
    std::string answer;
    TypedAnswer typed;  // what the keypad has typed, and which way
    double recalculateAnswer = 0.0;
    Ref<GameObject> cloneAns;

    // ---- Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // ---- Bound to the keypad and buttons.
    void ReadTextAsset();
    void ShowNewQuestion(int index);
    void EnterNumber(const std::string& value);
    void SetBackwardTyping();
    void SetForwardTyping();
    void EraseOne();
    void Erase();
    void CheckAnswer();
    void CorrectAnswer();
    void WrongAnswer();
    void CheckAnswerWholeNumber();
    void CheckAnswerDecimals();
    void SolveQuestion();
    // Reveals the answer for `value` gems: a correct verdict with the full reward. With too few
    // gems the panel stays, shows goNotEnoughGems, and the gem counter shakes.
    // A question already answered in this showing is not charged again. The charge and the
    // solve are one save, with a mark (key: the question-index key + " Revealed") that the
    // completion panel ends: a game stopped before then (before the answer was seen) shows the
    // bought answer written in when that question is opened again, and a reveal there is free.
    void SolveQuestionUsingDiamond(int value);
    // Back to the level selection the set was picked on.
    void LoadLevelSelection();
    // Reads the question aloud from its numbers (the speaker key on the board; each new
    // question once it is drawn, with "Read questions to me" on).
    void ReadQuestion();
    // Reads the help's question, as its panel opens.
    void ReadHelpQuestion();
    // Moves on after `time` seconds; a second press while a move is under way is ignored, so a
    // double tap does not skip a question.
    void NextQuestion(float time);
    void DestroyAllChild();

    // ---- Timed routines.
    Routine IENextQuestion(float time);
    Routine IEShowNewQuestion(int index);
    Routine IEShowNewQuestionHorizontal(int index);
    // Draws the question in its display, then says when it cannot be played.
    Routine IEDrawQuestion(int index);
    Routine IEShowPanelComplete();

    // The preference key that keeps the question to open; empty without a level selection.
    const std::string& questionIndexKey() const { return questionIndexKey_; }
    // What the self-checking run finds wrong with the current line; nullopt for a sound one.
    const std::optional<std::string>& lineProblem() const { return lineProblem_; }
    // Why the current slot cannot be answered at all; nullopt when it can.
    const std::optional<std::string>& answerProblem() const { return answerProblem_; }
    // The current question has had its correct verdict; false again once the next is shown.
    bool solved() const { return solved_; }
    // Wrong verdicts on the question shown now.
    int wrongTries() const { return wrongTries_; }
    // The worked steps were opened for the question shown now ("Show me how", or working it
    // step by step): a class hears of it with the solve.
    void NoteWorkedSteps() { stepsUsed_ = true; }

    // While set, the keypad's digit, point and erase-one keys go here first (the key's text, or
    // "Backspace"): working a question step by step takes them. It says whether it took the key.
    std::function<bool(const std::string&)> keyCatcher;

    // How far the self-checking run has got: slots checked, one finding per wrong or
    // unplayable line ("Question 4 (slot 3): 4 + 4 = 9 but the numbers give 8"), and whether a
    // run that walks once has been round the whole set.
    struct SelfCheckReport {
        int checked = 0;
        std::vector<std::string> findings;
        bool finished = false;
    };
    const SelfCheckReport& selfCheck() const { return selfCheck_; }

private:
    // The column drawing's steps, each awaited in turn by IEShowNewQuestion.
    struct ColumnDrawing;
    void PlanColumn(ColumnDrawing& drawing);
    Routine IEDrawOperands(ColumnDrawing& drawing);
    Routine IEDrawSignAndAnswer(ColumnDrawing& drawing);
    Routine IEDrawDivision(ColumnDrawing& drawing);
    void FitOneLine(TextLabel& cell, Vec2 area, const std::vector<std::string>& tokens);
    // The one-line text with its line break, when the drawing chose one.
    std::string BrokenLine(std::string text) const;

    void GiveVerdict(Verdict verdict);
    void ShowMark(int mark);
    void RevealAnswer();
    void StoreQuestionIndex();
    void StopDrawing();
    void ReportTestStop(const std::string& finding);
    void SelfCheckDone(std::optional<std::string> finding);
    void TestAnswer();
    void FoldForTest(const std::string& token, int position);
    void PayRewards();
    // A class joined hears of the solve: the set, the line, the wrong tries, Help and steps.
    void KeepClassResult();
    void ShowCompliment();
    // The completion panel as it is read: the compliment, the points, a first solve, the level
    // and its rank.
    std::string CompletionWords() const;
    std::string RevealedKey() const;
    // A question whose bought answer was never seen shows it written in.
    void ShowBoughtAnswer();
    // The answer is on the screen: solved, or bought and shown again.
    bool AnswerInSight() const { return solved_ || boughtInSight_; }
    void ForgetBoughtAnswer();
    void ShowRevealPrice();
    // Offers the help (or greys it), and closes its question when it is not offered.
    void OfferHelp(bool offered);
    // After a save that kept none of its writes: the counters show what the store kept.
    void ShowKeptProgress();

    std::string questionIndexKey_;
    std::optional<std::string> lineProblem_;
    std::optional<std::string> answerProblem_;
    SelfCheckReport selfCheck_;
    int shownIndex_ = 0;
    bool solved_ = false;
    int wrongTries_ = 0;
    bool helpUsed_ = false;       // the answer was revealed for gems
    bool stepsUsed_ = false;      // the worked steps were opened
    bool boughtInSight_ = false;  // a bought answer never seen is shown again, not yet checked
    bool movingOn_ = false;
    RoutineId layoutRoutine_ = 0;
    std::size_t oneLineBreak_ = std::string::npos;  // where the one-line text goes on a new line
};

}  // namespace zalvoria
