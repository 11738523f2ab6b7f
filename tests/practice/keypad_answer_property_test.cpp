#include <gtest/gtest.h>

#include <random>
#include <string>

#include "practice/sets/playable_answer.h"
#include "practice_test_support.h"

namespace zalvoria {
namespace {

using testing::PracticeTest;

// An answer token as a set file may hold one: digits with leading zeros, a point with trailing
// zeros or at either end, a sign, now and then a character that is no part of a number, and
// sizes either side of 32 bits and of a double's digits.
std::string DrawAnswer(std::mt19937& draw) {
    auto digits = [&draw](int most) {
        std::string text;
        const int count = 1 + int(draw() % unsigned(most));
        for (int i = 0; i < count; ++i) {
            text += char('0' + draw() % 10);
        }
        return text;
    };
    std::string answer;
    switch (draw() % 8) {
        case 0:
            answer = "+";
            break;
        case 1:
            answer = "-";
            break;
        default:
            break;
    }
    switch (draw() % 4) {
        case 0:
            answer += digits(12);
            break;
        case 1:
            answer += digits(6) + "." + digits(18);
            break;
        case 2:
            answer += draw() % 2 ? "." + digits(4) : digits(4) + ".";
            break;
        default:
            answer += digits(3);
            break;
    }
    if (draw() % 12 == 0) {
        answer.insert(draw() % (answer.size() + 1), 1, "x e,"[draw() % 4]);
    }
    return answer;
}

// Every line that play takes (its answer has keypad keys the check accepts) gets the correct
// verdict for those keys typed on the keypad, units first as well as left to right; every
// other line says it cannot be played. Play looks at the answer alone, so the operands are
// drawn too.
TEST_F(PracticeTest, EveryPlayableLineTakesItsAnswerTypedOnTheKeypadInBothDirections) {
    std::mt19937 draw(46);
    int playable = 0;
    for (int i = 0; i < 160; ++i) {
        const std::string answer = DrawAnswer(draw);
        const std::string line =
            DrawAnswer(draw) + " " + "+-x"[draw() % 3] + " " + DrawAnswer(draw) + " = " + answer;
        SCOPED_TRACE(line);
        const auto keys = KeypadAnswer(answer);
        EXPECT_EQ(keys.has_value(), !AnswerProblem(answer).has_value());
        for (const bool backward : {false, true}) {
            GameplayController& g = OpenSet(line);
            RunTo(3);
            EXPECT_EQ(g.panelCannotPlay->activeSelf(), !keys.has_value());
            if (!keys) {
                break;
            }
            if (backward) {
                Press("Left");
            }
            Type(backward ? std::string(keys->rbegin(), keys->rend()) : *keys);
            EXPECT_EQ(g.typed.text, *keys);
            Tap("Canvas/Keypad/Check");
            EXPECT_EQ(Mark(), "tick");
        }
        playable += keys.has_value();
    }
    // The draw reaches both kinds of line.
    EXPECT_GT(playable, 60);
    EXPECT_LT(playable, 150);
}

}  // namespace
}  // namespace zalvoria
