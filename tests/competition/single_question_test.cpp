#include "competition_test_support.h"

namespace zalvoria::testing {
namespace {

// The single-question display on the real scene: a run's first wave waits out of the way (its
// enemies are several seconds off) while a test shows questions of the set.
class SingleQuestion : public CompetitionTest {
protected:
    void OpenOn(std::vector<std::string> lines) {
        Wave first = WaveOf(std::move(lines), 0);
        first.levelName = "Little sums";
        Open({first});
        c().ReadTextAsset();
    }
    // The texts of a container's children, in order; "" for a child with no text (a rule).
    static std::vector<std::string> Texts(GameObject& container) {
        std::vector<std::string> texts;
        for (auto& child : container.children()) {
            if (auto* label = child->GetComponentInChildren<TextLabel>()) {
                texts.push_back(label->text);
            } else {
                texts.push_back("");
            }
        }
        return texts;
    }
};

TEST_F(SingleQuestion, AColumnSumIsLaidOutOperandsThenRuleAnswerRuleWithOnePlusSign) {
    struct Case {
        std::string line;
        std::vector<std::string> column;  // operands, rule, answer, rule
        float height;
        float scale;
    };
    for (const Case& k :
         {Case{"12 + 7 + 5 = 24", {"12", "7", "5", "", "24", ""}, 150, 1.0f},
          Case{"1 + 2 + 3 + 4 = 10", {"1", "2", "3", "4", "", "10", ""}, 160, 0.85f}}) {
        SCOPED_TRACE(k.line);
        OpenOn({"3 + 4 = 7", k.line});
        const int pops = Plays("appear");
        c().ShowNewQuestion(1);
        Seconds(3);
        EXPECT_EQ(c().textQuestion->text, "Question 2");
        EXPECT_EQ(Texts(*c().parentQuestion), k.column);
        // A placeholder beside each operand that came in on its own, then the one sign.
        std::vector<std::string> signs(k.column.size() - 4, "");
        signs.push_back("+");
        EXPECT_EQ(Texts(*c().parentOperator), signs);
        const GameObject& expression = *c().parentExpression;
        EXPECT_FLOAT_EQ(expression.localPosition.y, k.height);
        EXPECT_FLOAT_EQ(expression.localScale.x, k.scale);
        EXPECT_EQ(Plays("appear") - pops, 2);
    }
}

TEST_F(SingleQuestion, ARightAnswerMovesOnToTheNextLineAndAWrongOneStays) {
    OpenOn({"3 + 4 = 7", "5 + 5 = 10"});
    c().ShowNewQuestion(0);
    Seconds(2);
    c().typed.text = "8";
    c().CheckAnswerWholeNumber();
    EXPECT_TRUE(debugLog().Contains("wrong answer"));
    EXPECT_EQ(Plays("wrong"), 1);
    c().typed.text = "7.0";
    c().CheckAnswerDecimals();
    EXPECT_TRUE(debugLog().Contains("correct answer"));
    EXPECT_EQ(Plays("correct"), 1);
    Seconds(1);
    EXPECT_EQ(c().currentQuestionIndex, 1);
    EXPECT_EQ(c().textQuestion->text, "Question 2");
    // Past the last line it starts again at the first.
    Seconds(2);
    c().typed.text = "10";
    c().CheckAnswerWholeNumber();
    Seconds(1);
    EXPECT_EQ(c().currentQuestionIndex, 0);
}

TEST_F(SingleQuestion, OneLineShowsTheQuestionWithAQuestionMarkAndTheWavesTitle) {
    OpenOn({"3 + 4 = 7"});
    c().IEShowNewQuestionWave(0);
    EXPECT_EQ(c().textQuestion->text, "Little sums");
    EXPECT_EQ(Enemies().GetChild(0).GetComponentInChildren<TextLabel>()->text, "3 + 4 = ?");
    EXPECT_EQ(c().answer, "7");
    // An index with no wave or no line shows nothing.
    c().IEShowNewQuestionWave(1);
    EXPECT_EQ(EnemyCount(), 1);
}

TEST_F(SingleQuestion, TheNextQuestionAlsoClearsTheEnemiesOfAWave) {
    Open({WaveOf({"3 + 4 = 7"}, 3)});
    ASSERT_TRUE(WaitForEnemies(1));
    c().ReadTextAsset();
    c().NextQuestion(0.5f);
    EXPECT_EQ(EnemyCount(), 0);
}

}  // namespace
}  // namespace zalvoria::testing
