/*
 * Drives the practice screen from the outside and checks what a player would see or hear: the
 * verdict mark, labels, panels, sounds, log entries and the stored question index. A test opens a
 * set through OpenSet, which hands back the controller, then presses keys, taps buttons or calls
 * the controller directly. Drawing, reveals and moving on take time, so RunTo or Frames has to
 * advance the clock before their results are read; RunTo takes a moment, not a duration. The
 * preference under kIndexKey decides which slot opens, so it must be written before OpenSet.
 */
#include "practice/gameplay_controller.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/temp_folder.h"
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
    // 2147483647 is the largest signed 32-bit value, so its row and the 2147483648 row stand on
    // either side of the limit; beyond it there is no verdict at all, not a cross. "2" against
    // "2.5" must be a cross, which it would not be if the answer were cut down to a whole number.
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
        // The case's answer becomes the right side of the line, giving for example "1 + 1 = 408".
        // The sum is false on purpose in most rows: the verdict has to come from the stated
        // answer, not from the operands.
        GameplayController& g = OpenSet(std::string("1 + 1 = ") + c.answer);
        // Without this the log checks below could be met by an entry from an earlier case.
        debugLog().Clear();
        // Set directly instead of through the keys, because the keypad has no minus sign and could
        // not produce "-12".
        g.typed.text = c.typed;
        g.CheckAnswer();
        EXPECT_EQ(Mark(), c.mark);
        EXPECT_EQ(g.typed.text, c.typed) << "a verdict never changes what was typed";
        // The label reads "result" both after a tick and with no verdict, so the log checks that
        // follow are needed to tell those two apart.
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
    // Typing backward puts each new character in front: 8, then 08, then 408. Erasing still takes
    // the rightmost one, so "408" becomes "40" and the character lost is the 8 that was typed
    // first.
    const Case cases[] = {
        {"Right", "408", "408", "40"},
        {"Left", "804", "408", "40"},
        {"Left", "5.2", "2.5", "2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.keys);
        GameplayController& g = OpenSet("12 x 34 = 408");
        // A set opens in forward typing, so the forward case needs no key.
        if (std::string(c.direction) == "Left") {
            Press("Left");
        }
        Type(c.keys);
        EXPECT_EQ(LabelText("Canvas/Answer Box/Answer"), c.typed);
        Press("Backspace");
        EXPECT_EQ(g.typed.text, c.afterEraseOne);
        // The typed text is checked right after the key; the label gets a frame to catch up before
        // it is read.
        Frames(1);
        EXPECT_EQ(LabelText("Canvas/Answer Box/Answer"), c.afterEraseOne);
    }
}

TEST_F(PracticeTest, TheActiveTypingDirectionsButtonCannotBePressed) {
    GameplayController& g = OpenSet("1 + 1 = 2");
    EXPECT_FALSE(g.btnForwardTyping->selectable);
    EXPECT_TRUE(g.btnBackwardTyping->selectable);
    Press("Left");
    EXPECT_TRUE(g.typed.backward);
    EXPECT_FALSE(g.btnBackwardTyping->selectable);
    EXPECT_TRUE(g.btnForwardTyping->selectable);
    // A button that is not selectable is no target for its key either, so pressing Left again
    // while typing backward reaches nothing.
    EXPECT_EQ(Input::KeyTarget(engine.world(), "Left"), nullptr);
    Press("Right");
    EXPECT_FALSE(g.typed.backward);
    EXPECT_FALSE(g.btnForwardTyping->selectable);
}

