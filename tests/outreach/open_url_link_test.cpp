/*
 * Checks that a web link opens only after the parent gate has been answered rightly. The fixture
 * builds the gate, its answer labels and the wrong-answer panel by hand and wires them to an
 * OpenUrlLink. OpenURL shows the gate, Answer settles it, and the tests then read the panels and
 * the list of opened addresses in `links`. The last test covers the store buttons, which pick
 * their link by platform and open it without the gate.
 */
#include "outreach/open_url_link.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "outreach/open_url_game_link.h"
#include "outreach/parent_gate.h"
#include "platform/ui/widgets.h"
#include "shell/shell_test_support.h"

namespace zalvoria {
namespace {

class OpenUrlLinkTest : public testing::ShellTest {
protected:
    OpenUrlLinkTest() {
        GameObject& screen = world().Create("Screen");
        GameObject& gatePanel = world().Create("Panel Parent Gate", &screen);
        gate = &gatePanel.AddComponent<ParentGate>();
        gate->textQuestion = Ref<TextLabel>(gatePanel.AddComponent<TextLabel>());
        // The place in `textAnswers` is the number that Answer takes and correctIndex gives, so
        // the labels are added in order, one for each of the four answers.
        for (int i = 0; i < 4; ++i) {
            GameObject& answer = world().Create("Answer " + std::to_string(i), &gatePanel);
            gate->textAnswers.push_back(Ref<TextLabel>(answer.AddComponent<TextLabel>()));
        }
        // The panels start hidden, so finding one shown later proves that the link or the gate
        // showed it.
        gatePanel.SetActive(false);
        GameObject& wrong = world().Create("Panel Wrong Answer", &screen);
        wrong.SetActive(false);
        GameObject& backdrop = world().Create("Backdrop", &screen);
        backdrop.SetActive(false);
        link = &screen.AddComponent<OpenUrlLink>();
        link->panelParentGate = Ref<GameObject>(gatePanel);
        link->panelParentGuardWrongAnswer = Ref<GameObject>(wrong);
        link->backdropParentGate = Ref<GameObject>(backdrop);
        link->gate = Ref<ParentGate>(*gate);
    }

    bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }

