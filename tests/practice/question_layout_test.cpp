/*
 * Checks when each part of a question is drawn and where it stands, as a column, as a long
 * division and on one line. The tests open a practice on a one-line set, run the clock to a given
 * second and then read the controller's containers, labels and sound times, so a reading holds
 * only for the time reached just before it. Later tests cover spacing, scaling, the lining up of
 * units and decimal points, the self-check's own result and the clearing of the cells.
 */
#include "practice/question_layout.h"

#include <gtest/gtest.h>

#include "platform/services/number_text.h"
#include "practice/place_value.h"
#include "practice_test_support.h"

namespace zalvoria {
namespace {

using testing::Cells;
using testing::Open;
using testing::PracticeTest;

// One moment of the drawing, with the cells expected in each container in child order, split by "
// | ". A cell listed as waiting has its place already but is not in yet.
struct Step {
    double at;
    const char* question;  // the column cells
    const char* sign;      // the sign (or the division sign)
    const char* answer;    // the division's answer container
};

class QuestionTimeline : public PracticeTest {
protected:
    // Plays all steps in one run: a time counts from the opening of the set, not from the step
    // before, so the steps must be listed in rising order.
    void Play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE("at " + std::to_string(s.at));
            RunTo(s.at);
            GameplayController& g = controller();
            EXPECT_EQ(Cells(*g.parentQuestion), s.question);
            EXPECT_EQ(Cells(*g.parentOperator), s.sign);
            EXPECT_EQ(Cells(*g.parentAnswerDivide), s.answer);
        }
    }
};

// The last operand comes as waiting together with the sign at 0.60 and is in a step later. The
// pairs 0.28/0.30 and 0.58/0.60 pin the step's time, since a cell that came 0.02 seconds early
// would fail.
TEST_F(QuestionTimeline, ATwoOperandColumnComesInOneStepEvery0_3Seconds) {
    OpenSet("12 + 34 = 46");
    Play({
        {0.28, "", "", ""},
        {0.30, "Operand 12 in", "", ""},
        {0.58, "Operand 12 in", "", ""},
        {0.60, "Operand 12 in | Operand 34 waiting", "Sign + in", ""},
        {0.90, "Operand 12 in | Operand 34 in", "Sign + in", ""},
        {1.20, "Operand 12 in | Operand 34 in | Rule in | Answer 46 waiting", "Sign + in", ""},
        {1.50, "Operand 12 in | Operand 34 in | Rule in | Answer 46 waiting | Rule in", "Sign + in",
         ""},
    });
    EXPECT_EQ(PlayTimes("appear"), (std::vector<double>{1.2, 1.5}));
    GameplayController& g = controller();
    // Child 3 comes after the two operands and the first rule. It is the answer cell, still
    // waiting when the drawing ends.
    EXPECT_EQ(g.cloneAns.raw(), &g.parentQuestion->GetChild(3));
    EXPECT_EQ(g.parentOperator->GetChild(0).position(), g.parentQuestion->GetChild(1).position())
        << "the sign stands at the last operand";
}

// Only the last operand is tied to the sign. One before it takes a plain step of 0.3 seconds, so
// the third operand moves the sign from 0.60 to 0.90 and the closing rule from 1.50 to 1.80.
TEST_F(QuestionTimeline, ThreeOperandsBringTheLastOneInAfterTheSign) {
    OpenSet("25 - 7 - 3 = 15", {Operators::minus});
    Play({
        {0.30, "Operand 25 in", "", ""},
        {0.60, "Operand 25 in | Operand 7 in", "", ""},
        {0.88, "Operand 25 in | Operand 7 in", "", ""},
        {0.90, "Operand 25 in | Operand 7 in | Operand 3 waiting", "Sign \u2212 in", ""},
        {1.20, "Operand 25 in | Operand 7 in | Operand 3 in", "Sign \u2212 in", ""},
        {1.50, "Operand 25 in | Operand 7 in | Operand 3 in | Rule in | Answer 15 waiting",
         "Sign \u2212 in", ""},
        {1.80,
         "Operand 25 in | Operand 7 in | Operand 3 in | Rule in | Answer 15 waiting | Rule in",
         "Sign \u2212 in", ""},
    });
    EXPECT_EQ(PlayTimes("appear"), (std::vector<double>{1.5, 1.8}));
}

