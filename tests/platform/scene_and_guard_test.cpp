/*
 * Covers how scenes are built and swapped, how routines are stopped per behaviour, how errors are
 * contained and how the object tree is walked. Scene builds are plain functions registered by name
 * that fill a World; a requested load waits for the next frame, while LoadNow acts at once.
 * GuardedStep turns an exception into a false result and, if given a text or a StepName, a log
 * line; the scene test with failing hooks shows the same kind of line coming out of the engine.
 * The log is shared between tests, so those that inspect it clear it first.
 */
#include "engine_test_support.h"
#include "platform/core/behaviour.h"
#include "platform/core/guarded_step.h"
#include "platform/core/routine.h"
#include "platform/core/tree_walk.h"

namespace zalvoria {
namespace {

using SceneTest = testing::EngineTest;

TEST_F(SceneTest, ScenesLoadByNameOrBuildIndexAtTheStartOfTheNextFrame) {
    engine_.scenes().Register("Home", [](World& w) { w.Create("Home root"); });
    engine_.scenes().Register("Play", [](World& w) { w.Create("Play root"); });
    // Build indices follow the order of registration from 0: Home is 0, Play is 1.
    EXPECT_EQ(engine_.scenes().BuildIndexOf("Play"), 1);
    EXPECT_FALSE(engine_.scenes().BuildIndexOf("Nowhere").has_value());

    engine_.scenes().Load(1);
    EXPECT_EQ(world().Find("Play root"), nullptr) << "a load waits for the next frame";
    Frames(1);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Play");
    EXPECT_EQ(engine_.scenes().activeBuildIndex(), 1);
    EXPECT_NE(world().Find("Play root"), nullptr);

    engine_.scenes().Load("Home");
    Frames(1);
    EXPECT_EQ(world().Find("Play root"), nullptr);
    EXPECT_NE(world().Find("Home root"), nullptr);
    // An unknown name is refused before anything is torn down, so Home stays the active scene.
    EXPECT_FALSE(engine_.scenes().LoadNow("Nowhere"));
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Home");
}

TEST_F(SceneTest, WhatEverySceneHasIsBuiltFirstInEachScene) {
    engine_.scenes().everyScene = [](World& w) { w.Create("Shared"); };
    engine_.scenes().Register("Home", [](World& w) { w.Create("Home root"); });
    engine_.scenes().Register("Play", [](World& w) { w.Create("Play root"); });
    for (const char* scene : {"Home", "Play"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine_.scenes().LoadNow(scene));
        // Two roots in the second pass too: had the Home scene's objects survived the load of
        // Play, there would be more.
        ASSERT_EQ(world().roots().size(), 2u);
        EXPECT_EQ(world().roots()[0]->name, "Shared");
    }
}

class Ticker : public Behaviour {
public:
    std::vector<std::string>* calls = nullptr;
    void Start() override {
        StartCoroutine(Tick("a"));
        StartCoroutine(Tick("b"));
    }
    Routine Tick(std::string name) {
        // Has no end of its own; it runs until it is stopped from outside.
        for (;;) {
            co_await WaitForSeconds{1.0f};
            calls->push_back(name);
        }
    }
};

TEST_F(SceneTest, StopAllCoroutinesEndsEveryRoutineOfThatBehaviourOnly) {
    auto& first = world().Create("First").AddComponent<Ticker>();
    auto& second = world().Create("Second").AddComponent<Ticker>();
    // Early enough although the components already exist, because Tick reads the pointer only
    // after its first one-second wait.
    first.calls = second.calls = &calls;
    // A little over one wait and well short of two, so each of the four routines ticks once.
    Seconds(1.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));
    first.StopAllCoroutines();
    calls.clear();
    Seconds(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST(GuardedStep, AFailingStepEndsQuietlyOrWithItsLineAndTheCallerGoesOn) {
    debugLog().Clear();
    EXPECT_TRUE(GuardedStep([] {}));
    EXPECT_FALSE(GuardedStep([] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(debugLog().lines().empty());
    // An int is no std::exception, yet it is caught as well. The given text is logged as it
    // stands, without a reason.
    EXPECT_FALSE(GuardedStep([] { throw 42; }, "could not read the set"));
    ASSERT_EQ(debugLog().lines().size(), 1u);
    EXPECT_EQ(debugLog().lines()[0], "could not read the set");
}

TEST(GuardedStep, ANamedStepLogsItsNameAndWhyItFailed) {
    debugLog().Clear();
    EXPECT_TRUE(GuardedStep([] {}, StepName{"Update"}));
    EXPECT_FALSE(GuardedStep([] { throw std::runtime_error("boom"); }, StepName{"Update"}));
    EXPECT_FALSE(GuardedStep([] { throw 42; }, StepName{"OnTriggerEnter2D"}));
    EXPECT_EQ(debugLog().lines(),
              (std::vector<std::string>{"Update failed: boom",
                                        "OnTriggerEnter2D failed: unknown error"}));
}

// Its hooks throw different standard exception types, and the log is expected to carry the message
// of both.
struct Breaks final : Behaviour {
    void Awake() override { throw std::runtime_error("no awake"); }
    void Update() override { throw std::logic_error("no update"); }
};

TEST_F(SceneTest, AFailingHookOrBuildIsOneLineAndTheFrameGoesOn) {
    debugLog().Clear();
    engine_.scenes().Register("broken", [](World& w) {
        w.Create("first").AddComponent<Breaks>();
        // Reached even though Awake fails on the object created just before: a hook's error does
        // not leave the build. What was built up to here is kept, so "first" can still be found
        // and updated.
        throw std::runtime_error("half built");
    });
    engine_.scenes().LoadNow("broken");
    Frames(1);
    EXPECT_TRUE(debugLog().Contains("Awake failed: no awake"));
    EXPECT_TRUE(debugLog().Contains("the build of scene broken failed: half built"));
    EXPECT_TRUE(debugLog().Contains("Update failed: no update"));
    EXPECT_NE(world().Find("first"), nullptr);
}

TEST(TreeWalk, VisitsParentsBeforeChildrenAndLeavesOutWhatIsSkippedOrHidden) {
    Engine engine;
    World& w = engine.world();
    // The tree is a(b(c), d(e)) with f as a second root.
    GameObject& a = w.Create("a");
    GameObject& b = w.Create("b", &a);
    w.Create("c", &b);
    GameObject& d = w.Create("d", &a);
    w.Create("e", &d);
    w.Create("f");
    // Takes a walk that is already bound to its start, hands it a visitor that returns nothing,
    // and gives back the names in visiting order.
    auto names = [&](auto walk) {
        std::string seen;
        walk([&](GameObject& o) { seen += o.name; });
        return seen;
    };
    EXPECT_EQ(names([&](auto v) { WalkWorld(w, v); }), "abcdef");
    EXPECT_EQ(names([&](auto v) { WalkTree(d, v); }), "de");
    std::string skipping;
    WalkWorld(w, [&](GameObject& o) {
        skipping += o.name;
        // Skipping leaves out what lies below, not the object itself: b is still seen, c is not.
        return o.name == "b" ? Walk::skip : Walk::into;
    });
    EXPECT_EQ(skipping, "abdef");
    d.SetActive(false);
    // Hiding d also takes out its child e, which was never hidden itself.
    EXPECT_EQ(names([&](auto v) { WalkShown(w, v); }), "abcf");
}

}  // namespace
}  // namespace zalvoria
