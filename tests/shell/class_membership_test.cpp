/*
 * Checks how a game joins and leaves a class from its settings screen, with a parent gate in front
 * and a recording backend in place of a server. A test calls Join or Leave, answers the gate, lets
 * the recorder answer the request and runs a frame before it looks at the stored class name, the
 * status line and the panels. The order matters, because a request exists only after the gate's
 * right answer and is named by its place in the recorder's list.
 */
#include "shell/class_membership.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "outreach/parent_gate.h"
#include "platform/backend/recording_backend.h"
#include "platform/ui/widgets.h"
#include "shell_test_support.h"

namespace zalvoria {
namespace {

// The pointers kept here own nothing: the world holds the objects and the services hold the
// backend.
class ClassMembershipTest : public testing::ShellTest {
public:
    ClassMembershipTest() {
        auto made = std::make_unique<RecordingBackend>(/*loggedIn=*/true);
        // Taken before the move, which leaves the unique_ptr empty.
        recorded = made.get();
        services.backend = std::move(made);
        preferences().SetString("Player Username", "Ayu");

        GameObject& screen = world().Create("Settings");
        GameObject& gatePanel = world().Create("Parent Gate", &screen);
        gate = &gatePanel.AddComponent<ParentGate>();
        // The number of answers must agree with the modulo in AnswerGate.
        for (int i = 0; i < 4; ++i) {
            auto& label = world().Create("Answer", &gatePanel).AddComponent<TextLabel>();
            gate->textAnswers.push_back(Ref<TextLabel>(label));
        }
        gatePanel.SetActive(false);
        wrong = &world().Create("Wrong Answer", &screen);
        wrong->SetActive(false);
        membership = &screen.AddComponent<ClassMembership>();
        membership->gate = Ref<ParentGate>(*gate);
        membership->panelWrongAnswer = Ref<GameObject>(*wrong);
        membership->inputCode =
            Ref<InputField>(world().Create("Code", &screen).AddComponent<InputField>());
        membership->textStatus =
            Ref<TextLabel>(world().Create("Status", &screen).AddComponent<TextLabel>());
        joined = &world().Create("Joined", &screen);
        notJoined = &world().Create("Not Joined", &screen);
        membership->goJoined = Ref<GameObject>(*joined);
        membership->goNotJoined = Ref<GameObject>(*notJoined);
        // Lets the component start and set the two panels, which the first test checks before it
        // does anything else.
        Frames(1);
    }

    void AnswerGate(bool right) {
        // Ends only this helper when no question is open. The test that called it goes on, already
        // marked as failed.
        ASSERT_TRUE(gate->asking());
        // The wrong answer is the next one round: with the right one at 3, (3 + 1) % 4 gives 0, so
        // it cannot be the right one again.
        gate->Answer(right ? gate->correctIndex() : (gate->correctIndex() + 1) % 4);
    }
    std::string Status() const { return membership->textStatus->text; }

