/*
 * Tests how pointer, key and text input reaches buttons, sliders, text fields and behaviours. The
 * tests place objects that are raycast targets, send events through engine_.input(), run a frame
 * and then look at counters, widget values or the fixture's list of calls. Positions are centres:
 * an object at 500 with a width of 200 reaches from 400 to 600, and the pointer positions are
 * chosen to lie inside or outside such areas.
 */
#include "platform/ui/input.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/core/behaviour.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

class InputTest : public testing::EngineTest {
public:
    // The listener keeps a reference to clicks, so the counter must live as long as the button can
    // be clicked.
    GameObject& MakeButton(const std::string& name, Vec2 at, int& clicks,
                           GameObject* parent = nullptr) {
        GameObject& o = world().Create(name, parent);
        o.localPosition = at;
        o.size = {200, 200};
        o.raycastTarget = true;
        o.AddComponent<Button>().AddListener([&clicks] { ++clicks; });
        return o;
    }
};

TEST_F(InputTest, PressAndReleaseOnTheSameButtonClicksIt) {
    int clicks = 0;
    MakeButton("key", {500, 500}, clicks);
    engine_.input().PointerDown({510, 490});
    engine_.input().PointerUp({520, 520});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    engine_.input().PointerDown({510, 490});
    // The button ends at 600, so this release lies outside it, and the count stays at 1 from the
    // first tap.
    engine_.input().PointerUp({900, 900});  // slid off before letting go
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TheTopmostTargetTakesThePointerAndBlocksWhatLiesUnder) {
    int under = 0, over = 0;
    MakeButton("under", {500, 500}, under);
    // Both buttons cover the same square, and the one created later lies on top.
    MakeButton("over", {500, 500}, over);
    engine_.input().PointerDown({500, 500});
    engine_.input().PointerUp({500, 500});
    Frames(1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}

// The settings' server field: a card whose behaviour takes pointer events, a frame in it that
// takes none, and the field inside the frame. Tapping the frame, by its name as a script does or
// with a finger, focuses the field and not the card.
TEST_F(InputTest, ATapOnAnObjectReachesTheFieldInsideItAsAFingerWould) {
    struct Card final : Behaviour {};
    // Both ways of tapping go through the same setup and must end the same. The frame and the text
    // have no position of their own, so they sit at the card's centre, where the finger comes
    // down.
    for (const bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "by name" : "by finger");
        GameObject& card = world().Create("Card");
        card.localPosition = {500, 500};
        card.size = {800, 400};
        card.raycastTarget = true;
        card.AddComponent<Card>();
        GameObject& frame = world().Create("Frame", &card);
        frame.size = {600, 100};
        frame.raycastTarget = true;
        GameObject& text = world().Create("Text", &frame);
        text.size = {560, 90};
        text.raycastTarget = true;
        auto& field = text.AddComponent<InputField>();
        if (byName) {
            // TapLater is given the frame, not the field, so the tap has to find its way to the
            // field inside.
            engine_.input().TapLater(frame.id());
        } else {
            engine_.input().PointerDown({500, 500});
            engine_.input().PointerUp({500, 500});
        }
        // The text is sent before a frame has run, so it reaches the field only if the tap ahead
        // of it is dealt with first.
        engine_.input().Text("ok");
        Frames(1);
        EXPECT_TRUE(field.focused);
        EXPECT_EQ(field.text, "ok");
        // The card is removed at once, since the next round puts another one in the same place.
        world().DestroyImmediate(card);
    }
}

TEST_F(InputTest, ButtonsThatAreNotClickableIgnoreTaps) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        // Each one turns off a single flag, which shows that one flag is enough to stop a tap.
        void (*disable)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"not enabled", [](Button& b) { b.enabled = false; }},
        {"not selectable", [](Button& b) { b.selectable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        GameObject& o = MakeButton(c.name, {100, 100}, clicks);
        c.disable(*o.GetComponent<Button>());
        // This tap goes straight to the object, without a position or a frame, so the counter can
        // be checked right after it.
        Input::Tap(o);
        EXPECT_EQ(clicks, 0);
        world().DestroyImmediate(o);
    }
}

