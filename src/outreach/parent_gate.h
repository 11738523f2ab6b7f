#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;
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
//
// A wrong answer closes the gate for a wait that grows with each wrong answer in a row (30
// seconds, then 2 minutes, then 10 minutes each time), so tapping answers at random gets a
// child nowhere. Asked meanwhile, the gate shows how long is left ("Please wait 1 minute 30
// seconds") and no answers; once the wait is over it asks a question. The wait counts down in
// game time, in every scene, and is stored ("Parent Gate Wait", seconds left, and "Parent Gate
// Misses"), so a restart does not end it. A right answer ends the run of wrong ones. Each
// question differs from the one before.
class ParentGate final : public Behaviour {
public:
    static constexpr const char* kWaitKey = "Parent Gate Wait";
    static constexpr const char* kMissesKey = "Parent Gate Misses";

    Ref<TextLabel> textQuestion;
    std::vector<Ref<TextLabel>> textAnswers;  // the answer buttons' labels, in order
    std::vector<Ref<GameObject>> goAnswers;   // optional: the answer buttons, hidden while closed
    std::vector<GateQuestion> questions = GrownUpQuestions();

    // Draws a question (the game's random generator), lays its answers on the buttons in a
    // random order and shows this object; while the gate is closed, shows the wait instead.
    void Ask(std::function<void()> onCorrect, std::function<void()> onWrong);
    void Answer(int index);
    // "Not now": hides the gate and forgets the question; neither answer runs.
    void Cancel();
    void Update() override;

    // The button of the right answer now; -1 while nothing is asked.
    int correctIndex() const { return correct_; }
    bool asking() const { return correct_ >= 0; }
    // Seconds before the gate asks again after wrong answers; 0 when it is open.
    static double WaitLeft();
    // The wait after `misses` wrong answers in a row, in seconds.
    static double WaitAfter(int misses);
    // A wait as the gate says it: "Please wait 2 minutes", "... 1 minute 5 seconds".
    static std::string WaitText(double seconds);

    static std::vector<GateQuestion> GrownUpQuestions();

private:
    void AskNow();
    void ShowAnswers(bool shown);

    std::function<void()> onCorrect_;
    std::function<void()> onWrong_;
    int correct_ = -1;
    bool waiting_ = false;  // asked while closed: the question comes when the wait is over
    int lastQuestion_ = -1;
};

// Asks `gate` for `owner` (a button's behaviour): the right answer runs `onCorrect`, a wrong one
// shows `wrongPanel` when there is one; neither runs once `owner` has gone.
void AskForGrownUp(ParentGate& gate, Component& owner, std::function<void()> onCorrect,
                   const Ref<GameObject>& wrongPanel);

}  // namespace zalvoria
