#include "outreach/parent_gate.h"

#include <gtest/gtest.h>

#include <set>

#include "outreach/open_url_game_link.h"
#include "platform/core/instance_slot.h"
#include "platform/ui/widgets.h"
#include "shell/shell_test_support.h"

namespace zalvoria {
namespace {

class ParentGateTest : public testing::ShellTest {
protected:
    ParentGateTest() {
        GameObject& panel = world().Create("Parent Gate");
        gate = &panel.AddComponent<ParentGate>();
        gate->textQuestion = Ref<TextLabel>(panel.AddComponent<TextLabel>());
        for (int i = 0; i < 4; ++i) {
            GameObject& answer = world().Create("Answer " + std::to_string(i + 1), &panel);
            gate->textAnswers.push_back(Ref<TextLabel>(answer.AddComponent<TextLabel>()));
            gate->goAnswers.push_back(Ref<GameObject>(answer));
        }
        panel.SetActive(false);
    }

    // Asks the gate and answers it; whether the right answer's call ran.
    bool Try(int answer) {
        bool passed = false;
        gate->Ask([&passed] { passed = true; }, {});
        Frames(1);
        if (!gate->asking()) {
            gate->Cancel();
            return false;
        }
        gate->Answer(answer < 0 ? gate->correctIndex() : answer);
        return passed;
    }
    void Wrong() {
        gate->Ask({}, {});
        ASSERT_TRUE(gate->asking());
        gate->Answer((gate->correctIndex() + 1) % 4);
    }
    bool AnswersShown() const { return gate->goAnswers[0]->activeSelf(); }

    ParentGate* gate = nullptr;
};

// Each wrong answer in a row closes the gate for longer; meanwhile it says how long is left and
// offers no answer, and once the wait is over it asks a question it did not ask the last time.
TEST_F(ParentGateTest, AWrongAnswerClosesTheGateForAGrowingWaitShownAsACountdown) {
    struct Row {
        double wait;
        const char* shown;  // what the gate says one second after the wrong answer
    };
    const Row rows[] = {
        {30, "Please wait 29 seconds, then try again."},
        {120, "Please wait 1 minute 59 seconds, then try again."},
        {600, "Please wait 9 minutes 59 seconds, then try again."},
        {600, "Please wait 9 minutes 59 seconds, then try again."},
    };
    std::string lastQuestion;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wait);
        gate->Ask({}, {});
        ASSERT_TRUE(gate->asking());
        EXPECT_NE(gate->textQuestion->text, lastQuestion) << "a new question each time";
        lastQuestion = gate->textQuestion->text;
        gate->Answer((gate->correctIndex() + 1) % 4);
        EXPECT_FALSE(gate->gameObject().activeSelf()) << "it closes";
        EXPECT_DOUBLE_EQ(ParentGate::WaitLeft(), row.wait);
        Seconds(1);
        bool passed = false;
        gate->Ask([&passed] { passed = true; }, {});
        EXPECT_TRUE(gate->gameObject().activeSelf());
        EXPECT_FALSE(gate->asking());
        EXPECT_FALSE(AnswersShown());
        Frames(1);
        EXPECT_EQ(gate->textQuestion->text, row.shown);
        for (int i = 0; i < 4; ++i) {
            gate->Answer(i);
        }
        EXPECT_FALSE(passed) << "no answer counts while it is closed";
        Seconds(row.wait - 1.5);
        EXPECT_FALSE(gate->asking());
        Seconds(1);
        EXPECT_TRUE(gate->asking()) << "the question comes once the wait is over";
        EXPECT_TRUE(AnswersShown());
        EXPECT_NE(gate->textQuestion->text, lastQuestion);
        lastQuestion = gate->textQuestion->text;
        gate->Cancel();
    }
    // The right answer ends the run of wrong ones: the next wrong one waits 30 seconds again.
    EXPECT_TRUE(Try(-1));
    Wrong();
    EXPECT_DOUBLE_EQ(ParentGate::WaitLeft(), 30);
}

TEST_F(ParentGateTest, TheWaitOutlastsARestartAndTappingTheFirstAnswerGetsAChildNowhere) {
    Wrong();
    Seconds(12);
    gate->Ask({}, {});
    Frames(1);
    gate->Cancel();
    ClearInstanceSlots();  // what a restart forgets; the store stays
    EXPECT_GT(ParentGate::WaitLeft(), 15);
    EXPECT_LE(ParentGate::WaitLeft(), 20);
    Seconds(ParentGate::WaitLeft() + 0.1);

    // A child who cannot read taps the first answer for a quarter of an hour.
    int tries = 0;
    int passed = 0;
    for (int second = 0; second < 15 * 60; ++second) {
        gate->Ask([&passed] { ++passed; }, {});
        if (gate->asking()) {
            ++tries;
            gate->Answer(0);
        } else {
            gate->Cancel();
        }
        Seconds(1);
    }
    EXPECT_LE(tries, 4 + passed * 4);
    EXPECT_LE(passed, 1);
}

TEST_F(ParentGateTest, TheStoreLinkOpensOnlyBehindTheGate) {
    GameObject& button = world().Create("Store");
    auto& store = button.AddComponent<OpenUrlGameLink>();
    store.urlPlayStore = "https://store.example/zalvoria";
    store.platform = DevicePlatform::android;
    store.gate = Ref<ParentGate>(*gate);
    GameObject& wrong = world().Create("Wrong Answer");
    wrong.SetActive(false);
    store.panelWrongAnswer = Ref<GameObject>(wrong);
    store.AskToOpenURL();
    EXPECT_TRUE(links->opened().empty());
    gate->Answer((gate->correctIndex() + 1) % 4);
    EXPECT_TRUE(links->opened().empty());
    EXPECT_TRUE(wrong.activeSelf());
    Seconds(ParentGate::WaitLeft() + 0.1);
    store.AskToOpenURL();
    gate->Answer(gate->correctIndex());
    EXPECT_EQ(links->opened(), std::vector<std::string>{store.urlPlayStore});
}

}  // namespace
}  // namespace zalvoria
