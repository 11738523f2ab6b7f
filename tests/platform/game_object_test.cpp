/*
 * Tests the object tree of the engine: active flags, sibling order, paths, placement, removal,
 * templates and what lives on across scene loads. The tests build objects through world() and then
 * run Frames or Seconds, since removal and the Start and Update hooks wait for a frame. Small
 * behaviours defined between the tests write their hook calls into the fixture's shared list, so
 * one comparison checks both which hooks ran and in what order. Scene tests register build
 * functions first and then load them by name.
 */
#include "platform/core/game_object.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

using GameObjectTest = testing::EngineTest;

TEST_F(GameObjectTest, HiddenParentHidesItsChildrenButKeepsTheirOwnFlags) {
    GameObject& parent = world().Create("parent");
    GameObject& child = world().Create("child", &parent);
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(GameObjectTest, ChildrenKeepSiblingOrderAndAreFoundByPath) {
    GameObject& root = world().Create("Canvas");
    GameObject& keypad = world().Create("Keypad", &root);
    GameObject& a = world().Create("Key 1", &keypad);
    GameObject& b = world().Create("Key 2", &keypad);
    // Moving b to the front pushes a from index 0 to index 1.
    b.SetSiblingIndex(0);
    EXPECT_EQ(&keypad.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(world().Find("Canvas/Keypad/Key 1"), &a);
    EXPECT_EQ(world().Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(a.Path(), "Canvas/Keypad/Key 1");
    // An index past the last child throws, while a path that leads nowhere gives nullptr.
    EXPECT_THROW(keypad.GetChild(5), MissingReference);
}

TEST_F(GameObjectTest, WorldPlacementFollowsParentTransform) {
    GameObject& parent = world().Create("parent");
    parent.localPosition = {100, 200};
    parent.localScale = {2, 2};
    GameObject& child = world().Create("child", &parent);
    child.localPosition = {10, 5};
    // The local offset is scaled by the parent and then added to its position: 100 + 2 * 10 = 120
    // and 200 + 2 * 5 = 210.
    EXPECT_EQ(child.position(), (Vec2{120, 210}));
    // Setting a world position solves for the local one: (140 - 100) / 2 = 20 and (220 - 200) / 2
    // = 10.
    child.SetPosition({140, 220});
    EXPECT_EQ(child.localPosition, (Vec2{20, 10}));
}

TEST_F(GameObjectTest, RefReadsAsGoneOnceItsObjectIsRemovedEvenWhenTheSlotIsReused) {
    GameObject& first = world().Create("first");
    Ref<GameObject> ref(first);
    auto& label = first.AddComponent<TextLabel>();
    // A ref to a component has to go together with the object that holds the component.
    Ref<TextLabel> labelRef(label);
    world().Destroy(first);
    EXPECT_TRUE(ref) << "removal waits for the removal point of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(labelRef);
    EXPECT_THROW((void)ref->name, MissingReference);
    // With the slot in use again, a ref that looked at the slot alone would now read as "second".
    // Both refs must still tell the new object from the old one.
    world().Create("second");  // takes the freed slot
    EXPECT_FALSE(ref);
    EXPECT_THROW((void)labelRef->text, MissingReference);
}

TEST_F(GameObjectTest, TimedRemovalHappensAfterItsDelay) {
    Ref<GameObject> ref(world().Create("pop-up"));
    world().Destroy(*ref, 0.5f);
    // The two waits add up to the delay of 0.5 seconds, so the object is checked shortly before
    // its time and again when the time is reached.
    Seconds(0.45);
    EXPECT_TRUE(ref);
    Seconds(0.05);
    EXPECT_FALSE(ref);
}

// Each hook writes through calls without a null check, so calls must be set before the first hook
// runs. That works because AddComponent returns before Awake here: a scene wakes its objects after
// the build function, and a hidden template does not wake.
struct Counter final : Behaviour {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    Ref<GameObject> other;
    void Awake() override { calls->push_back(name + " awake"); }
    void Start() override { calls->push_back(name + " start"); }
    void Update() override { calls->push_back(name + " update"); }
    void OnDestroy() override { calls->push_back(name + " destroy"); }
    // A copied behaviour starts with a ref to the template's object; passing the ref through the
    // map turns it to the matching object of the copy.
    void RemapRefs(const RefRemap& m) override { other.Remap(m); }
};

TEST_F(GameObjectTest, StartRunsAfterEveryAwakeOfTheSceneAndBeforeTheFirstUpdate) {
    engine_.scenes().Register("two", [&](World& w) {
        auto& a = w.Create("a").AddComponent<Counter>();
        a.calls = &calls;
        a.name = "a";
        auto& b = w.Create("b").AddComponent<Counter>();
        b.calls = &calls;
        b.name = "b";
    });
    engine_.scenes().LoadNow("two");
    Frames(1);
    // The hooks run in rounds over both objects, not object by object, so a Start may rely on what
    // another object set up in its Awake.
    EXPECT_EQ(calls, (std::vector<std::string>{"a awake", "b awake", "a start", "b start",
                                               "a update", "b update"}));
}

TEST_F(GameObjectTest, TemplateCopiesKeepLocalPlacementAndPointInsideTheCopy) {
    Template tmpl = Template::Make(world(), "cell");
    GameObject& inner = world().Create("inner", &tmpl.root());
    tmpl.root().localPosition = {5, 6};
    auto& c = tmpl.root().AddComponent<Counter>();
    c.calls = &calls;
    c.name = "cell";
    c.other = Ref<GameObject>(inner);
    EXPECT_TRUE(calls.empty()) << "a hidden template does not wake";

    GameObject& parent = world().Create("parent");
    parent.localPosition = {100, 0};
    GameObject& copy = tmpl.Instantiate(&parent);
    // The copy is active although the template it came from is hidden.
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.localPosition, (Vec2{5, 6}));
    // The copy keeps its local (5, 6) and gains the parent's offset: 100 + 5 = 105 and 0 + 6 = 6.
    EXPECT_EQ(copy.position(), (Vec2{105, 6}));
    auto* copied = copy.GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    // The ref leads to the copy's own "inner", not to the one under the template.
    EXPECT_EQ(copied->other.raw(), copy.Find("inner"));
    // No frame has run since Instantiate, so there is an Awake but no Start or Update. The name
    // "cell" shows that the fields were copied before the copy woke.
    EXPECT_EQ(calls, (std::vector<std::string>{"cell awake"}));
}

TEST_F(GameObjectTest, ContainerEmptiedByCollectingChildrenFirst) {
    GameObject& box = world().Create("box");
    for (int i = 0; i < 4; ++i) {
        world().Create("c" + std::to_string(i), &box);
    }
    // The pointers are gathered first so that no removal can change the list of children while a
    // loop walks it. They stay valid in the second loop because Destroy leaves the objects in
    // place until the frame's removal point.
    std::vector<GameObject*> children;
    for (auto& c : box.children()) {
        children.push_back(c.get());
    }
    for (auto* c : children) {
        world().Destroy(*c);
    }
    Frames(1);
    EXPECT_EQ(box.childCount(), 0);
}

// The slot belongs to the type, as the base is a template over Manager. It is filled in Awake, so
// it can be read once the scene has loaded.
struct Manager final : Behaviour, InstanceSlot<Manager> {
    int chosenSet = 0;
    Ref<GameObject> panel;
    void Awake() override { TakeInstanceSlot(); }
};

TEST_F(GameObjectTest, InstanceSlotOutlivesItsSceneWithItsRefsGone) {
    engine_.scenes().Register("level selection", [](World& w) {
        auto& m = w.Create("manager").AddComponent<Manager>();
        m.chosenSet = 3;
        m.panel = Ref<GameObject>(w.Create("panel"));
    });
    // This scene has no Manager, so nothing takes over the slot when it loads.
    engine_.scenes().Register("practice", [](World& w) { w.Create("controller"); });
    engine_.scenes().LoadNow("level selection");
    engine_.scenes().LoadNow("practice");
    ASSERT_TRUE(Manager::instance);
    // The object left with its scene, but the behaviour in the slot can still be read: its plain
    // value 3 is kept, its ref to the panel reads as gone and it is no longer attached to an
    // object.
    EXPECT_EQ(Manager::Instance().chosenSet, 3);
    EXPECT_FALSE(Manager::Instance().panel);
    EXPECT_FALSE(Manager::Instance().attached());
}

TEST_F(GameObjectTest, ObjectsKeptAcrossLoadsSurvive) {
    engine_.scenes().Register("home", [](World& w) {
        GameObject& music = w.Create("music");
        // Of the two objects in this scene the music alone is marked to be kept, so "title" shows
        // that the load of "menu" does clear the rest.
        w.DontDestroyOnLoad(music);
        w.Create("title");
    });
    engine_.scenes().Register("menu", [](World&) {});
    engine_.scenes().LoadNow("home");
    engine_.scenes().LoadNow("menu");
    EXPECT_NE(world().Find("music"), nullptr);
    EXPECT_EQ(world().Find("title"), nullptr);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "menu");
    // The build index follows the order of registration from 0: "home" is 0 and "menu" is 1.
    EXPECT_EQ(engine_.scenes().BuildIndexOf("menu"), 1);
}

}  // namespace
}  // namespace zalvoria
