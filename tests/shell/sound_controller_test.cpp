/*
 * Runs the sound controller through real scene loads and checks three things against each other:
 * the stored preferences, the live controller's state, and the plays recorded by the audio output.
 * The fixture registers small scenes, and the every-scene hook adds the shared objects to each, so
 * loading a second scene brings a second controller that must settle with the first. The settings
 * scene also binds two sliders, whose changes go to the preferences and the music source at once
 * and reach an effect when it is next played.
 */
#include "shell/sound_controller.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/ui/widgets.h"
#include "scenes/every_scene.h"
#include "shell/game_sounds.h"
#include "shell/sound_settings.h"
#include "shell/stage/play_audio.h"
#include "shell_test_support.h"

namespace zalvoria {
namespace {

class SoundControllerTest : public testing::ShellTest {
protected:
    SoundControllerTest() {
        // Two plain scenes, each with what every scene has, as the game registers them.
        engine.scenes().everyScene = &BuildEverySceneObjects;
        engine.scenes().Register("one",
                                 [](World& w) { w.Create("Audio").AddComponent<PlayAudio>(); });
        engine.scenes().Register("two", [](World& w) { w.Create("Two"); });
        engine.scenes().Register("settings", [this](World& w) {
            GameObject& music = w.Create("Music Slider");
            GameObject& sfx = w.Create("Sfx Slider");
            auto& binder = w.Create("Sliders").AddComponent<SoundSettings>();
            binder.sliderMusic = Ref<Slider>(music.AddComponent<Slider>());
            binder.sliderSfx = Ref<Slider>(sfx.AddComponent<Slider>());
            // The scene builder hands its sliders to the fixture, so both references are empty
            // until the settings scene has been loaded.
            musicSlider = binder.sliderMusic;
            sfxSlider = binder.sliderSfx;
        });
    }

    // The recorded plays of a clip.
    std::vector<RecordingAudioOut::Played> Plays(const std::string& clip) {
        // Returns copies, so a list taken earlier is not changed by later plays or by
        // audio->Clear().
        std::vector<RecordingAudioOut::Played> out;
        for (const auto& p : audio->plays()) {
            if (p.clip == clip) {
                out.push_back(p);
            }
        }
        return out;
    }

