/*
 * Loads scenes that each create an object with a DontDestroy component and checks that one such
 * object is left. The component's static instance slot and the kept objects both outlive a scene,
 * so each case clears them before it loads anything. The flag on the newcomer decides whether it
 * or the older object stays.
 */
#include "shell/dont_destroy.h"

#include <gtest/gtest.h>

#include "scene_switch_test_support.h"

namespace zalvoria {
namespace {

using testing::SceneSwitchTest;

TEST_F(SceneSwitchTest, OnlyOneKeptAliveObjectSurvivesGoingFromSceneToScene) {
    struct Case {
        bool newcomerDestroysOther;
        const char* survivor;
    };
    const Case cases[] = {{false, "Kept from A"}, {true, "Kept from B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.survivor);
        DontDestroy::instance.reset();
        engine.world().UnloadScene();
        // Unloading the scene does not remove a kept object, so leftovers are destroyed by name,
        // one per search until none is found.
        for (GameObject* kept = engine.world().Find("Kept from A"); kept;
             kept = engine.world().Find("Kept from A")) {
            engine.world().DestroyImmediate(*kept);
        }
        engine.scenes().Register(
            "A", [](World& w) { w.Create("Kept from A").AddComponent<DontDestroy>(); });
        engine.scenes().Register("B", [&c](World& w) {
            w.Create("Kept from B").AddComponent<DontDestroy>().flagDestroyOtherWhenExist =
                c.newcomerDestroysOther;
        });
        engine.scenes().LoadNow("A");
        Frames(1);
        engine.scenes().LoadNow("B");
        Frames(1);
        int kept = 0;
        for (auto& root : engine.world().roots()) {
            // The comparison adds 1 for a root with the component and 0 for one without.
            kept += root->GetComponent<DontDestroy>() != nullptr;
        }
        EXPECT_EQ(kept, 1);
        EXPECT_NE(engine.world().Find(c.survivor), nullptr);
        EXPECT_EQ(DontDestroy::Instance().gameObject().name, c.survivor);
        // A third scene without one keeps the survivor.
        engine.scenes().LoadNow("first");
        EXPECT_NE(engine.world().Find(c.survivor), nullptr);
        engine.world().DestroyImmediate(*engine.world().Find(c.survivor));
    }
}

TEST_F(SceneSwitchTest, AKeptObjectWhoseCopyWasRemovedLetsTheNextOneTakeTheSlot) {
    engine.scenes().Register("A", [](World& w) { w.Create("Kept").AddComponent<DontDestroy>(); });
    engine.scenes().LoadNow("A");
    // Destroyed directly, with no reset of the slot: the object of the second load must then count
    // as the first one, not as a duplicate to be removed.
    engine.world().DestroyImmediate(*engine.world().Find("Kept"));
    engine.scenes().LoadNow("A");
    Frames(1);
    ASSERT_NE(engine.world().Find("Kept"), nullptr);
    EXPECT_TRUE(engine.world().Find("Kept")->activeSelf());
}

}  // namespace
}  // namespace zalvoria
