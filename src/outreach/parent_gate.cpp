/*
 * Runs one question at a time: Ask stores the two callbacks and the right button's index, and
 * Answer or Cancel ends the round by clearing all three and hiding the object. The index doubles
 * as the state, since a negative value means nothing is asked. An answer therefore counts only
 * after an Ask that found both questions and labels, and only until the first Answer or Cancel
 * that follows.
 */
#include "outreach/parent_gate.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

std::vector<GateQuestion> ParentGate::GrownUpQuestions() {
    return {
        {"Which of these do you show at the border to enter another country?",
         "A passport",
         {"A report card", "A colouring book", "A swimming badge"}},
        {"Which of these is a loan for buying a house?",
         "A mortgage",
         {"A sandcastle", "A lullaby", "A seesaw"}},
        {"Which of these do you sign to rent a flat?",
         "A tenancy agreement",
         {"A birthday card", "A drawing", "A spelling test"}},
        {"Which of these is taken from a salary by the government?",
         "Income tax",
         {"Pocket money", "A lunch box", "Sticker points"}},
        {"Which of these do you need before you may drive a car?",
         "A driving licence",
         {"A bicycle bell", "A sticker album", "A school badge"}},
        {"Which of these covers the cost if your home is damaged?",
         "Home insurance",
         {"A toy box", "A nursery rhyme", "A play tent"}},
    };
}

void ParentGate::Ask(std::function<void()> onCorrect, std::function<void()> onWrong) {
    // Without a question or a label to fill, the call changes nothing and neither callback is kept
    // or run.
    if (questions.empty() || textAnswers.empty()) {
        return;
    }
    const auto slots = static_cast<int>(textAnswers.size());
    const GateQuestion& q = questions[std::size_t(random().Range(0, int(questions.size())))];
    onCorrect_ = std::move(onCorrect);
    onWrong_ = std::move(onWrong);
    correct_ = random().Range(0, slots);
    if (textQuestion) {
        textQuestion->text = q.prompt;
    }
    // Wrong answers are used in order, passing over the right slot: with four labels and correct_
    // at 2, slots 0, 1 and 3 get wrong[0], wrong[1] and wrong[2]. Slots beyond the supply are
    // blanked, so no text from an earlier question stays.
    std::size_t nextWrong = 0;
    for (int i = 0; i < slots; ++i) {
        const Ref<TextLabel>& label = textAnswers[std::size_t(i)];
        if (!label) {
            continue;
        }
        if (i == correct_) {
            label->text = q.answer;
        } else {
            label->text = nextWrong < q.wrong.size() ? q.wrong[nextWrong++] : std::string();
        }
    }
    gameObject().SetActive(true);
}

void ParentGate::Answer(int index) {
    if (correct_ < 0) {
        return;
    }
    // The chosen callback is moved out and the state cleared before it runs, so it may call Ask
    // again without its new question being wiped.
    auto run = index == correct_ ? std::move(onCorrect_) : std::move(onWrong_);
    onCorrect_ = nullptr;
    onWrong_ = nullptr;
    correct_ = -1;
    if (attached()) {
        gameObject().SetActive(false);
    }
    if (run) {
        run();
    }
}

void ParentGate::Cancel() {
    onCorrect_ = nullptr;
    onWrong_ = nullptr;
    correct_ = -1;
    if (attached()) {
        gameObject().SetActive(false);
    }
}

}  // namespace zalvoria