TEST_F(InputTest, KeysPressTheShownButtonWithThatKeyTextAndEscapeIsTheBackKey) {
    int seven = 0, hiddenSeven = 0;
    // The hidden button has the same key text and is made first, so a search that took the first
    // match without asking whether it is shown would press the wrong one.
    GameObject& hidden = MakeButton("hidden 7", {0, 0}, hiddenSeven);
    hidden.GetComponent<Button>()->keyText = "7";
    hidden.SetActive(false);
    MakeButton("Key 7", {300, 300}, seven).GetComponent<Button>()->keyText = "7";
    engine_.input().Key("7");
    Frames(1);
    EXPECT_EQ(seven, 1);
    EXPECT_EQ(hiddenSeven, 0);
    EXPECT_FALSE(engine_.input().BackKeyDown());
    engine_.input().Key("Escape");
    Frames(1);
    EXPECT_TRUE(engine_.input().BackKeyDown());
    // The back key reads as down for one frame; after the next one it is up again without any
    // release being sent.
    Frames(1);
    EXPECT_FALSE(engine_.input().BackKeyDown());
}

TEST_F(InputTest, DraggingASliderSetsItsValue) {
    GameObject& o = world().Create("volume");
    o.localPosition = {540, 800};
    o.size = {800, 60};
    o.raycastTarget = true;
    auto& slider = o.AddComponent<Slider>();
    // The drag cannot give -1, so a listener that was never called would show up in the check.
    float heard = -1;
    slider.onValueChanged.push_back([&](float v) { heard = v; });
    // The slider is 800 wide around 540, so its left edge is at 140. The press there stands for 0,
    // and the move to 340 gives (340 - 140) / 800 = 0.25.
    engine_.input().PointerDown({140, 800});
    engine_.input().PointerMove({340, 800});
    engine_.input().PointerUp({340, 800});
    Frames(1);
    EXPECT_NEAR(slider.value, 0.25f, 1e-4);
    EXPECT_NEAR(heard, 0.25f, 1e-4);
}

// Writes one word for each event, so that the order of the events can be compared as a whole.
struct PointerProbe final : Behaviour {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEvent&) override { log->push_back("down"); }
    void OnPointerUp(const PointerEvent&) override { log->push_back("up"); }
    void OnPointerClick(const PointerEvent&) override { log->push_back("click"); }
    void OnPointerEnter(const PointerEvent&) override { log->push_back("enter"); }
    void OnPointerExit(const PointerEvent&) override { log->push_back("exit"); }
};

TEST_F(InputTest, BehavioursHearPointerEventsOnTheirArea) {
    GameObject& o = world().Create("card");
    o.localPosition = {200, 200};
    o.size = {100, 100};
    o.raycastTarget = true;
    o.AddComponent<PointerProbe>().log = &calls;
    engine_.input().PointerMove({200, 200});
    engine_.input().PointerDown({200, 200});
    engine_.input().PointerUp({200, 200});
    // The card reaches from 150 to 250, so this move leaves it and brings the exit.
    engine_.input().PointerMove({600, 600});
    Frames(1);
    // The release is heard before the click that it completes.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

// Writes where each drag event was, and what pressed it.
struct DragRecorder final : Behaviour {
    std::vector<std::string>* calls = nullptr;
    void OnPointerDown(const PointerEvent& e) override {
        calls->push_back("down " + std::to_string(int(e.position.x)));
    }
    void OnDrag(const PointerEvent& e) override {
        // The position is cut to a whole number, which keeps the expected texts exact.
        calls->push_back("drag " + std::to_string(int(e.position.x)));
    }
};

TEST_F(InputTest, AMovedPointerDragsWhatItPressedEvenOffItAndNothingElse) {
    GameObject& handle = world().Create("handle");
    handle.localPosition = {500, 500};
    handle.size = {100, 100};
    handle.raycastTarget = true;
    handle.AddComponent<DragRecorder>().calls = &calls;
    engine_.input().PointerMove({510, 500});  // hovering is no drag
    engine_.input().PointerDown({510, 500});
    engine_.input().PointerMove({530, 500});
    engine_.input().PointerMove({900, 500});  // off the handle, still held
    engine_.input().PointerUp({900, 500});
    // This point is on the handle again, since it reaches from 450 to 550, but the pointer has
    // been let go, so no drag may follow.
    engine_.input().PointerMove({520, 500});
    Frames(1);
    // The press at 510 gives no drag of its own, and the move to 900 is still heard although it
    // lies outside the handle.
    EXPECT_EQ(calls, (std::vector<std::string>{"down 510", "drag 530", "drag 900"}));
}

}  // namespace
}  // namespace zalvoria
