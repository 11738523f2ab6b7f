#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/ui/widgets.h"
#include "practice/steps/worked_layout.h"
#include "practice/steps/worked_solution.h"

namespace zalvoria {

class GameObject;
class GameplayController;

// "Show me how" and "Step by step" on the practice screen.
//
// After a wrong try the practice offers "Show me how" for nothing: the steps board comes over
// the question with the worked example of another question of the same shape, one step at a
// time (Next, Back, Again), and "My question" takes the child back to their own, still open.
// The child's own answer is never shown there: the example always has another one.
//
// "Step by step" works the child's own question on the same board: the column to work is lit,
// the child types its digit (in a long division the quotient digit, then the product and what
// is left), carries and borrows come as they fall due, and a wrong digit is marked at once with
// a hint that names the step. The last digit typed is the correct verdict, with every reward a
// typed answer gets. With the stored setting "Step By Step" on, every question opens that way.
//
// Rules and pitfalls:
// - It reads the practice controller every frame and changes nothing of it but through its
//   public operations: a new question closes the board, a solved one ends the working.
// - While the working takes the keypad (keyCatcher), typing goes nowhere else; closing the
//   board gives the keypad back.
// - Every object it draws is made from the templates below, under parentDrawing, and is
//   removed when the next step is drawn.
class WorkedStepsController final : public Behaviour {
public:
    // ---- Authored with the scene.
    Ref<GameplayController> gameplay;
    Ref<GameObject> btnShowMeHow;  // shown after a wrong try
    Ref<GameObject> panelSteps;
    Ref<TextLabel> textTitle;
    Ref<TextLabel> textSay;    // the step's sentence, or the hint
    Ref<TextLabel> textTyped;  // what the child has typed of a longer row
    Ref<GameObject> parentDrawing;
    // The worked example's own buttons: Next step, Back a step, Again, and Step by step.
    Ref<Button> btnNext;
    Ref<Button> btnBack;
    Ref<GameObject> btnAgain;
    Ref<GameObject> btnStepByStep;
    // A text cell for digits, signs and marks (its size is set per glyph), a filled box for
    // rules, strokes and the lit column, and a line for the division's bracket.
    Template prefabText;
    Template prefabBox;
    Template prefabLine;
    StepLayoutStyle style;
    Color colorInk = colors::black;
    Color colorFresh = colors::black;    // the digits the step just wrote
    Color colorCrossed = colors::black;  // a digit a borrow crossed through
    Color colorSign = colors::black;
    Color colorLit = colors::white;  // behind the column being worked
    Color colorWrong = colors::black;
    // How many characters of the sentence fit on one line of textSay when it is sayLineSize
    // large; a sentence with more lines than the label's height holds is drawn smaller.
    int sayLineLength = 40;
    float sayLineSize = 40;
    float sayLineHeight = 1.17f;  // from one line to the next, in the size (DejaVu Sans's)
    // The stored setting that opens every question step by step.
    std::string prefNameStepByStep = "Step By Step";

    // ---- Bound to the buttons.
    void ShowMeHow();
    void NextStep();
    void BackStep();
    void Again();
    void StepByStep();
    void BackToMyQuestion();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Read by tests and scripts.
    bool showing() const { return mode_ != Mode::none; }
    bool stepByStep() const { return mode_ == Mode::ownQuestion; }
    const std::string& exampleLine() const { return exampleLine_; }
    int stepIndex() const { return step_; }
    const std::optional<WorkedSolution>& solution() const { return solution_; }

private:
    enum class Mode { none, example, ownQuestion };

    void Open(Mode mode);
    void Close();
    void ShowExampleStep();
    // Step by step: shows the steps that ask nothing up to the next one that asks, and asks.
    void AskNext(std::string before);
    bool TakeKey(const std::string& key);
    void ShowTyped(bool wrong);
    void Finish();
    void Draw(const StepBoard& board);
    void Say(const std::string& text);

    Mode mode_ = Mode::none;
    std::optional<WorkedSolution> solution_;
    std::string exampleLine_;
    int step_ = 0;
    std::string typed_;
    std::string question_;    // the line the board was opened for
    bool wasSolved_ = false;  // the question was solved at the last frame
    bool offered_ = false;    // the question shown can be worked
    float saySize_ = 0;       // textSay's authored size
};

}  // namespace zalvoria
