/*
 * Exercises small shell components that switch lists of objects, write a log line or clear the
 * store, depending on the preferences or the device platform. The tests build objects in the
 * ShellTest world, set their fields, and then run frames or show the object to make the component
 * act. Results are read from the active flags, the preference store and the debug log.
 */
#include "shell/has_player_prefs.h"

#include <gtest/gtest.h>

#include "shell/clear_player_prefs.h"
#include "shell/iphone_canvas_scaler.h"
#include "shell/sound_controller.h"
#include "shell/ui_set_active_android_iphone_filter.h"
#include "shell_test_support.h"

namespace zalvoria {
namespace {

class ListsTest : public testing::ShellTest {
protected:
    GameObject& Object(const char* name, bool shown) {
        GameObject& o = world().Create(name);
        o.SetActive(shown);
        return o;
    }
};

TEST_F(ListsTest, APreferenceKeySwitchesItsListsOnTheNextFrameAndTheHideListGoesSecond) {
    // Each of the three objects starts in the state opposite to the one expected after the first
    // frame, so an object that is not switched fails its check.
    GameObject& namePanel = Object("Name Panel", false);
    GameObject& greeting = Object("Greeting", true);
    GameObject& both = Object("Both", true);
    auto& lists = world().Create("Lists").AddComponent<HasPlayerPrefs>();
    lists.playerprefName = "Player Username";
    lists.noPlayerprefNameSetActiveTrue = {Ref<GameObject>(namePanel), Ref<GameObject>(both)};
    lists.noPlayerprefNameSetActiveFalse = {Ref<GameObject>(greeting), Ref<GameObject>(both)};
    lists.havePlayerprefNameSetActiveTrue = {Ref<GameObject>(greeting)};
    lists.havePlayerprefNameSetActiveFalse = {Ref<GameObject>(namePanel)};
    Frames(1);
    EXPECT_TRUE(namePanel.activeSelf());
    EXPECT_FALSE(greeting.activeSelf());
    EXPECT_FALSE(both.activeSelf()) << "on both lists of one case: hidden";

    // The key appears after the lists have been applied once, so the next frame has to look it up
    // again and change to the lists for a present key.
    preferences().SetString("Player Username", "Aisyah");
    greeting.SetActive(false);
    Frames(1);
    EXPECT_FALSE(namePanel.activeSelf());
    EXPECT_TRUE(greeting.activeSelf());
    // The list still holds a reference to this object, and the key is still stored, so the next
    // frame comes upon the missing entry.
    world().DestroyImmediate(greeting);
    Frames(1);  // a listed object that is gone is passed over
    EXPECT_FALSE(debugLog().Contains("failed"));
}

TEST_F(ListsTest, TheDeviceFilterAppliesTheAndroidListsOnAndroidAndTheDesktop) {
    struct Case {
        DevicePlatform platform;
        bool androidShown;
        bool iphoneShown;
    };
    const Case cases[] = {
        {DevicePlatform::android, true, false},
        {DevicePlatform::desktop, true, false},
        {DevicePlatform::iphone, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.platform));
        GameObject& android = Object("Android Only", false);
        GameObject& iphone = Object("iPhone Only", false);
        GameObject& filterHolder = world().Create("Filter");
        auto& filter = filterHolder.AddComponent<UISetActiveAndroidIphoneFilter>();
        // Set by hand so that each row gives the same result on whatever machine runs the test.
        filter.platform = c.platform;
        filter.goAndroidSetTrue = {Ref<GameObject>(android)};
        filter.goAndroidSetFalse = {Ref<GameObject>(iphone)};
        filter.goIOSSetTrue = {Ref<GameObject>(iphone)};
        filter.goIOSSetFalse = {Ref<GameObject>(android)};
        Frames(1);
        EXPECT_EQ(android.activeSelf(), c.androidShown);
        EXPECT_EQ(iphone.activeSelf(), c.iphoneShown);
        // Removed so that the next row starts with its own objects only and no earlier filter is
        // still at work.
        for (GameObject* o : {&android, &iphone, &filterHolder}) {
            world().DestroyImmediate(*o);
        }
    }
}

TEST_F(ListsTest, TheCanvasScalerSaysOnceOnAndroidThatItRunsThereAndNothingOnTheDesktop) {
    for (DevicePlatform platform : {DevicePlatform::desktop, DevicePlatform::android}) {
        GameObject& o = world().Create("Scaler");
        // Kept inactive while the component is added, so that its platform is in place before the
        // object is first shown.
        o.SetActive(false);
        o.AddComponent<IphoneCanvasScaler>().platform = platform;
        o.SetActive(true);
        Frames(2);
    }
    EXPECT_EQ(LogCount("Aplikasi ini sedang berjalan di Android"), 1);
    // The Android line is the only one in the log, so the desktop pass wrote nothing, and the
    // second frame did not repeat it.
    EXPECT_EQ(debugLog().lines().size(), 1u);
}

TEST_F(ListsTest, ClearingThePreferencesLeavesEveryValueMissingAndTheSoundDefaultsComeBack) {
    PreferenceStore& prefs = preferences();
    // Started before the clearing, so that the first-start defaults are in the store when it is
    // emptied.
    world().Create("Sound").AddComponent<SoundController>();
    Frames(1);
    prefs.SetString("Player Username", "Aisyah");
    prefs.SetInt("Total Gem", 25);
    prefs.SetFloat("Sfx Volume", 0.3f);
    GameObject& clearer = world().Create("Clear");
    clearer.SetActive(false);
    clearer.AddComponent<ClearPlayerPrefs>();
    clearer.SetActive(true);
    for (const char* key :
         {"Player Username", "Total Gem", "Sfx Volume", "Music Volume", "First Time"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    EXPECT_EQ(prefs.GetInt("Total Gem"), 0);
    prefs.SetInt("Total Gem", 12);
    // Hiding and showing the object again must not clear a second time, or the 12 gems just stored
    // would be lost.
    clearer.SetActive(false);
    clearer.SetActive(true);
    Frames(1);
    EXPECT_EQ(prefs.GetInt("Total Gem"), 12) << "it clears once, when first shown";

    // The next controller to start (the next launch) stores the first-start defaults again.
    world().DestroyImmediate(*world().Find("Sound"));
    world().Create("Sound").AddComponent<SoundController>();
    Frames(1);
    // One line from each controller: the second start counts as a first one again because the
    // clearing removed its mark, and the volume returns to 1.0, not to the 0.3 set above.
    EXPECT_EQ(LogCount("first time"), 2);
    EXPECT_EQ(prefs.GetFloat("Sfx Volume"), 1.0f);
}

}  // namespace
}  // namespace zalvoria