TEST_F(PracticeTest, EraseAllClearsTheAnswerTheMarkAndThePanel) {
    GameplayController& g = OpenSet("1 + 1 = 2");
    // A wrong answer comes first so that the text, the mark, the image and the label all hold
    // something for Delete to clear.
    Type("3");
    Press("Return");
    EXPECT_EQ(Mark(), "cross");
    Press("Delete");
    EXPECT_EQ(g.typed.text, "");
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
    // Colour 1 belongs to the cross and colour 0 to the tick; swapping the array's order would
    // break both checks.
    EXPECT_EQ(g.svgResult->color, g.svgResultsColors[1]);
    EXPECT_EQ(g.typed.text, "45");
    // Calling back() on an empty list is undefined, so the test stops here if no sound was played.
    ASSERT_FALSE(audio().plays().empty());
    EXPECT_EQ(audio().plays().back().clip, "wrong");
    // Only the last digit is replaced: 45 loses its 5 and the 6 makes 46. This works only because
    // the wrong verdict left the text in place and the question open.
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
    // The answer cell is made by the drawing, so the clock must run before cloneAns can be looked
    // at.
    RunTo(2);
    ASSERT_TRUE(g.cloneAns);
    EXPECT_EQ(g.cloneAns->alpha, 0.0f) << "the answer cell waits hidden";
    Type("46");
    Press("Return");
    const double solvedAt = Now();
    // The two moments close in on the half second from both sides: at 0.49 the answer is already
    // fully visible but the panel is not, and at 0.5 the panel is up.
    RunTo(solvedAt + 0.49);
    EXPECT_EQ(g.cloneAns->alpha, 1.0f);
    EXPECT_FALSE(g.panelComplete->activeSelf());
    RunTo(solvedAt + 0.5);
    EXPECT_TRUE(g.panelComplete->activeSelf());
    EXPECT_EQ(audio().plays().back().clip, "complete");
}

TEST_F(PracticeTest, TheOneLineDisplayRevealsTheWholeLine) {
    GameplayController& g = OpenSet("12 x 34 = 408", {Operators::multiply, true});
    // By now the line has been drawn with a question mark in the answer's place, which the reveal
    // then replaces.
    RunTo(2.1);
    EXPECT_EQ(LabelText("Canvas/Board/Expression Horizontal/Question Horizontal"), "12 x 34 = ?");
    g.SolveQuestion();
    EXPECT_EQ(LabelText("Canvas/Board/Expression Horizontal/Question Horizontal"), "12 x 34 = 408");
    // The column and one-line displays have separate parents, and only the one in use may be
    // active.
    EXPECT_FALSE(g.parentExpression->activeSelf());
    EXPECT_TRUE(g.parentExpressionHorizontal->activeSelf());
}

