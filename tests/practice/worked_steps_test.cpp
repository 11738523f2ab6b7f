// "Show me how" and "Step by step" on the real practice scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/temp_folder.h"
#include "practice/gameplay_controller.h"
#include "practice/sets/question_line.h"
#include "practice/worked_steps_controller.h"
#include "practice_test_support.h"
#include "progression/gem_manager.h"

namespace zalvoria {
namespace {

// Opens the real scene through the base fixture and adds shortcuts for the worked steps board. The
// helpers look objects up by path on each call, so they can be used only after OpenSet has loaded
// the scene.
class WorkedStepsTest : public testing::PracticeTest {
protected:
    // The folder member already exists when this body runs, and the path is in place before a test
    // opens the scene.
    WorkedStepsTest() { installed.services.folders.persistent = folder.path; }

    WorkedStepsController& Steps() {
        return *Find("Canvas/Worked Steps").GetComponent<WorkedStepsController>();
    }
    // activeInHierarchy also takes hidden parents into account, so a button on a closed board does
    // not count as shown.
    bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
    // The typed text is added to what the box already holds; nothing is cleared first.
    void TryWrong(const std::string& typed) {
        Type(typed);
        Press("Return");
        Frames(1);
    }
    // Types every digit the working asks for, from the step it asks now to the end.
    void TypeTheWorking() {
        ASSERT_TRUE(Steps().solution().has_value());
        // A copy, because each digit typed below moves the controller on while the loop is still
        // running.
        const std::vector<WorkedStep> steps = Steps().solution()->steps;
        for (std::size_t k = std::size_t(Steps().stepIndex()); k < steps.size(); ++k) {
            // Type presses one key per character, so an answer of several digits is entered left
            // to right and a step with an empty expect presses nothing.
            Type(steps[k].expect);
        }
    }
    int Exp() { return prefs().GetInt("player exp"); }
    // The board's sentence, its line breaks read as blanks.
    std::string Said() {
        std::string text = LabelText("Canvas/Steps/Say");
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    testing::TempFolder folder;
};

TEST_F(WorkedStepsTest, ShowMeHowComesAfterAWrongTryAndPlaysAnotherQuestionOfTheSameShape) {
    GameplayController& c = OpenSet("345 + 278 = 623\n5 + 3 = 8");
    RunTo(3);
    EXPECT_FALSE(Shown("Canvas/Show Me How")) << "nothing was tried yet";
    TryWrong("600");
    ASSERT_TRUE(Shown("Canvas/Show Me How"));
    Tap("Canvas/Show Me How");
    ASSERT_TRUE(Steps().showing());
    EXPECT_TRUE(Shown("Canvas/Steps"));
    const std::string example = Steps().exampleLine();
    EXPECT_NE(example, "345 + 278 = 623");
    // The text after the last blank is the example's answer. It must differ from 623, or watching
    // the example would give the open question away.
    EXPECT_NE(example.substr(example.rfind(' ') + 1), "623") << "the child's own answer";
    const QuestionLine shape = ReadQuestionLine(example, Operators::add);
    ASSERT_EQ(shape.operands.size(), 2u);
    EXPECT_EQ(shape.operands[0].text.size(), 3u);
    EXPECT_EQ(shape.operands[1].text.size(), 3u);
    // Nine characters cover the question without its answer: two operands of three digits and " +
    // " between them.
    EXPECT_NE(LabelText("Canvas/Steps/Title").find(example.substr(0, 9)), std::string::npos);

    // Next, Back and Again walk the steps, and stop at both ends.
    const int last = int(Steps().solution()->steps.size()) - 1;
    EXPECT_FALSE(Find("Canvas/Steps/Back").GetComponent<Button>()->interactable);
    // Three taps more than there are steps after the first, so the extra ones must leave the index
    // on the last step.
    for (int i = 0; i < last + 3; ++i) {
        Tap("Canvas/Steps/Next");
    }
    EXPECT_EQ(Steps().stepIndex(), last);
    EXPECT_FALSE(Find("Canvas/Steps/Next").GetComponent<Button>()->interactable);
    // A match at position 0 means the sentence starts with "So ".
    EXPECT_EQ(Said().rfind("So ", 0), 0u);
    Tap("Canvas/Steps/Back");
    EXPECT_EQ(Steps().stepIndex(), last - 1);
    Tap("Canvas/Steps/Again");
    EXPECT_EQ(Steps().stepIndex(), 0);
    EXPECT_GT(Find("Canvas/Steps/Drawing").childCount(), 0);

    // Back to the child's own question: still open, nothing paid, nothing earned.
    Tap("Canvas/Steps/My Question");
    EXPECT_FALSE(Steps().showing());
    EXPECT_FALSE(Shown("Canvas/Steps"));
    EXPECT_FALSE(c.solved());
    // 10 is the balance a new store starts with, so watching the example cost nothing.
    EXPECT_EQ(GemManager::Instance().GetTotalGem(), 10);
    EXPECT_EQ(Exp(), 0);
    EXPECT_TRUE(Shown("Canvas/Show Me How")) << "it can be watched again";
    // The keypad types the answer again as before.
    Press("Delete");
    Type("623");
    Press("Return");
    EXPECT_TRUE(c.solved());
}

TEST_F(WorkedStepsTest, StepByStepMarksAWrongDigitAtOnceAndItsLastDigitIsAFirstSolve) {
    // The index counts from zero and is stored before the scene opens, so the scene starts on 52 -
    // 17. The two lines before it only fill the places in front.
    prefs().SetInt(kIndexKey, 2);
    GameplayController& c =
        OpenSet("1 - 1 = 0\n1 - 1 = 0\n52 - 17 = 35", {.operators = Operators::minus});
    RunTo(3);
    TryWrong("30");
    Tap("Canvas/Show Me How");
    Tap("Canvas/Steps/Step By Step");
    ASSERT_TRUE(Steps().stepByStep());
    EXPECT_FALSE(Shown("Canvas/Steps/Next"));
    EXPECT_EQ(c.typed.text, "") << "what was typed before is put away";
    // The ones first: a borrow (said and shown by itself), then 12 - 7.
    EXPECT_NE(Said().find("You cannot take 7 from 2."), std::string::npos);
    // The board writes a true minus sign, while the set's text uses a hyphen.
    EXPECT_NE(Said().find("Take away in the ones: 12 \u2212 7."), std::string::npos);
    const int asked = Steps().stepIndex();
    Type("4");
    EXPECT_EQ(Steps().stepIndex(), asked) << "a wrong digit does not move on";
    EXPECT_EQ(Said().rfind("Not quite. Take away in the ones", 0), 0u);
    EXPECT_TRUE(LogHas("step by step: 4 is not it"));
    EXPECT_EQ(c.typed.text, "") << "the digits go to the working, not the answer box";
    EXPECT_FALSE(c.solved());

    // The wrong 4 left the step index where it was, so typing resumes at the step still being
    // asked and no digit is skipped.
    TypeTheWorking();
    EXPECT_TRUE(c.solved());
    EXPECT_TRUE(LogHas("step by step done"));
    EXPECT_EQ(Exp(), 3) << "the first solve of question 3";
    EXPECT_TRUE(Shown("Canvas/Steps")) << "the finished working stays in sight";
    // RunTo takes a time since the scene opened, so waiting one more second has to be written as
    // Now() + 1.
    RunTo(Now() + 1);
    EXPECT_TRUE(Shown("Canvas/Panel Complete"));
    Tap("Canvas/Panel Complete/Next");
    RunTo(Now() + 1);
    EXPECT_FALSE(Steps().showing()) << "the next question opens as usual";
    // Question 3 was the last of the set, so Next goes round to the first.
    EXPECT_EQ(c.currentQuestionIndex, 0);
}

// On one line too: the working is in columns all the same.
TEST_F(WorkedStepsTest, TheSettingOpensEveryQuestionStepByStep) {
    // Stored before the scene opens, so that the first question already starts this way, without a
    // wrong try or a tap.
    prefs().SetInt("Step By Step", 1);
    GameplayController& c =
        OpenSet("2573 \u00f7 83 = 31\n6406 \u00f7 2 = 3203\n6406 \u00f7 2 = 3203",
                {.operators = Operators::divide, .oneLine = true});
    Frames(2);
    ASSERT_TRUE(Steps().stepByStep());
    TypeTheWorking();
    EXPECT_TRUE(c.solved());
    RunTo(Now() + 1);
    Tap("Canvas/Panel Complete/Next");
    RunTo(Now() + 1);
    EXPECT_EQ(c.currentQuestionIndex, 1);
    ASSERT_TRUE(Steps().stepByStep());
    EXPECT_NE(Said().find("How many 2s go into 6?"), std::string::npos);
    // The same line again is a question of its own, worked afresh.
    TypeTheWorking();
    RunTo(Now() + 1);
    Tap("Canvas/Panel Complete/Next");
    RunTo(Now() + 1);
    EXPECT_EQ(c.currentQuestionIndex, 2);
    EXPECT_FALSE(c.solved());
    ASSERT_TRUE(Steps().stepByStep());
    // Questions 2 and 3 have the same text, so the text alone cannot tell them apart. Hearing the
    // first step's sentence again shows that the finished working was not carried over.
    EXPECT_NE(Said().find("How many 2s go into 6?"), std::string::npos);
}

TEST_F(WorkedStepsTest, HelpBoughtMidwayEndsTheWorkingAndGivesTheKeypadBack) {
    GameplayController& c = OpenSet("345 + 278 = 623\n5 + 3 = 8");
    RunTo(3);
    TryWrong("1");
    Tap("Canvas/Show Me How");
    Tap("Canvas/Steps/Step By Step");
    // 5 + 8 = 13, so 3 is the ones digit of the sum and the working is left partly done.
    Type("3");
    Tap("Canvas/Reveal");
    Tap("Canvas/Panel Solve/Yes");
    Frames(1);
    EXPECT_TRUE(c.solved());
    EXPECT_FALSE(Steps().showing());
    // While step by step runs, digits go to the working. An empty catcher means that the keypad
    // types into the answer box again.
    EXPECT_FALSE(bool(c.keyCatcher));
    // The revealed answer cost 2 of the 10 starting gems.
    EXPECT_EQ(GemManager::Instance().GetTotalGem(), 8);
}

TEST_F(WorkedStepsTest, ALineWithNoWorkingOffersNoShowMeHow) {
    // Its quotient never ends: the practice has nothing exact to show.
    GameplayController& c = OpenSet("1 \u00f7 3 = 0.333", {.operators = Operators::divide});
    RunTo(3);
    TryWrong("1");
    // A wrong try was counted, so the button is not hidden merely for want of one.
    EXPECT_EQ(c.wrongTries(), 1);
    EXPECT_FALSE(Shown("Canvas/Show Me How"));
    // Called directly, since there is no button to tap: with no solution to work through, the
    // board must stay closed.
    Steps().StepByStep();
    EXPECT_FALSE(Steps().showing());
}

}  // namespace
}  // namespace zalvoria
