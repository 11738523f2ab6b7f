#include "engine_test_support.h"
#include "platform/core/behaviour.h"
#include "platform/core/guarded_step.h"
#include "platform/core/routine.h"

namespace zalvoria {
namespace {

using SceneTest = testing::EngineTest;

TEST_F(SceneTest, ScenesLoadByNameOrBuildIndexAtTheStartOfTheNextFrame) {
    engine_.scenes().Register("Home", [](World& w) { w.Create("Home root"); });
    engine_.scenes().Register("Play", [](World& w) { w.Create("Play root"); });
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
    EXPECT_FALSE(engine_.scenes().LoadNow("Nowhere"));
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Home");
}

class Ticker : public Behaviour {
public:
    std::vector<std::string>* calls = nullptr;
    void Start() override {
        StartCoroutine(Tick("a"));
        StartCoroutine(Tick("b"));
    }
    Routine Tick(std::string name) {
        for (;;) {
            co_await WaitForSeconds{1.0f};
            calls->push_back(name);
        }
    }
};

TEST_F(SceneTest, StopAllCoroutinesEndsEveryRoutineOfThatBehaviourOnly) {
    auto& first = world().Create("First").AddComponent<Ticker>();
    auto& second = world().Create("Second").AddComponent<Ticker>();
    first.calls = second.calls = &calls;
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
    EXPECT_FALSE(GuardedStep([] { throw 42; }, "could not read the set"));
    ASSERT_EQ(debugLog().lines().size(), 1u);
    EXPECT_EQ(debugLog().lines()[0], "could not read the set");
}

}  // namespace
}  // namespace zalvoria
