/*
 * Checks the ways from one scene to another: by name or index, after a delay, behind a transition
 * panel, or by leaving a screen. Loader makes a scene with a single LoadScene in it and enters it
 * at once, which gives the tests a known place to start from. A load asked for there happens only
 * in a later frame, so the tests look at the active scene before and after they run frames.
 */
#include "shell/stage/load_scene.h"

#include <gtest/gtest.h>

#include "platform/core/tween.h"
#include "scene_switch_test_support.h"

namespace zalvoria {
namespace {

using testing::SceneSwitchTest;

class LoadSceneTest : public SceneSwitchTest {
protected:
    // The delay is captured by value because the scene is built later, and built again on a
    // restart. LoadNow switches at once, so Instance is the loader just made. It belongs to that
    // scene, so the tests use the reference only until the scene changes.
    LoadScene& Loader(float delay = 0.0f) {
        engine.scenes().Register("with loader", [delay](World& w) {
            w.Create("Loader").AddComponent<LoadScene>().delayTime = delay;
        });
        engine.scenes().LoadNow("with loader");
        return LoadScene::Instance();
    }
};

TEST_F(LoadSceneTest, LoadsHappenAtTheNextFrameByNameIndexOrRecordedName) {
    struct Case {
        const char* name;
        std::function<void(LoadScene&)> call;
        const char* scene;
        const char* recorded;
    };
    const Case cases[] = {
        {"by name", [](LoadScene& l) { l.LoadLevel(std::string("second")); }, "second", "second"},
        {"go to", [](LoadScene& l) { l.GoToScene("third"); }, "third", ""},
        {"by index", [](LoadScene& l) { l.LoadLevel(0); }, "first", ""},
        {"recorded",
         [](LoadScene& l) {
             l.SetSceneName("second");
             l.LoadLevel();
         },
         "second", "second"},
        {"again", [](LoadScene& l) { l.RestartLevel(); }, "with loader", ""},
        {"no such scene", [](LoadScene& l) { l.LoadLevel(std::string("nowhere")); }, "with loader",
         "nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh loader for each case, so a name recorded by one case is not seen by the next.
        // Only LoadLevel with a name and SetSceneName record one, and a name without a scene is
        // recorded all the same.
        LoadScene& loader = Loader();
        c.call(loader);
        EXPECT_EQ(Active(), "with loader") << "the caller's step ends first";
        EXPECT_EQ(loader.sceneName, c.recorded);
        Frames(1);
        EXPECT_EQ(Active(), c.scene);
    }
}

TEST_F(LoadSceneTest, LeavingAScreenGoesThroughItsLoaderAndNeverStaysPut) {
    struct Case {
        const char* name;
        const char* scene;
        const char* leadsTo;
    };
    const Case withoutHome[] = {
        {"a scene", "second", "second"},
        {"no such scene, in a game without a home screen", "nowhere", "first"},
    };
    const Case withHome[] = {
        {"a scene", "third", "third"},
        {"no such scene", "nowhere", "home"},
    };
    const auto check = [this](const Case& c) {
        SCOPED_TRACE(c.name);
        LoadScene& loader = Loader();
        LeaveScreen(c.scene);
        EXPECT_EQ(Active(), "with loader") << "the caller's step ends first";
        EXPECT_EQ(loader.sceneName, c.leadsTo) << "through the scene's loader";
        Frames(1);
        EXPECT_EQ(Active(), c.leadsTo);
    };
    for (const Case& c : withoutHome) {
        check(c);
    }
    // Registered only after the first list has run, because it changes where an unknown name
    // leads: to "first" without a home scene, to "home" with one.
    engine.scenes().Register("home", [](World& w) { w.Create("home"); });
    for (const Case& c : withHome) {
        check(c);
    }
    EXPECT_TRUE(LogHas("no scene named nowhere; leaving for home"));
}

TEST_F(LoadSceneTest, AScreenLeftBeforeAnyLoaderWasMadeStillLeaves) {
    engine.scenes().LoadNow("first");
    // No LoadScene was made in this test, so the change cannot go through one.
    LeaveScreen("second");
    Frames(1);
    EXPECT_EQ(Active(), "second");
}

TEST_F(LoadSceneTest, ADelayedLoadKeepsTheNameItStartedWith) {
    LoadScene& loader = Loader(0.5f);
    loader.SetSceneName("second");
    loader.LoadLevelWithDelay();
    loader.SetSceneName("third");
    // Half a second is 30 frames at 60 a second. After 29 the load is still due, and two more step
    // past it with a frame to spare for rounding.
    Frames(29);
    EXPECT_EQ(Active(), "with loader");
    Frames(2);
    EXPECT_EQ(Active(), "second");
}

TEST_F(LoadSceneTest, WithNoDelayALoadStillWaitsForALaterFrame) {
    LoadScene& loader = Loader(0.0f);
    loader.SetSceneName("second");
    loader.LoadLevelWithDelay();
    // A delay of zero takes two frames here, one more than a direct LoadLevel.
    Frames(1);
    EXPECT_EQ(Active(), "with loader");
    Frames(1);
    EXPECT_EQ(Active(), "second");
}

TEST_F(LoadSceneTest, TheTransitionPanelComesInAndItsEndLoadsTheRecordedScene) {
    LoadScene& loader = Loader();
    GameObject& panel = engine.world().Create("Transition");
    AnimationClip in = AnimationClip::TransitionIn(0.2f);
    // The load hangs on the end of the clip and reads the recorded name only then, so the name
    // must be set before the clip ends.
    in.onEnd = [] { LoadScene::Instance().LoadLevel(); };
    panel.AddComponent<NamedAnimations>().Add("transition in", in);
    panel.SetActive(false);
    loader.SetSceneName("third");
    loader.LoadLevelWithTransition(panel);
    EXPECT_TRUE(panel.activeSelf());
    Frames(2);
    EXPECT_EQ(Active(), "with loader") << "nothing loads before the panel is in";
    // The clip lasts 0.2 seconds, or 12 frames. The 22 run in all leave room for the load after
    // it.
    Frames(20);
    EXPECT_EQ(Active(), "third");
}

TEST_F(LoadSceneTest, QuittingHappensAtOnceOrAfterTheDelay) {
    Loader(0.25f).QuitApplicationWithDelay();
    // A quarter of a second is 15 frames, so 14 fall short of it and 16 are past it.
    Frames(14);
    EXPECT_FALSE(engine.quitRequested());
    Frames(2);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(LoadSceneTest, ThePreviousMenuIsLoadedWhenOneWasRecordedAndOtherwiseWeStay) {
    LoadScene& loader = Loader();
    loader.LoadPreviousColoringMenu();
    Frames(1);
    EXPECT_EQ(Active(), "with loader");
    EXPECT_TRUE(LogHas("no previous menu recorded; staying here"));
    preferences().SetString("Current Coloring Menu", "second");
    LoadScene::Instance().LoadPreviousColoringMenu();
    Frames(1);
    EXPECT_EQ(Active(), "second");
}

}  // namespace
}  // namespace zalvoria
