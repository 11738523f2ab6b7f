/*
 * Drives a scene holding one BackButton through a table of flag and preference combinations, and
 * checks which scene the Escape key leads to. Idle frames run before the key is sent, so a change
 * of scene can only come from the key.
 */
#include "shell/back_button.h"

#include <gtest/gtest.h>

#include "scene_switch_test_support.h"

namespace zalvoria {
namespace {

using testing::SceneSwitchTest;

TEST_F(SceneSwitchTest, TheBackKeyQuitsGoesToThePreviousMenuOrLoadsItsScene) {
    struct Case {
        const char* name;
        bool quit, previous;
        const char* stored;  // "Current Coloring Menu"; nullptr: never recorded
        const char* scene;   // where the back key leads
        bool quits;
    };
    const Case cases[] = {
        {"previous menu", false, true, "third", "third", false},
        {"no previous menu", false, true, nullptr, "back", false},
        {"its scene", false, false, "third", "second", false},
        // Last: a quit ends the frame loop for good.
        {"quit wins", true, true, "third", "back", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one store: without the wipe, the "third" of the first row would still be
        // there for the row that expects no recorded menu.
        preferences().DeleteAll();
        if (c.stored) {
            preferences().SetString("Current Coloring Menu", c.stored);
        }
        // Registered anew on each pass, so that the scene is built with this row's flags.
        engine.scenes().Register("back", [&c](World& w) {
            auto& b = w.Create("Back").AddComponent<BackButton>();
            b.quitApplication = c.quit;
            b.previousePage = c.previous;
            b.sceneNameToLoad = "second";
        });
        engine.scenes().LoadNow("back");
        Frames(3);
        EXPECT_EQ(Active(), "back") << "nothing without the key";
        engine.input().Key("Escape");
        Frames(2);
        EXPECT_EQ(Active(), c.scene);
        EXPECT_EQ(engine.quitRequested(), c.quits);
    }
}

}  // namespace
}  // namespace zalvoria
