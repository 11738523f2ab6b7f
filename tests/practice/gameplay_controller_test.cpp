#include "practice/gameplay_controller.h"

#include <gtest/gtest.h>

#include "practice_test_support.h"

namespace zalvoria {
namespace {

using testing::Open;
using testing::PracticeTest;

TEST_F(PracticeTest, ChecksTypedAnswersByValue) {
    struct Case {
        const char* typed;
        const char* answer;
        const char* mark;  // "tick", "cross" or "hidden" when there is no verdict
    };
    const Case cases[] = {
        {"408", "408", "tick"},
        {"0408", "408", "tick"},  // leading zeros do not count
        {"2.50", "2.5", "tick"},  // nor trailing fractional zeros
        {"3", "3.0", "tick"},     // the answer's point picks the decimal comparison
        {"+5", "5", "tick"},      // one leading sign
        {"-12", "-12", "tick"},
        {"2147483647", "2147483647", "tick"},
        {"2", "2.5", "cross"},
        {"407", "408", "cross"},
        {"", "408", "hidden"},             // nothing typed
        {".", "408", "hidden"},            // a lone point
        {"4a", "408", "hidden"},           // a stray character
        {"12345678901", "408", "hidden"},  // eleven digits do not fit 32 bits
        {"5", "2147483648", "hidden"},     // nor does this answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " against " + c.answer);
        GameplayController& g = OpenSet(std::string("1 + 1 = ") + c.answer);
        debugLog().Clear();
        g.playerAnswer = c.typed;
        g.CheckAnswer();
        EXPECT_EQ(Mark(), c.mark);
        EXPECT_EQ(g.playerAnswer, c.typed) << "a verdict never changes what was typed";
        EXPECT_EQ(LabelText("Canvas/Result"), std::string(c.mark) == "cross" ? "wrong" : "result");
        EXPECT_EQ(LogHas("correct answer"), std::string(c.mark) == "tick");
        EXPECT_EQ(LogHas("wrong answer"), std::string(c.mark) == "cross");
    }
}

TEST_F(PracticeTest, TypesForwardAndBackwardAndErasesTheRightmostCharacter) {
    struct Case {
        const char* direction;  // the key that picks it
        const char* keys;
        const char* typed;
        const char* afterEraseOne;
    };
    const Case cases[] = {
        {"Right", "408", "408", "40"},
        {"Left", "804", "408", "40"},
        {"Left", "5.2", "2.5", "2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.keys);
        GameplayController& g = OpenSet("12 x 34 = 408");
        if (std::string(c.direction) == "Left") {
            Press("Left");
        }
        Type(c.keys);
        EXPECT_EQ(LabelText("Canvas/Answer Box/Answer"), c.typed);
        Press("Backspace");
        EXPECT_EQ(g.playerAnswer, c.afterEraseOne);
        Frames(1);
        EXPECT_EQ(LabelText("Canvas/Answer Box/Answer"), c.afterEraseOne);
    }
}

TEST_F(PracticeTest, TheActiveTypingDirectionsButtonCannotBePressed) {
    GameplayController& g = OpenSet("1 + 1 = 2");
    EXPECT_FALSE(g.btnForwardTyping->selectable);
    EXPECT_TRUE(g.btnBackwardTyping->selectable);
    Press("Left");
    EXPECT_TRUE(g.backward);
    EXPECT_FALSE(g.btnBackwardTyping->selectable);
    EXPECT_TRUE(g.btnForwardTyping->selectable);
    EXPECT_EQ(Input::KeyTarget(engine.world(), "Left"), nullptr);
    Press("Right");
    EXPECT_FALSE(g.backward);
    EXPECT_FALSE(g.btnForwardTyping->selectable);
}

TEST_F(PracticeTest, EraseAllClearsTheAnswerTheMarkAndThePanel) {
    GameplayController& g = OpenSet("1 + 1 = 2");
    Type("3");
    Press("Return");
    EXPECT_EQ(Mark(), "cross");
    Press("Delete");
    EXPECT_EQ(g.playerAnswer, "");
    EXPECT_EQ(Mark(), "hidden");
    EXPECT_EQ(g.svgResult->image, "");
    EXPECT_EQ(LabelText("Canvas/Result"), "result");
}

TEST_F(PracticeTest, AWrongVerdictKeepsTheQuestionOpenForAnotherTry) {
    GameplayController& g = OpenSet("12 + 34 = 46");
    RunTo(2);
    Type("45");
    Press("Return");
    EXPECT_EQ(Mark(), "cross");
    EXPECT_EQ(g.svgResult->color, g.svgResultsColors[1]);
    EXPECT_EQ(g.playerAnswer, "45");
    ASSERT_FALSE(audio().plays().empty());
    EXPECT_EQ(audio().plays().back().clip, "wrong");
    Press("Backspace");
    Type("6");
    Press("Return");
    EXPECT_EQ(Mark(), "tick");
    EXPECT_EQ(g.svgResult->color, g.svgResultsColors[0]);
    EXPECT_EQ(audio().plays().back().clip, "correct");
    EXPECT_EQ(LogCount("wrong answer"), 1);
    EXPECT_EQ(LogCount("correct answer"), 1);
}

TEST_F(PracticeTest, ACorrectVerdictRevealsTheAnswerAndThePanelFollowsHalfASecondLater) {
    GameplayController& g = OpenSet("12 + 34 = 46");
    RunTo(2);
    ASSERT_TRUE(g.cloneAns);
    EXPECT_EQ(g.cloneAns->alpha, 0.0f) << "the answer cell waits hidden";
    Type("46");
    Press("Return");
    const double solvedAt = Now();
    RunTo(solvedAt + 0.49);
    EXPECT_EQ(g.cloneAns->alpha, 1.0f);
    EXPECT_FALSE(g.panelComplete->activeSelf());
    RunTo(solvedAt + 0.5);
    EXPECT_TRUE(g.panelComplete->activeSelf());
    EXPECT_EQ(audio().plays().back().clip, "complete");
}

TEST_F(PracticeTest, TheOneLineDisplayRevealsTheWholeLine) {
    GameplayController& g = OpenSet("12 x 34 = 408", {Operators::multiply, true});
    RunTo(2.1);
    EXPECT_EQ(LabelText("Canvas/Board/Expression Horizontal/Question Horizontal"), "12 x 34 = ?");
    g.SolveQuestion();
    EXPECT_EQ(LabelText("Canvas/Board/Expression Horizontal/Question Horizontal"), "12 x 34 = 408");
    EXPECT_FALSE(g.parentExpression->activeSelf());
    EXPECT_TRUE(g.parentExpressionHorizontal->activeSelf());
}

TEST_F(PracticeTest, AnAnswerSolvedWhileTheDrawingRunsIsShownWhenTheDrawingGetsThere) {
    struct Case {
        Open how;
        double solveAt;
    };
    const Case cases[] = {{{Operators::add, false}, 0.5},
                          {{Operators::divide, false}, 0.5},
                          {{Operators::add, true}, 0.1},
                          {{Operators::add, true}, 0.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how.oneLine ? "one line" : "columns") + " at " +
                     std::to_string(c.solveAt));
        GameplayController& g =
            OpenSet(c.how.operators == Operators::divide ? "100 ÷ 4 = 25" : "12 + 34 = 46", c.how);
        RunTo(c.solveAt);
        g.SolveQuestion();
        EXPECT_EQ(Mark(), "tick");
        RunTo(3);
        if (c.how.oneLine) {
            EXPECT_EQ(LabelText("Canvas/Board/Expression Horizontal/Question Horizontal"),
                      g.questionFull);
        } else {
            ASSERT_TRUE(g.cloneAns);
            EXPECT_EQ(g.cloneAns->alpha, 1.0f);
        }
    }
}

TEST_F(PracticeTest, MovingOnWrapsAfterTheLastSlotAndStoresTheIndex) {
    prefs().SetInt(kIndexKey, 1);
    GameplayController& g = OpenSet("1 + 1 = 2\n2 + 2 = 4");
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 2");
    EXPECT_EQ(g.answer, "4");
    g.NextQuestion(0.5f);
    RunTo(0.49);
    EXPECT_EQ(g.answer, "4");
    EXPECT_EQ(g.parentQuestion->childCount(), 0) << "the cells go before the wait";
    RunTo(0.5);
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 1");
    EXPECT_EQ(g.currentQuestionIndex, 0);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 0);
    g.NextQuestion(0);
    Frames(1);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 1);
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 2");
}