    Ref<Slider> musicSlider;
    Ref<Slider> sfxSlider;
};

TEST_F(SoundControllerTest, TheFirstStartStoresTheDefaultsOnceWhicheverSceneOpensFirst) {
    for (const char* first : {"two", "settings"}) {
        SCOPED_TRACE(first);
        preferences().DeleteAll();
        debugLog().Clear();
        // Three loads give three chances to store the defaults, yet the message below is counted
        // once: the first load sets "First Time", and the later ones find it set.
        ASSERT_TRUE(engine.scenes().LoadNow(first));
        ASSERT_TRUE(engine.scenes().LoadNow("one"));
        ASSERT_TRUE(engine.scenes().LoadNow(first));
        EXPECT_EQ(LogCount("first time"), 1);
        EXPECT_EQ(preferences().GetInt("First Time"), 1);
        EXPECT_FLOAT_EQ(preferences().GetFloat("Music Volume"), 0.4f);
        EXPECT_FLOAT_EQ(preferences().GetFloat("Sfx Volume"), 1.0f);
        EXPECT_EQ(preferences().GetInt("Music Status"), 1);
        EXPECT_EQ(preferences().GetInt("Sfx Status"), 1);
        // Kept alive from the first scene; the newcomers gave way.
        Frames(1);
        EXPECT_EQ(Named("Sound Controller"), 1);
        // The controller outlives scene loads, so without this the second pass would begin with
        // the first pass's controller still alive and would not test a first start.
        world().DestroyImmediate(*world().Find("Sound Controller"));  // the game closes
    }
}

TEST_F(SoundControllerTest, TheMusicPlaysOnThroughSceneLoadsOnItsOwnVolume) {
    engine.scenes().LoadNow("one");
    Frames(1);
    engine.scenes().LoadNow("two");
    Frames(1);
    engine.scenes().LoadNow("one");
    Frames(1);
    // Three loads, one play. The default volumes differ, 0.4 for music and 1.0 for effects, so 0.4
    // below also shows that the music uses its own.
    const auto music = Plays("music");
    ASSERT_EQ(music.size(), 1u) << "started once, never restarted";
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(music[0].volume, 0.4f);
    EXPECT_TRUE(SoundController::Live()->audioSourceMusic->isPlaying());
}

TEST_F(SoundControllerTest, TheEffectSliderAtZeroSilencesTheNextEffectAndLeavesTheMusicAlone) {
    engine.scenes().LoadNow("settings");
    Frames(1);
    ASSERT_TRUE(sfxSlider);
    EXPECT_FLOAT_EQ(sfxSlider->value, 1.0f) << "the sliders show the stored volumes";
    EXPECT_FLOAT_EQ(musicSlider->value, 0.4f);
    // No frame runs between moving a slider and the checks, so the new value must be stored and
    // applied within the call.
    sfxSlider->SetValue(0.0f);
    EXPECT_EQ(preferences().GetFloat("Sfx Volume"), 0.0f);
    SoundController& controller = *SoundController::Live();
    EXPECT_FLOAT_EQ(controller.audioSourceMusic->volume, 0.4f);

    musicSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(preferences().GetFloat("Music Volume"), 0.7f);
    EXPECT_FLOAT_EQ(controller.audioSourceMusic->volume, 0.7f);

    engine.scenes().LoadNow("one");
    // Only plays made after the scene change should count. The effect is still sent to the output
    // at zero volume; it is not skipped.
    audio->Clear();
    PlayAudio::Instance().PlayAudioClip(GameSound("click"));
    ASSERT_EQ(Plays("click").size(), 1u);
    EXPECT_EQ(Plays("click")[0].volume, 0.0f);
    EXPECT_FALSE(SoundController::Live()->sliderSfx) << "the screen's sliders went with it";
    SoundController::Live()->SetSfxVolume();  // without its slider: nothing happens
    EXPECT_EQ(preferences().GetFloat("Sfx Volume"), 0.0f);
}

TEST_F(SoundControllerTest, StoredVolumesAndTheMusicSwitchAreLoadedAtTheNextStart) {
    // With "First Time" already set, the start must keep what is stored. Both volumes differ from
    // the defaults, so a start that wrote the defaults again would fail here.
    preferences().SetInt("First Time", 1);
    preferences().SetFloat("Music Volume", 0.25f);
    preferences().SetFloat("Sfx Volume", 0.5f);
    preferences().SetInt("Music Status", 0);
    preferences().SetInt("Sfx Status", 1);
    engine.scenes().LoadNow("settings");
    Frames(1);
    SoundController& controller = *SoundController::Live();
    EXPECT_EQ(LogCount("first time"), 0);
    EXPECT_FLOAT_EQ(musicSlider->value, 0.25f);
    EXPECT_FLOAT_EQ(sfxSlider->value, 0.5f);
    EXPECT_FALSE(controller.MusicOn);
    EXPECT_TRUE(controller.SfxOn);
    EXPECT_TRUE(Plays("music").empty()) << "switched off by a parent";

    // Switching on stores the choice and starts the music within the call, at the stored 0.25.
    controller.SetMusicOn(true);
    EXPECT_EQ(preferences().GetInt("Music Status"), 1);
    ASSERT_EQ(Plays("music").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("music")[0].volume, 0.25f);
    controller.SetMusicOn(false);
    EXPECT_FALSE(controller.audioSourceMusic->isPlaying());
    EXPECT_EQ(preferences().GetInt("Music Status"), 0);
}

TEST_F(SoundControllerTest, ANewcomerGivesWayOrWithItsFlagReplacesTheLiveController) {
    struct Case {
        bool destroyOther;
        const char* survivor;
    };
    for (const Case c : {Case{false, "old"}, Case{true, "new"}}) {
        SCOPED_TRACE(c.survivor);
        // The hook would add a controller of its own to both scenes, and the count below must see
        // only "old" and "new".
        engine.scenes().everyScene = nullptr;
        engine.scenes().Register("first", [](World& w) {
            GameObject& o = w.Create("old");
            o.AddComponent<SoundController>().flagDontDestroy = true;
        });
        // Registered again on the second pass under the same name. The lambda holds its own copy
        // of the case, so it keeps the right flag after the loop variable is gone.
        engine.scenes().Register("second", [c](World& w) {
            w.Create("new").AddComponent<SoundController>().flagDestroyOtherWhenExist =
                c.destroyOther;
        });
        engine.scenes().LoadNow("first");
        engine.scenes().LoadNow("second");
        // Gives the controller that lost a frame to go before the roots are counted.
        Frames(1);
        int controllers = 0;
        for (auto& r : world().roots()) {
            if (r->GetComponent<SoundController>()) {
                ++controllers;
                EXPECT_EQ(r->name, c.survivor);
            }
        }
        EXPECT_EQ(controllers, 1);
        EXPECT_EQ(SoundController::Live()->gameObject().name, c.survivor);
        // Both passes share one world. What survived this one must go, with a frame to do so, or
        // it would meet the next pass's "old" controller.
        for (auto& r : world().roots()) {
            world().Destroy(*r);
        }
        Frames(1);
    }
}

}  // namespace
}  // namespace zalvoria