// The answer goes to a container of its own instead of the question column. The step at 3.00 shows
// that nothing follows it, so there are no rule lines and no sound that would come with them.
TEST_F(QuestionTimeline, ALongDivisionPutsTheAnswerOverTheDividendWithoutRuleLines) {
    OpenSet("100 ÷ 4 = 25", {Operators::divide});
    Play({
        {0.30, "Dividend 100 waiting", "", ""},
        {0.60, "Dividend 100 in | Divisor 4 waiting", "", ""},
        {0.90, "Dividend 100 in | Divisor 4 waiting", "Division Sign in", ""},
        {1.20, "Dividend 100 in | Divisor 4 in", "Division Sign in", ""},
        {1.50, "Dividend 100 in | Divisor 4 in", "Division Sign in", "Answer 25 waiting | Spacer"},
        {3.00, "Dividend 100 in | Divisor 4 in", "Division Sign in", "Answer 25 waiting | Spacer"},
    });
    GameplayController& g = controller();
    EXPECT_EQ(g.parentQuestion->GetChild(0).GetComponent<TextLabel>()->alignment, TextAlign::left);
    EXPECT_EQ(g.parentQuestion->GetChild(1).GetComponent<TextLabel>()->alignment, TextAlign::right);
    EXPECT_EQ(g.cloneAns.raw(), &g.parentAnswerDivide->GetChild(0));
    EXPECT_EQ(g.parentOperator->GetChild(0).position(), g.parentQuestion->GetChild(1).position());
    EXPECT_TRUE(PlayTimes("appear").empty());
}

// The label is there but empty at 0.30 and takes its first token at 0.60. The sound marks the two
// ends, 0.3 and 1.8, and not the tokens between.
TEST_F(PracticeTest, TheOneLineGrowsATokenEvery0_3SecondsAndEndsInAQuestionMark) {
    OpenSet("12 x 34 = 408", {Operators::multiply, true});
    const struct {
        double at;
        const char* text;
    } steps[] = {{0.28, "<none>"},     {0.30, ""},           {0.58, ""},
                 {0.60, "12 "},        {0.90, "12 x "},      {1.20, "12 x 34 "},
                 {1.50, "12 x 34 = "}, {1.78, "12 x 34 = "}, {1.80, "12 x 34 = ?"}};
    GameplayController& g = controller();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        RunTo(s.at);
        const std::string text =
            g.parentQuestionHorizontal->childCount() == 0
                ? "<none>"
                : g.parentQuestionHorizontal->GetChild(0).GetComponent<TextLabel>()->text;
        EXPECT_EQ(text, s.text);
    }
    EXPECT_EQ(PlayTimes("appear"), (std::vector<double>{0.3, 1.8}));
}