    RecordingBackend* recorded = nullptr;
    ParentGate* gate = nullptr;
    GameObject* wrong = nullptr;
    GameObject* joined = nullptr;
    GameObject* notJoined = nullptr;
    ClassMembership* membership = nullptr;
};

TEST_F(ClassMembershipTest, AJoinPassesTheGateSendsTheCodeAndNameAndKeepsTheClassName) {
    EXPECT_FALSE(joined->activeSelf());
    EXPECT_TRUE(notJoined->activeSelf());
    // Typed with a dash and a space at the end, the code has to reach the server as "kmnpqr".
    membership->inputCode->SetText("kmn-pqr ");
    membership->Join();
    EXPECT_TRUE(recorded->requests().empty()) << "nothing is sent before the gate";
    AnswerGate(true);
    ASSERT_EQ(recorded->Calls("class/join").size(), 1u);
    EXPECT_EQ(recorded->requests()[0].classCode, "kmnpqr");
    EXPECT_EQ(recorded->requests()[0].displayName, "Ayu");

    recorded->AnswerClass(0, "Class 3B");
    Frames(1);
    EXPECT_EQ(ClassMembership::ClassName(), "Class 3B");
    EXPECT_EQ(Status(), "You are in the class Class 3B.");
    EXPECT_TRUE(joined->activeSelf());
    EXPECT_FALSE(notJoined->activeSelf());

    membership->Leave();
    AnswerGate(true);
    ASSERT_EQ(recorded->Calls("class/leave").size(), 1u);
    // The recorder counts requests from the start of the test, so the join was 0 and the leave is
    // 1.
    recorded->Succeed(1);
    Frames(1);
    EXPECT_EQ(ClassMembership::ClassName(), "");
    EXPECT_FALSE(joined->activeSelf());
}

TEST_F(ClassMembershipTest, AJoinedGameLearnsOnShowingWhetherItIsStillInTheClass) {
    EXPECT_TRUE(recorded->Calls("class/status").empty()) << "a game in no class asks nothing";
    struct Case {
        std::optional<std::string> answer;
        std::string kept;
    };
    const Case cases[] = {{"Class 3C", "Class 3C"}, {std::nullopt, ""}};
    for (const Case& c : cases) {
        // The stored name has to be there before the new component starts, since it is what makes
        // the component ask. The answer then replaces the name, or clears it when the server knows
        // of no class.
        preferences().SetString(ClassMembership::kClassNameKey, "Class 3B");
        GameObject& again = world().Create("Settings Again");
        auto& shown = again.AddComponent<ClassMembership>();
        shown.goJoined = Ref<GameObject>(*joined);
        Frames(1);
        ASSERT_FALSE(recorded->requests().empty());
        ASSERT_EQ(recorded->requests().back().call, "class/status");
        // The request of the first round is still in the list, so the newest one is found from the
        // end.
        recorded->AnswerClass(recorded->requests().size() - 1, c.answer);
        Frames(1);
        EXPECT_EQ(ClassMembership::ClassName(), c.kept);
        EXPECT_EQ(joined->activeSelf(), !c.kept.empty());
    }
}

TEST_F(ClassMembershipTest, NothingIsSentOnAWrongGateAnswerAMissingCodeOrNameOrNoServer) {
    membership->Join();
    EXPECT_EQ(Status(), "Type the class's code first.");
    EXPECT_FALSE(gate->asking());

    membership->inputCode->SetText("KMNPQR");
    membership->Join();
    AnswerGate(false);
    EXPECT_TRUE(wrong->activeSelf());

    // Without a connection, neither joining nor leaving gets as far as the gate, so no parent is
    // asked for something that cannot be done.
    recorded->SetLoggedIn(false);
    membership->Join();
    EXPECT_FALSE(gate->asking());
    EXPECT_EQ(Status(), "Not connected to the server. Try again later.");
    membership->Leave();
    EXPECT_FALSE(gate->asking());

    recorded->SetLoggedIn(true);
    preferences().DeleteKey("Player Username");
    membership->Join();
    EXPECT_FALSE(gate->asking());
    // The list is never cleared, so this covers all the attempts above, the one with the wrong
    // answer included.
    EXPECT_TRUE(recorded->requests().empty());
    EXPECT_EQ(ClassMembership::ClassName(), "");
}

TEST_F(ClassMembershipTest, AnUnknownCodeOrNoAnswerSaysSoAndJoinsNothing) {
    struct Case {
        BackendError error;
        const char* line;
    };
    BackendError unknown;
    unknown.kind = BackendError::Kind::final;
    unknown.error = "InvalidParams";
    // The line expected on the screen is the part after "Code: ", with a full stop.
    unknown.report = "Invalid input parameters\nCode: No class has this code";
    BackendError offline;
    offline.kind = BackendError::Kind::network;
    const Case cases[] = {{unknown, "No class has this code."},
                          {offline, "Cannot reach the server. Try again later."}};
    std::size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        membership->inputCode->SetText("ZZZZZZ");
        membership->Join();
        AnswerGate(true);
        // Both cases run on the same screen and each sends one request, so the index moves on with
        // them: 0, then 1.
        recorded->Fail(index++, c.error);
        Frames(1);
        EXPECT_EQ(Status(), c.line);
        EXPECT_EQ(ClassMembership::ClassName(), "");
        EXPECT_TRUE(notJoined->activeSelf());
    }
}

}  // namespace
}  // namespace zalvoria