TEST_F(PracticeTest, AnAnswerSolvedWhileTheDrawingRunsIsShownWhenTheDrawingGetsThere) {
    struct Case {
        Open how;
        double solveAt;
    };
    // The moments fall early in the drawing, when the answer may not have been drawn yet. The
    // one-line display is tried at two of them, since it is built up differently from the columns.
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
        // The tick is due at once, while the answer itself may only show later. If the drawing did
        // not take the solved state into account, the answer would end up hidden or as a question
        // mark.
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
    // Slots count from 0 and the header from 1, so a stored 1 opens "Question 2".
    prefs().SetInt(kIndexKey, 1);
    GameplayController& g = OpenSet("1 + 1 = 2\n2 + 2 = 4");
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 2");
    EXPECT_EQ(g.answer, "4");
    g.NextQuestion(0.5f);
    // Just before the delay ends the old answer is still the current one, though its cells are
    // already gone.
    RunTo(0.49);
    EXPECT_EQ(g.answer, "4");
    EXPECT_EQ(g.parentQuestion->childCount(), 0) << "the cells go before the wait";
    RunTo(0.5);
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 1");
    // Slot 1 is the last of two, so the next is (1 + 1) % 2 = 0, and the wrapped index is stored
    // too.
    EXPECT_EQ(g.currentQuestionIndex, 0);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 0);
    // With no delay a single frame is enough to move on.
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
    // The set has slots 0 to 2. A stored 2 is kept, while 3, 999 and -1 all open slot 0 and are
    // overwritten with 0. With nothing stored the first question opens and no key is written.
    const Case cases[] = {
        {false, 0, "Question 1", -1}, {true, 2, "Question 3", 2},  {true, 3, "Question 1", 0},
        {true, 999, "Question 1", 0}, {true, -1, "Question 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starting from an empty store means that a key found after opening was put there by this
        // case.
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
    // With three questions a second step would show as "Question 3" and could not be mistaken for
    // staying put or wrapping round.
    GameplayController& g = OpenSet("1 + 1 = 2\n2 + 2 = 4\n3 + 3 = 6");
    g.SolveQuestion();
    RunTo(0.6);
    ASSERT_TRUE(g.panelComplete->activeSelf());
    Press("Return");
    Press("Return");
    // Leaves time for a second, unwanted move to happen before the index is checked.
    RunTo(2);
    EXPECT_EQ(g.currentQuestionIndex, 1);
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 2");
}

TEST_F(PracticeTest, ShowingAQuestionStopsTheDrawingOfTheOneBefore) {
    GameplayController& g = OpenSet("1 + 1 = 2\n25 - 7 - 3 = 15");
    // Early enough that the first question is still being drawn when the next one is asked for.
    RunTo(0.3);
    g.NextQuestion(0);
    RunTo(4);
    // The list must match exactly, so a cell that the stopped drawing of "1 + 1 = 2" added late
    // would show up here.
    EXPECT_EQ(
        testing::Cells(*g.parentQuestion),
        "Operand 25 in | Operand 7 in | Operand 3 in | Rule in | Answer 15 waiting | Rule in");
    // The line has two minus signs but the columns show one operator; a second child would be left
    // over from the question before.
    EXPECT_EQ(g.parentOperator->childCount(), 1);
}

// Play compares the typed text with the line's answer and nothing else: a stray operand token
// is drawn as it stands and never stops a child from answering.
TEST_F(PracticeTest, AStrayOperandTokenNeverRefusesTheCorrectAnswer) {
    struct Case {
        const char* line;
        const char* typed;
        const char* cells;  // what the column drawing made
    };
    // Operands are split at single blanks, so a doubled or leading blank leaves an empty operand
    // with a cell of its own. In the addition practice "÷" is no operator and is drawn as an
    // operand. "= 5" has no operands and draws nothing, yet 5 still solves it.
    const Case cases[] = {
        {"1 +  2 = 3", "3",
         "Operand 1 in | Operand  in | Operand 2 in | Rule in | Answer 3 waiting | Rule in"},
        {" 1 + 2 = 3", "3",
         "Operand  in | Operand 1 in | Operand 2 in | Rule in | Answer 3 waiting | Rule in"},
        {"abc + 2 = 5", "5",
         "Operand abc in | Operand 2 in | Rule in | Answer 5 waiting | Rule in"},
        {"8 ÷ 2 = 4", "4",
         "Operand 8 in | Operand ÷ in | Operand 2 in | Rule in | Answer 4 waiting | Rule in"},
        {"= 5", "5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameplayController& g = OpenSet(c.line);
        RunTo(3);
        EXPECT_EQ(testing::Cells(*g.parentQuestion), c.cells);
        EXPECT_FALSE(g.panelCannotPlay->activeSelf());
        Type(c.typed);
        Tap("Canvas/Keypad/Check");
        EXPECT_EQ(Mark(), "tick");
        EXPECT_TRUE(g.solved());
    }
}

// Each way a set file can hold a slot whose answer cannot be given, and the ones that only
// look like it: what an editor leaves at a line's end is the line end.
TEST_F(PracticeTest, EverySlotTakesItsAnswerOrSaysItCannotBePlayedWithAWayOn) {
    struct Case {
        const char* name;
        const char* set;
        int slot;
        std::size_t slots;
        const char* line;         // the line as shown and revealed
        const char* keys;         // what answers it; nullptr for a slot that cannot be played
        const char* reason = "";  // then: the line under the panel's title
    };
    // A final line end opens one more, empty slot, which is why two written lines with CR LF ends
    // count as three. The sign alone does not rule a line out: "-0" takes 0 and "+5" takes 5,
    // while -2 cannot be typed. The byte-order mark is a literal of its own because the digits
    // after \xBF would otherwise be read as part of that escape.
    const Case cases[] = {
        {"a trailing blank", "12 + 34 = 46 \n7 + 1 = 8", 0, 2, "12 + 34 = 46", "46"},
        {"trailing blanks and a tab", "12 + 34 = 46  \t\n7 + 1 = 8", 0, 2, "12 + 34 = 46", "46"},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "12 + 34 = 46\n7 + 1 = 8",
         0, 2, "12 + 34 = 46", "46"},
        {"CR LF line ends", "7 + 1 = 8\r\n12 + 34 = 46\r\n", 1, 3, "12 + 34 = 46", "46"},
        {"a line feed after the last line", "7 + 1 = 8\n", 1, 2, "", nullptr,
         "Its answer is missing."},
        {"an answer beyond 32 bits", "99999 x 100001 = 9999800001\n7 + 1 = 8", 0, 2,
         "99999 x 100001 = 9999800001", nullptr, "Its answer is too big to check."},
        {"a negative answer", "3 - 5 = -2\n7 + 1 = 8", 0, 2, "3 - 5 = -2", nullptr,
         "Its answer is below zero, and the keypad has no minus sign."},
        {"an answer that is no number", "1 + 2 = x\n7 + 1 = 8", 0, 2, "1 + 2 = x", nullptr,
         "Its answer is not a number."},
        {"a signed zero", "5 - 5 = -0\n7 + 1 = 8", 0, 2, "5 - 5 = -0", "0"},
        {"a plus sign", "2 + 3 = +5\n7 + 1 = 8", 0, 2, "2 + 3 = +5", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().SetInt(kIndexKey, c.slot);
        GameplayController& g = OpenSet(c.set);
        EXPECT_EQ(g.expressions.size(), c.slots);
        EXPECT_EQ(g.questionFull, c.line);
        // Nothing is said over a half-drawn question.
        Frames(1);
        EXPECT_FALSE(g.panelCannotPlay->activeSelf());
        RunTo(3);
        // A slot with keys must be solvable through the keypad, and the rest of the loop is only
        // for slots that cannot be played.
        if (c.keys) {
            EXPECT_FALSE(g.panelCannotPlay->activeSelf());
            Type(c.keys);
            Tap("Canvas/Keypad/Check");
            EXPECT_EQ(Mark(), "tick");
            continue;
        }
        ASSERT_TRUE(g.panelCannotPlay->activeSelf());
        EXPECT_EQ(LabelText("Canvas/Panel Cannot Play/Title"), "This question cannot be played");
        EXPECT_EQ(LabelText("Canvas/Panel Cannot Play/Reason"), c.reason);
        // Next (the Return key too) goes on to the following slot and keeps the place.
        Press("Return");
        RunTo(Now() + 1);
        // Wraps like any other move: slot 0 of 2 leads to 1, and slot 1 of 2 back to 0.
        const int next = (c.slot + 1) % int(c.slots);
        EXPECT_EQ(g.currentQuestionIndex, next);
        EXPECT_EQ(prefs().GetInt(kIndexKey), next);
        // The panel has to follow the slot just reached, so the one shown for the slot before must
        // have closed if this one can be played.
        EXPECT_EQ(g.panelCannotPlay->activeSelf(), g.answerProblem().has_value());
    }
}

// One verdict per question: once it is solved, the keypad, the keyboard, the check and the
// reveal change nothing until the player moves on.
TEST_F(PracticeTest, ASolvedQuestionTakesNoMoreInputUntilThePlayerMovesOn) {
    GameplayController& g = OpenSet("12 + 34 = 46\n1 + 1 = 2");
    RunTo(2);
    Type("46");
    Tap("Canvas/Keypad/Check");
    ASSERT_TRUE(g.solved());
    RunTo(3);
    ASSERT_TRUE(g.panelComplete->activeSelf());

    // Each way in is tried in turn: keypad, erasing, checking, the physical keyboard, and then the
    // controller's own methods. The last two calls matter because disabling the buttons alone
    // would not stop them.
    Type("7");
    Press("Backspace");
    Tap("Canvas/Keypad/Erase All");
    Tap("Canvas/Keypad/Check");
    Tap("Canvas/Keypad/Check");
    engine.input().Key("5");  // the physical keyboard
    Frames(1);
    g.SolveQuestion();
    g.CheckAnswer();
    // Gives a second completion panel or sound time to appear before they are counted.
    RunTo(6);
    EXPECT_EQ(g.typed.text, "46");
    EXPECT_EQ(LogCount("correct answer"), 1);
    EXPECT_EQ(PlayTimes("correct").size(), 1u);
    EXPECT_EQ(PlayTimes("complete").size(), 1u) << "one completion panel";
    EXPECT_TRUE(g.panelComplete->activeSelf());
    EXPECT_EQ(Mark(), "tick");

    Press("Return");  // Next
    RunTo(7);
    // Moving on clears the solved state; otherwise the new question would refuse its answer.
    EXPECT_FALSE(g.solved());
    EXPECT_EQ(LabelText("Canvas/Header/Question Label"), "Question 2");
    Type("2");
    EXPECT_EQ(g.typed.text, "2");
}

// The checking tool's walk: every slot once, each wrong or unplayable line noted with its slot,
// and then it ends rather than wrapping round.
TEST_F(PracticeTest, TheSelfCheckThatWalksOnceNotesEveryBadLineAndEnds) {
    // Eight lines and a final line end make nine slots, the last of them empty. "abc + 2 = 5" can
    // be solved by a player, but the walk reports it because it has to work the sum out from the
    // numbers. "3 + 5 = -2" is reported for its negative answer, not for its false sum.
    const char* set =
        "1 + 1 = 2\nabc + 2 = 5\n1 +  2 = 3\n= 5\n3 + 5 = -2\n99999 + 9999800002 = 9999899999\n"
        "1 + 2 = x\n4 + 4 = 9\n";
    // The third value turns the self-check on and the fourth makes it walk the set once.
    GameplayController& g = OpenSet(set, {Operators::add, false, true, true});
    RunTo(60);
    const auto& report = g.selfCheck();
    EXPECT_TRUE(report.finished);
    EXPECT_EQ(report.checked, 9);
    // The order counts: findings come in slot order, and each names the question by slot plus one.
    // Only slot 0 is sound, so nine checked slots give eight findings.
    EXPECT_EQ(report.findings,
              (std::vector<std::string>{
                  "Question 2 (slot 1): cannot be played: \"abc\" is not a number",
                  "Question 3 (slot 2): cannot be played: \"\" is not a number",
                  "Question 4 (slot 3): cannot be played: it has no numbers to work with",
                  "Question 5 (slot 4): cannot be played: its answer -2 is below zero, and the "
                  "keypad has no minus sign",
                  "Question 6 (slot 5): cannot be played: its answer 9999899999 is too large for "
                  "the whole-number check",
                  "Question 7 (slot 6): cannot be played: its answer \"x\" is not a number",
                  "Question 8 (slot 7): 4 + 4 = 9 but the numbers give 8",
                  "Question 9 (slot 8): cannot be played: the line is empty",
              }));
    EXPECT_EQ(g.currentQuestionIndex, 8) << "no wrap round";
    EXPECT_FALSE(g.panelAutoPlayTesting->activeSelf());
    EXPECT_FALSE(g.panelCannotPlay->activeSelf()) << "the run reports such slots itself";
}

// A set file the practice cannot play is named on screen, and nothing stored is touched: not
// its own place, nor that of the set played before.
TEST_F(PracticeTest, ASetFileThatCannotBePlayedIsShownOnScreenAndTouchesNoProgress) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.path / "a folder");
    // The stream is a temporary, so the file is closed and fully written at the end of this
    // statement, before a set is opened from it.
    std::ofstream(folder.path / "division.txt") << "2573 \u00f7 83 = 31\n2478 \u00f7 59 = 42";
    // This is the place in the set played before; the failing cases below must leave it at 1.
    prefs().SetInt(kIndexKey, 1);
    OpenSet("1 + 1 = 2\n2 + 2 = 4");
    struct Case {
        std::filesystem::path file;
        Operators practice;
        const char* reason;  // nullptr: it plays
    };
    // The division file is opened twice, first by the wrong practice and then by the right one,
    // which shows that the refusal depends on the practice and not on the file. The "{}" is filled
    // in with the file's name or path.
    const Case cases[] = {
        {folder.path / "missing.txt", Operators::add,
         "cannot read the question set {}: there is no such file"},
        {folder.path / "a folder", Operators::add,
         "cannot read the question set {}: it is a folder"},
        {folder.path / "division.txt", Operators::add,
         "the question set {} is a division set; the addition practice cannot play it"},
        {folder.path / "division.txt", Operators::divide, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string() + " in " + PracticeSceneName(c.practice));
        // Each set file keeps its place under its own stem, so division.txt uses "division
        // Question Index".
        const std::string key = c.file.stem().string() + " Question Index";
        // No set here has a slot 5. A set that plays falls back to its first question, while a
        // refused one must leave the 5 as it is.
        prefs().SetInt(key, 5);
        GameplayController& g = OpenSet("", {c.practice, false, false, false, c.file});
        RunTo(3);
        // 31 answers 2573 ÷ 83. It is typed for the refused sets as well, where checking it must
        // give no verdict.
        Type("31");
        Tap("Canvas/Keypad/Check");
        if (!c.reason) {
            EXPECT_FALSE(g.panelSetProblem->activeSelf());
            EXPECT_EQ(g.questionFull, "2573 \u00f7 83 = 31") << "5 lies outside: question 1";
            EXPECT_EQ(Mark(), "tick");
            continue;
        }
        // The screen names the file by its name, the log by its path.
        auto naming = [&](const std::string& name) {
            std::string reason = c.reason;
            return reason.replace(reason.find("{}"), 2, name);
        };
        EXPECT_TRUE(g.panelSetProblem->activeSelf());
        EXPECT_EQ(LabelText("Canvas/Panel Set Problem/Reason"), naming(c.file.filename().string()));
        EXPECT_TRUE(LogHas(naming(c.file.string())));
        EXPECT_EQ(g.parentQuestion->childCount(), 0);
        EXPECT_EQ(Mark(), "hidden");
        EXPECT_EQ(prefs().GetInt(key), 5);
        EXPECT_EQ(prefs().GetInt(kIndexKey), 1);
    }
}