TEST_F(PracticeTest, OpensTheStoredQuestionAndStartsAgainWhenItLiesOutsideTheSet) {
    struct Case {
        bool stored;
        int index;
        const char* shown;
        int storedAfter;  // -1: the key stays missing
    };
    const Case cases[] = {
        {false, 0, "Question 1", -1}, {true, 2, "Question 3", 2},  {true, 3, "Question 1", 0},
        {true, 999, "Question 1", 0}, {true, -1, "Question 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        prefs().DeleteAll();
        if (c.stored) {
            prefs().SetInt(kIndexKey, c.index);
        }
        OpenSet("1 + 1 = 2\n2 + 2 = 4\n3 + 3 = 6");
        EXPECT_EQ(LabelText("Canvas/Header/Question Label"), c.shown);
        EXPECT_EQ(prefs().HasKey(kIndexKey), c.storedAfter >= 0);
        if (c.storedAfter >= 0) {
            EXPECT_EQ(prefs().GetInt(kIndexKey), c.storedAfter);
        }
    }
}

TEST_F(PracticeTest, ADoubleTapOnNextMovesOnByOneQuestion) {
    GameplayController& g = OpenSet("1 + 1 = 2\n2 + 2 = 4\n3 + 3 = 6");
    g.SolveQuestion();
    RunTo(0.6);
    ASSERT_TRUE(g.panelComplete->activeSelf());
    Press("Return");
    Press("Return");
    RunTo(2);
    EXPECT_EQ(g.currentQuestionIndex, 1);
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 2");
}

TEST_F(PracticeTest, ShowingAQuestionStopsTheDrawingOfTheOneBefore) {
    GameplayController& g = OpenSet("1 + 1 = 2\n25 - 7 - 3 = 15");
    RunTo(0.3);
    g.NextQuestion(0);
    RunTo(4);
    EXPECT_EQ(
        testing::Cells(*g.parentQuestion),
        "Operand 25 in | Operand 7 in | Operand 3 in | Rule in | Answer 15 waiting | Rule in");
    EXPECT_EQ(g.parentOperator->childCount(), 1);
}

// A line that cannot be played is drawn as far as it goes, never gets a verdict, and the
// self-checking run names it with its slot.
TEST_F(PracticeTest, AMalformedLineIsDrawnAsFarAsItGoesAndGetsNoVerdict) {
    struct Case {
        const char* line;
        bool oneLine;
        const char* cells;  // what the column drawing made
        const char* report;
    };
    const Case cases[] = {
        {"= 5", false, "", "it has no numbers to work with"},
        {"", false, "", "it has no numbers to work with"},
        {"abc + 2 = 5", false,
         "Operand abc in | Operand 2 in | Rule in | Answer 5 waiting | Rule in",
         "\"abc\" is not a number"},
        {"1 +  2 = 3", false,
         "Operand 1 in | Operand  in | Operand 2 in | Rule in | Answer 3 waiting | Rule in",
         "\"\" is not a number"},
        {"1 + 2 = x", false, "Operand 1 in | Operand 2 in | Rule in | Answer x waiting | Rule in",
         "its answer \"x\" is not a number"},
        {"= 5", true, "", "it has no numbers to work with"},
        {"abc + 2 = 5", true, "", "\"abc\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.oneLine ? " on one line" : " in columns"));
        GameplayController& g =
            OpenSet(std::string("1 + 1 = 2\n") + c.line, {Operators::add, c.oneLine, true});
        // The first line is fine and hands over to the broken one.
        RunTo(8);
        EXPECT_EQ(g.currentQuestionIndex, 1);
        if (!c.oneLine) {
            EXPECT_EQ(testing::Cells(*g.parentQuestion), c.cells);
        }
        EXPECT_TRUE(g.panelAutoPlayTesting->activeSelf());
        EXPECT_EQ(g.textAutoPlayTesting->text,
                  std::string("Question 2 (slot 1): cannot be played: ") + c.report);
        g.playerAnswer = g.answer;
        g.CheckAnswer();
        EXPECT_EQ(Mark(), "hidden");
        for (const auto& line : debugLog().lines()) {
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
        }
    }
}

TEST_F(PracticeTest, TheSelfCheckWalksTheSetAndStopsAtTheFirstWrongLine) {
    GameplayController& g = OpenSet("1.5 + 2.25 = 3.75\n7 + 2 + 1 = 10\n4 + 4 = 9\n5 + 5 = 10",
                                    {Operators::add, false, true});
    RunTo(20);
    EXPECT_EQ(g.currentQuestionIndex, 2);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 2);
    EXPECT_TRUE(g.panelAutoPlayTesting->activeSelf());
    EXPECT_EQ(g.textAutoPlayTesting->text, "Question 3 (slot 2): 4 + 4 = 9 but the numbers give 8");
    EXPECT_EQ(LogCount("correct answer"), 3);
    EXPECT_EQ(LabelText("Canvas/Result"), "8") << "the verdict shows what the numbers give";
}

TEST_F(PracticeTest, TheSelfCheckOfASoundSetWrapsAroundToItsFirstLine) {
    GameplayController& g = OpenSet("1 + 1 = 2\n2 + 2 = 4", {Operators::add, false, true});
    int wrapped = 0;
    for (int second = 0; second < 10; ++second) {
        const int before = g.currentQuestionIndex;
        RunTo(second + 1);
        wrapped += before == 1 && g.currentQuestionIndex == 0;
    }
    EXPECT_GE(wrapped, 1);
    EXPECT_FALSE(g.panelAutoPlayTesting->activeSelf());
}

}  // namespace
}  // namespace zalvoria
