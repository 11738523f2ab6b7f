#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/services/debug_log.h"
#include "platform/services_test_support.h"
#include "platform/ui/input.h"
#include "scenes/game_scenes.h"
#include "test_assets.h"

namespace zalvoria::testing {

// The game's own scenes, registered as the game registers them, on the shipped assets, with a
// temporary persistent folder and the manual clock.
class GameScenesTest : public ServicesTest {
protected:
    GameScenesTest() { installed.services.assets = TestAssets(); }

    void Register(const GameOptions& options = {}) { RegisterGameScenes(engine.scenes(), options); }
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine.scenes().LoadNow(scene)) << scene;
        engine.Advance(1);
    }
    std::string Active() { return engine.scenes().activeSceneName(); }
    GameObject& Find(const std::string& path) {
        GameObject* o = engine.world().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string Text(const std::string& path) {
        auto* label = Find(path).GetComponentInChildren<TextLabel>();
        return label ? label->text : "<no label>";
    }
    // Taps the object and lets the frame that follows run (a load happens in it).
    void Tap(const std::string& path) {
        ASSERT_TRUE(Input::Tap(Find(path))) << path;
        engine.Advance(2);
    }
    PreferenceStore& prefs() { return preferences(); }
};

}  // namespace zalvoria::testing