// The wait after the last drawn step depends on the layout: the columns end at 1.5 and 1.8 and
// answer 0.3 seconds later, the division ends at 1.5 and answers at 2.1, and the one line ends at
// 1.8 and answers at 2.6.
TEST_F(PracticeTest, TheSelfCheckAnswersWhenTheDrawingEnds) {
    struct Case {
        const char* line;
        Open how;
        double answersAt;
    };
    const Case cases[] = {
        {"12 + 34 = 46", {Operators::add, false, true}, 1.8},
        {"25 - 7 - 3 = 15", {Operators::minus, false, true}, 2.1},
        {"100 ÷ 4 = 25", {Operators::divide, false, true}, 2.1},
        {"12 x 34 = 408", {Operators::multiply, true, true}, 2.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OpenSet(c.line, c.how);
        // Drops the line logged by the case before, which would otherwise fail the check made one
        // frame early.
        debugLog().Clear();
        RunTo(c.answersAt - 1.0 / 60);
        EXPECT_FALSE(LogHas("correct answer"));
        RunTo(c.answersAt);
        EXPECT_TRUE(LogHas("correct answer"));
    }
}

// A column keeps 70 up to three characters and then narrows, while one line goes through 30, 20,
// 10 and 5. From eight characters on both stay at 0 instead of turning negative.
TEST(QuestionSpacing, FollowsTheLongestToken) {
    const struct {
        int longest;
        float column, oneLine;
    } cases[] = {{1, 70, 30}, {3, 70, 30}, {4, 50, 20}, {5, 35, 10},
                 {6, 20, 5},  {7, 10, 5},  {8, 0, 0},   {12, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longest);
        EXPECT_EQ(ColumnSpacing(c.longest), c.column);
        EXPECT_EQ(OneLineSpacing(c.longest), c.oneLine);
    }
    EXPECT_EQ(LongestTokenLength({"12", "÷", "4"}), 2) << "characters, not bytes";
    EXPECT_EQ(LongestTokenLength({"", ""}), 1);
}

// The spacing follows the longest token and the scale the number of operands. In 1234 + 1 = 1235
// the longest has four characters, which gives 50 in the column and 20 on one line.
TEST_F(PracticeTest, CellsTakeTheSpacingAndTheDrawingItsPlaceFromTheLineSize) {
    struct Case {
        const char* line;
        float column, oneLine, height, scale;
    };
    const Case cases[] = {
        {"12 + 34 = 46", 70, 30, 135, 1},
        {"1234 + 1 = 1235", 50, 20, 135, 1},
        {"12345 + 1 = 12346", 35, 10, 135, 1},
        {"123456 + 1 = 123457", 20, 5, 135, 1},
        {"1234567 + 1 = 1234568", 10, 5, 135, 1},
        {"12345678 + 1 = 12345679", 0, 0, 135, 1},
        {"5 = 5", 70, 30, 135, 1},
        {"1 + 2 + 3 = 6", 70, 30, 150, 1},
        {"1 + 2 + 3 + 4 = 10", 70, 30, 160, 0.85f},
        {"1 + 2 + 3 + 4 + 5 = 15", 70, 30, 165, 0.75f},
        // Past the table the drawing keeps its height but is scaled to the board's room:
        // seven rows of 118 and two rules of 24 in 640.
        {"1 + 2 + 3 + 4 + 5 + 6 = 21", 70, 30, 135, 640.0f / 874.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameplayController& g = OpenSet(c.line);
        RunTo(4);
        // On this canvas y grows downwards, so a greater height moves the drawing up.
        EXPECT_EQ(g.parentExpression->localPosition.y, -c.height);
        EXPECT_EQ(g.parentExpression->localScale, (Vec2{c.scale, c.scale}));
        for (auto& cell : g.parentQuestion->children()) {
            if (auto* label = cell->GetComponent<TextLabel>()) {
                EXPECT_EQ(label->characterSpacing, c.column) << cell->name;
            }
        }
        GameplayController& line = OpenSet(c.line, {Operators::add, true});
        RunTo(4);
        EXPECT_EQ(
            line.parentQuestionHorizontal->GetChild(0).GetComponent<TextLabel>()->characterSpacing,
            c.oneLine);
    }
}

// The line is written with + but the practice is opened as multiply, and the sign drawn must be
// that of the practice.
TEST_F(PracticeTest, TheSignComesFromTheSceneNotFromTheLine) {
    GameplayController& g = OpenSet("2 + 3 = 6", {Operators::multiply});
    RunTo(1);
    EXPECT_EQ(Cells(*g.parentOperator), "Sign \u00d7 in");
}

// A long one-line question shrinks to fit its cell, but a child must still read it: past the
// floor it goes on two lines, broken before an operator, and the revealed line keeps the break.
TEST_F(PracticeTest, ALongOneLineQuestionShrinksToAFloorThenTakesTwoLines) {
    struct Case {
        const char* line;
        bool twoLines;
    } const cases[] = {
        {"12 + 34 = 46", false},
        {"12345 + 54321 = 66666", false},
        {"746.195 x 46 x 16 = 549199.52", false},
        {"1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 = 78", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameplayController& g = OpenSet(c.line, {Operators::add, true});
        RunTo(10);
        const GameObject& cell = g.parentQuestionHorizontal->GetChild(0);
        const TextLabel& label = *cell.GetComponent<TextLabel>();
        const std::string shown = label.text;
        const auto lineBreak = shown.find('\n');
        ASSERT_EQ(lineBreak != std::string::npos, c.twoLines) << shown;
        EXPECT_GE(label.fontSize, c.twoLines ? 50.0f : g.oneLineMinFontSize);
        EXPECT_LE(label.fontSize,
                  g.prefabTextExpressionHorizontal.root().GetComponent<TextLabel>()->fontSize);
        // Each line fits the cell, with the answer in place of the "?" too.
        const std::string revealed = std::string(c.line);
        for (const std::string& text : {shown, revealed}) {
            // Without a break this is the text's length. std::min then keeps the second part's
            // start from passing the end, where substr would throw, and that part is empty.
            const auto at = c.twoLines ? lineBreak : text.size();
            for (const std::string& part :
                 {text.substr(0, at), text.substr(std::min(at + 1, text.size()))}) {
                EXPECT_LE(TextWidth(part, label.fontSize, label.characterSpacing), cell.size.x)
                    << part;
            }
        }
        if (c.twoLines) {
            EXPECT_EQ(shown.substr(lineBreak + 1, 2), "+ ");
            Type("78");
            Press("Return");
            // The break must keep its index when the answer replaces the question mark, or numbers
            // would jump between the lines. Here it falls after the 7, so the second line starts
            // with + 8.
            EXPECT_EQ(label.text.find('\n'), lineBreak);
            EXPECT_EQ(label.text.substr(lineBreak + 1), "+ 8 + 9 + 10 + 11 + 12 = 78");
        }
    }
}

// A hand-made column of more operands than the placements cover stays on the board, clear of
// the header above it and the keypad below.
TEST_F(PracticeTest, AColumnOfTwelveOperandsIsScaledToStayOnTheBoard) {
    GameplayController& g = OpenSet("1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 = 78");
    RunTo(10);
    const GameObject& board = Find("Canvas/Board");
    const float top = board.position().y - board.size.y / 2;
    const float bottom = board.position().y + board.size.y / 2;
    ASSERT_EQ(g.parentQuestion->childCount(), 15u);  // 12 operands, two rules, the answer
    for (const auto& cell : g.parentQuestion->children()) {
        // The cell's size is unscaled while its position is not, so the half height needs the
        // scale of the whole parent chain.
        const float half = cell->size.y * cell->lossyScale().y / 2;
        EXPECT_GE(cell->position().y - half, top) << cell->name;
        EXPECT_LE(cell->position().y + half, bottom) << cell->name;
    }
    // Twelve operands and the answer make 13 rows. At 118 a row and two rules of 24 that is 1582,
    // and 640 / 1582 is about 0.40.
    EXPECT_LT(g.parentExpression->localScale.x, 0.75f);
}

TEST(PlaceValue, LinesUpUnitsAndDecimalPoints) {
    const float font = 100, spacing = 0;
    const GlyphWidths g;
    const float digit = g.digit * font, point = g.point * font;
    // 1.5 lacks one of the two decimals and moves left by a digit, while 2.25 and 3.75 have both
    // and stay. The width is the widest whole part, 12, with the point and two decimals, so four
    // digits and a point.
    const auto column = AlignColumn({"1.5", "2.25", "12", "3.75"}, font, spacing);
    ASSERT_EQ(column.shiftLeft.size(), 4u);
    EXPECT_FLOAT_EQ(column.shiftLeft[0], digit);
    EXPECT_FLOAT_EQ(column.shiftLeft[1], 0);
    EXPECT_FLOAT_EQ(column.shiftLeft[2], 2 * digit + point) << "a whole number skips the point";
    EXPECT_FLOAT_EQ(column.shiftLeft[3], 0);
    EXPECT_FLOAT_EQ(column.width, 4 * digit + point);
    // Spacing widens every character slot but the last.
    const auto spaced = AlignColumn({"1.5", "2.25"}, font, 50);
    EXPECT_FLOAT_EQ(spaced.shiftLeft[0], (g.digit + 50 * kCharacterSpacingUnit) * font);
    // Only the whole parts count here: 25 has two digits against the three of 100, and 6 has one
    // against the two of 13, so each moves right by one digit.
    EXPECT_FLOAT_EQ(UnitsShiftRight("25", "100", font, 0), digit);
    EXPECT_FLOAT_EQ(UnitsShiftRight("6.815", "13.63", font, 0), digit);
}

TEST_F(PracticeTest, DecimalColumnsStandWithTheirPointsUnderEachOther) {
    GameplayController& g = OpenSet("1.5 + 12 = 13.5");
    RunTo(3);
    // The right edge of each cell's text, as drawn.
    auto rightEdge = [](const GameObject& cell) {
        return cell.position().x + cell.size.x * cell.lossyScale().x / 2;
    };
    const GameObject& a = g.parentQuestion->GetChild(0);    // 1.5
    const GameObject& b = g.parentQuestion->GetChild(1);    // 12
    const GameObject& sum = g.parentQuestion->GetChild(3);  // 13.5
    const float s = g.parentQuestion->GetChild(0).GetComponent<TextLabel>()->characterSpacing;
    const float font = g.parentQuestion->GetChild(0).GetComponent<TextLabel>()->fontSize;
    EXPECT_FLOAT_EQ(rightEdge(a), rightEdge(sum));
    // 12 ends before the point and the decimal of 13.5, so its edge stands back by a digit, a
    // point and the spacing of both slots.
    EXPECT_NEAR(rightEdge(sum) - rightEdge(b),
                (g.glyphs.digit + g.glyphs.point + 2 * s * kCharacterSpacingUnit) * font, 1e-3);
    // The sign stands left of the widest number.
    const GameObject& signText = g.parentOperator->GetChild(0).GetChild(0);
    EXPECT_LT(signText.position().x, rightEdge(sum) - TextWidth("13.5", font, s));
}

// The order matters for 7 - 2 - 1: from the left it is 4, from the right 7 - (2 - 1) would be 6.
// The line is run in both layouts, which must agree although they answer at different times.
TEST_F(PracticeTest, TheSelfCheckFoldsTheOperandsLeftToRight) {
    struct Case {
        const char* line;
        Open how;
        double answeredAt;
        const char* recalculated;
    };
    const Case cases[] = {
        {"1.5 + 2.25 = 3.75", {Operators::add, false, true}, 1.8, "3.75"},
        {"20 ÷ 4 = 5", {Operators::divide, false, true}, 2.1, "5"},
        {"7 - 2 - 1 = 4", {Operators::minus, false, true}, 2.1, "4"},
        {"7 - 2 - 1 = 4", {Operators::minus, true, true}, 3.2, "4"},
        {"2 x 3 x 4 = 24", {Operators::multiply, true, true}, 3.2, "24"},
        {"0.1 + 0.2 = 0.3", {Operators::add, false, true}, 1.8, "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.how.oneLine ? " on one line" : ""));
        GameplayController& g = OpenSet(c.line, c.how);
        RunTo(c.answeredAt);
        EXPECT_EQ(FormatGeneral(g.recalculateAnswer), c.recalculated);
        EXPECT_EQ(LabelText("Canvas/Result"), c.recalculated);
    }
    EXPECT_EQ(FoldOperand(Operators::divide, 20, 4, 2), 5);
    // With a last argument of 0 the operand becomes the starting value, so the result is 7 and not
    // 0 - 7.
    EXPECT_EQ(FoldOperand(Operators::minus, 0, 7, 0), 7);
}

// The two forms fill different containers, so both are run. Afterwards cloneAns must read as
// empty, because the cell it pointed to is gone.
TEST_F(PracticeTest, ClearingRemovesEveryDrawnCell) {
    for (const Open& how : {Open{Operators::divide}, Open{Operators::add, true}}) {
        GameplayController& g = OpenSet("100 ÷ 4 = 25", how);
        RunTo(3);
        g.DestroyAllChild();
        EXPECT_EQ(g.parentQuestion->childCount(), 0);
        EXPECT_EQ(g.parentOperator->childCount(), 0);
        EXPECT_EQ(g.parentAnswerDivide->childCount(), 0);
        EXPECT_EQ(g.parentQuestionHorizontal->childCount(), 0);
        EXPECT_FALSE(g.cloneAns);
    }
}

}  // namespace
}  // namespace zalvoria