    // Both belong to the "Screen" object and are not owned here. Once a test destroys that object
    // they must not be used, unless the test holds a shared pointer of its own.
    ParentGate* gate = nullptr;
    OpenUrlLink* link = nullptr;
};

TEST_F(OpenUrlLinkTest, AskingForALinkOpensNothingButTheGate) {
    link->OpenURL("https://example.org/parents");
    EXPECT_TRUE(links->opened().empty());
    EXPECT_TRUE(Shown(link->panelParentGate));
    EXPECT_TRUE(gate->asking());
    EXPECT_FALSE(gate->textQuestion->text.empty());
}

TEST_F(OpenUrlLinkTest, AWrongAnswerNeverOpensTheLinkAndShowsTheWrongAnswerPanel) {
    for (int wrongTry = 0; wrongTry < 3; ++wrongTry) {
        link->OpenURL("https://example.org/parents");
        // The offset runs from 1 to 3, so the result is never the right slot. With the right
        // answer in slot 2, the three tries would give 3, 0 and 1.
        const int wrong = (gate->correctIndex() + 1 + wrongTry) % 4;
        gate->Answer(wrong);
        EXPECT_FALSE(Shown(link->panelParentGate));
        EXPECT_TRUE(Shown(link->panelParentGuardWrongAnswer));
        EXPECT_TRUE(Shown(link->backdropParentGate));
        EXPECT_TRUE(link->urlLink.empty()) << "the link is forgotten";
        // Tapping the right answer afterwards (a second finger, a quick child) opens nothing.
        gate->Answer(0);
        // All four slots are tried, so the right one is among them wherever it was.
        gate->Answer(1);
        gate->Answer(2);
        gate->Answer(3);
        // Calls the right-answer path without the gate: with the link forgotten, even this must
        // open nothing.
        link->CorrectAnswerParentGate();
        // Hidden again by hand, so the checks in the next pass cannot succeed on what this pass
        // left shown.
        link->panelParentGuardWrongAnswer->SetActive(false);
        link->backdropParentGate->SetActive(false);
        // The gate asks again only once its wait is over.
        Seconds(ParentGate::WaitLeft() + 0.1);
    }
    EXPECT_TRUE(links->opened().empty());
}

TEST_F(OpenUrlLinkTest, TheRightAnswerOpensAWebLinkOnceAndNothingElse) {
    link->OpenURL("https://example.org/parents");
    gate->Answer(gate->correctIndex());
    EXPECT_FALSE(Shown(link->panelParentGate));
    EXPECT_FALSE(Shown(link->panelParentGuardWrongAnswer));
    gate->Answer(gate->correctIndex());  // nothing is asked any more
    EXPECT_EQ(links->opened(), (std::vector<std::string>{"https://example.org/parents"}));

    // The gate is answered rightly for each of these, so it is the link's own scheme, or its lack
    // of one, that must stop it. The count stays at the 1 from above.
    for (const char* notWeb : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://x.org"}) {
        SCOPED_TRACE(notWeb);
        link->OpenURL(notWeb);
        gate->Answer(gate->correctIndex());
    }
    EXPECT_EQ(links->opened().size(), 1u);
}

TEST_F(OpenUrlLinkTest, AGateAnsweredAfterItsScreenWentOpensNothing) {
    link->OpenURL("https://example.org/parents");
    // Read before the screen is destroyed, so that the late answer is truly the right one.
    const int right = gate->correctIndex();
    // The gate outlives its screen here, as a phone's gate might answer late.
    auto keep = std::static_pointer_cast<ParentGate>(gate->shared_from_this());
    // This destroys the link together with the gate's panel. The gate that is kept must cope with
    // its right answer having no link left to open.
    world().DestroyImmediate(*world().Find("Screen"));
    keep->Answer(right);
    EXPECT_TRUE(links->opened().empty());
}

TEST_F(OpenUrlLinkTest, TheGateAsksGrownUpQuestionsWithNoSumsAndPutsTheAnswerAnywhere) {
    for (const GateQuestion& q : ParentGate::GrownUpQuestions()) {
        SCOPED_TRACE(q.prompt);
        // A set drops duplicates, so a size of 4 proves both that there are three wrong answers
        // and that no two answers are the same.
        std::set<std::string> answers(q.wrong.begin(), q.wrong.end());
        answers.insert(q.answer);
        EXPECT_EQ(answers.size(), 4u) << "one right and three different wrong answers";
        for (const std::string& text : answers) {
            for (char c : q.prompt + text) {
                // The cast matters because isdigit is undefined for negative values, which bytes
                // of non-ASCII text can be where char is signed.
                EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c))) << "no numbers";
            }
        }
    }
    std::set<int> slots;
    // If the slot is drawn evenly, 60 asks miss one of the four with a chance of about 4 ×
    // 0.75^60, roughly one in eight million, so the check below should not fail by luck.
    for (int ask = 0; ask < 60; ++ask) {
        gate->Ask([] {}, [] {});
        slots.insert(gate->correctIndex());
        std::set<std::string> shown;
        for (const auto& label : gate->textAnswers) {
            shown.insert(label->text);
        }
        EXPECT_EQ(shown.size(), 4u);
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(OpenUrlLinkTest, AStoreButtonWithoutALinkIsHiddenAndOpensNothing) {
    struct Case {
        DevicePlatform platform;
        const char* playStore;
        const char* appStore;
        const char* opened;  // nullptr: hidden, nothing opened
    };
    const Case cases[] = {
        {DevicePlatform::desktop, "", "", nullptr},
        {DevicePlatform::android, "https://play.example.org/z", "", "https://play.example.org/z"},
        {DevicePlatform::iphone, "https://play.example.org/z", "", nullptr},
        {DevicePlatform::iphone, "", "https://apps.example.org/z", "https://apps.example.org/z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.platform));
        GameObject& button = world().Create("Store");
        // Kept inactive while the component is added and its fields are set, so that it first
        // wakes with its platform and links in place.
        button.SetActive(false);
        auto& store = button.AddComponent<OpenUrlGameLink>();
        store.platform = c.platform;
        store.urlPlayStore = c.playStore;
        store.urlAppStore = c.appStore;
        button.SetActive(true);
        // The list of opened links grows over the rows, so each row compares with the count before
        // its own call.
        const std::size_t before = links->opened().size();
        store.OpenURL();
        // The row for an iPhone with only a Play Store link expects a hidden button: the other
        // store's link is no substitute.
        EXPECT_EQ(button.activeSelf(), c.opened != nullptr);
        if (c.opened) {
            ASSERT_EQ(links->opened().size(), before + 1);
            EXPECT_EQ(links->opened().back(), c.opened);
        } else {
            EXPECT_EQ(links->opened().size(), before);
        }
        world().DestroyImmediate(button);
    }
}

}  // namespace
}  // namespace zalvoria
