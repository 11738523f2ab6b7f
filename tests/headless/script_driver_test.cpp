/*
 * Feeds short command scripts to a ScriptDriver and checks its exit status, output and error text.
 * Run wraps a script in a stream, the driver works the fixture's engine, and the scene's key
 * listeners call Counter::Press, which writes the label that print and tree read back. The fixture
 * registers the scene before each test, but a script has to load it with its own scene command
 * before it can touch an object.
 */
#include "platform/headless/script_driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

// A small scene made from templates: a counter label, a keypad of two keys, and a routine
// and a tween that run when it starts.
struct Counter final : Behaviour {
    Ref<TextLabel> label;
    Ref<GameObject> mover;
    int value = 0;
    void Start() override {
        StartCoroutine(Announce());
        engine().tweens().MoveLocal(*mover, {0, 300}, Seconds(1.0f));
    }
    Routine Announce() {
        co_await WaitForSeconds{0.5f};
        Log("ready");
    }
    // Appends the digit in base ten: keys 4, 2 and 4 take value from 0 to 4, 42 and 424. The text
    // must start with a number, or stoi throws.
    void Press(const std::string& digit) {
        value = value * 10 + std::stoi(digit);
        label->text = std::to_string(value);
    }
};

void BuildCounterScene(World& w) {
    GameObject& canvas = w.Create("Canvas");
    auto& counter = canvas.AddComponent<Counter>();
    GameObject& display = w.Create("Display", &canvas);
    counter.label = Ref<TextLabel>(display.AddComponent<TextLabel>());
    counter.mover = Ref<GameObject>(w.Create("Mover", &canvas));

    // Both keys are copied from this root, so its size and button have to be set before
    // Instantiate.
    Template key = Template::Make(w, "Key");
    key.root().size = {100, 100};
    key.root().raycastTarget = true;
    key.root().AddComponent<Button>();
    GameObject& keypad = w.Create("Keypad", &canvas);
    for (const char* digit : {"4", "2"}) {
        GameObject& k = key.Instantiate(&keypad, {0, 0});
        k.name = std::string("Key ") + digit;
        auto* b = k.GetComponent<Button>();
        b->keyText = digit;
        b->AddListener([&counter, d = std::string(digit)] { counter.Press(d); });
    }
}

class ScriptDriverTest : public ::testing::Test {
protected:
    // The engine and both streams stand before driver because members are built in this order and
    // its initialiser uses them.
    Engine engine;
    std::ostringstream out, err;
    ScriptDriver driver{engine,
                        DriverHooks{nullptr,
                                    [](const std::string& key) -> std::optional<std::string> {
                                        if (key == "Total Gem") {
                                            return "5";
                                        }
                                        return std::nullopt;
                                    }},
                        out, err};

    int Run(const std::string& script) {
        std::istringstream in(script);
        return driver.Run(in);
    }
    void SetUp() override { engine.scenes().Register("counter", BuildCounterScene); }
};

TEST_F(ScriptDriverTest, DrivesAScenesKeypadRoutineAndTween) {
    const int status =
        Run("scene counter   # load it\n"
            "type 42\n"
            "tap Canvas/Keypad/Key 4\n"
            "print Canvas/Display\n"
            "wait 0.5\n"
            "expect ready\n"
            "print Canvas/Mover\n"
            "pref Total Gem\n"
            "pref Player Username\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(out.str().find("Canvas/Display = 424\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("log: ready\n"), std::string::npos);
    EXPECT_NE(out.str().find("Total Gem = 5\n"), std::string::npos);
    EXPECT_NE(out.str().find("Player Username missing\n"), std::string::npos);
    // 3 frames of typing and tapping plus 30 of waiting: the tween is past half way.
    GameObject* mover = engine.world().Find("Canvas/Mover");
    ASSERT_NE(mover, nullptr);
    // 33 frames at 60 a second give 300 * 33 / 60 = 165. One frame moves the object 5, so with a
    // tolerance of 1 even a single frame too many or too few fails.
    EXPECT_NEAR(mover->localPosition.y, 300.0f * 33 / 60, 1.0f);
}

TEST_F(ScriptDriverTest, ReportsFailuresWithTheirExitStatus) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    // Status 2 means a command could not be carried out, 1 that an expectation was not met.
    // "ready" is missing in its case because that script never waits the half second.
    const Case cases[] = {
        {"jump\n", 2, "error: unknown command 'jump'"},
        {"scene nowhere\n", 2, "error: unknown scene 'nowhere'"},
        {"scene counter\ntap Canvas/Nothing\n", 2, "error: no shown object at 'Canvas/Nothing'"},
        {"scene counter\ntype 7\n", 2, "error: no on-screen key types '7'"},
        {"scene counter\nwait soon\n", 2, "error: wait needs a number"},
        {"scene counter\nexpect ready\n", 1, "expect failed"},
        {"scene counter\nshot a.png\n", 2, "error: screenshots are not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // One driver serves all the cases, so without this a message left by an earlier case could
        // satisfy the search.
        err.str("");
        EXPECT_EQ(Run(c.script), c.status);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST_F(ScriptDriverTest, TreeShowsShownObjectsWithTheirTexts) {
    ASSERT_EQ(Run("scene counter\ntype 4\ntree Canvas\n"), 0) << err.str();
    EXPECT_NE(
        out.str().find("Canvas\n  Display = \"4\"\n  Mover\n  Keypad\n    Key 4\n    Key 2\n"),
        std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace zalvoria
