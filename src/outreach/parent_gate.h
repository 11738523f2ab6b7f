#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

struct TextLabel;

// A question for the gate: what a reading adult answers at once and a young child cannot. No
// sums: this is a game where children are good at sums.
struct GateQuestion {
    std::string prompt;
    std::string answer;
    std::vector<std::string> wrong;
};

// The gate every way out of the game and every grown-up's action passes: a panel that asks a
// grown-up's question with four written answers. Ask() shows it with a new question; the answer
// buttons call Answer(i). An answer hides the gate, then the right one runs `onCorrect`, any
// other `onWrong`; the gate then forgets both until it is asked again, so a second tap does
// nothing.
class ParentGate final : public Behaviour {
public:
    Ref<TextLabel> textQuestion;
    std::vector<Ref<TextLabel>> textAnswers;  // the answer buttons' labels, in order
    std::vector<GateQuestion> questions = GrownUpQuestions();

    // Draws a question (the game's random generator), lays its answers on the buttons in a
    // random order and shows this object.
    void Ask(std::function<void()> onCorrect, std::function<void()> onWrong);
    void Answer(int index);
    // "Not now": hides the gate and forgets the question; neither answer runs.
    void Cancel();

    // The button of the right answer now; -1 while nothing is asked.
    int correctIndex() const { return correct_; }
    bool asking() const { return correct_ >= 0; }

    static std::vector<GateQuestion> GrownUpQuestions();

private:
    std::function<void()> onCorrect_;
    std::function<void()> onWrong_;
    int correct_ = -1;
};

}  // namespace zalvoria