TEST_F(PracticeTest, TheSelfCheckWalksTheSetAndStopsAtTheFirstWrongLine) {
    // The first two lines are right, 4 + 4 = 9 is not, and the fourth line is there to show that
    // the walk goes no further.
    GameplayController& g = OpenSet("1.5 + 2.25 = 3.75\n7 + 2 + 1 = 10\n4 + 4 = 9\n5 + 5 = 10",
                                    {Operators::add, false, true});
    RunTo(20);
    EXPECT_EQ(g.currentQuestionIndex, 2);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 2);
    EXPECT_TRUE(g.panelAutoPlayTesting->activeSelf());
    EXPECT_EQ(g.textAutoPlayTesting->text, "Question 3 (slot 2): 4 + 4 = 9 but the numbers give 8");
    // Three, not two: the wrong line has its entry as well, so this counts the lines reached and
    // not the sound ones.
    EXPECT_EQ(LogCount("correct answer"), 3);
    EXPECT_EQ(LabelText("Canvas/Result"), "8") << "the verdict shows what the numbers give";
}

TEST_F(PracticeTest, TheSelfCheckOfASoundSetWrapsAroundToItsFirstLine) {
    GameplayController& g = OpenSet("1 + 1 = 2\n2 + 2 = 4", {Operators::add, false, true});
    int wrapped = 0;
    for (int second = 0; second < 10; ++second) {
        const int before = g.currentQuestionIndex;
        RunTo(second + 1);
        // The index is sampled once a second, and only a step from the last slot to the first
        // counts as a wrap. A round that falls between samples can be missed, so the check below
        // asks for at least one and not for an exact number.
        wrapped += before == 1 && g.currentQuestionIndex == 0;
    }
    EXPECT_GE(wrapped, 1);
    EXPECT_FALSE(g.panelAutoPlayTesting->activeSelf());
}

}  // namespace
}  // namespace zalvoria
