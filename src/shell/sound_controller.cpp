/*
 * Settles on one live sound controller and ties the music and effect volumes to preferences,
 * sliders and audio sources. Awake decides which controller stays, Start loads the stored values
 * and applies them, and after that a moved slider goes through FollowSlider to the field, the
 * source and the store. A controller that lost is marked by gaveWay_, so Live and Start pass it
 * over, and loaded_ tells AttachSliders whether there are volumes to show yet.
 */
#include "shell/sound_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {
// These texts are the stored key names, so changing one loses the settings already saved under it.
// OneShotPlayer reads "Sfx Volume" by the same text.
constexpr const char* kFirstTime = "First Time";
constexpr const char* kMusicVolume = "Music Volume";
constexpr const char* kSfxVolume = "Sfx Volume";
constexpr const char* kMusicStatus = "Music Status";
constexpr const char* kSfxStatus = "Sfx Status";

// A slider's value and the matching source's volume, stored under `key`.
void FollowSlider(const Ref<Slider>& slider, const Ref<AudioSource>& source, float& volume,
                  const char* key) {
    // Without a slider nothing is written, so the loaded volume stands.
    if (!slider) {
        return;
    }
    volume = slider->value;
    if (source) {
        source->SetVolume(volume);
    }
    preferences().SetFloat(key, volume);
}

// Sets a slider without telling its listeners: the value is the stored one already.
void ShowOnSlider(const Ref<Slider>& slider, float volume) {
    if (slider) {
        slider->value = volume;
    }
}
}  // namespace

SoundController* SoundController::Live() {
    // The slot may still point at a controller that is detached or has given way, so both are
    // tested.
    return instance && instance->attached() && !instance->gaveWay_ ? instance.get() : nullptr;
}

void SoundController::Awake() {
    World& world = gameObject().world();
    SoundController* other = Live();
    if (other && other != this) {
        // The flag decides who stays: unset, this newcomer goes and the slot is left alone; set,
        // the other one goes and this one takes the slot.
        if (!flagDestroyOtherWhenExist) {
            // Hidden at once, so it never starts and never plays; removed at the next removal
            // point of the frame.
            gaveWay_ = true;
            gameObject().SetActive(false);
            world.Destroy(gameObject());
            return;
        }
        if (other->audioSourceMusic) {
            other->audioSourceMusic->Stop();
        }
        other->gaveWay_ = true;
        other->gameObject().SetActive(false);
        world.Destroy(other->gameObject());
    }
    TakeInstanceSlot();
    if (flagDontDestroy) {
        world.DontDestroyOnLoad(gameObject());
    }
}

void SoundController::Start() {
    if (gaveWay_ || !HasServices()) {
        return;
    }
    PreferenceStore& prefs = preferences();
    // On the first run the authored volumes become the stored ones; on later runs the stored ones
    // replace the fields below.
    if (!prefs.HasKey(kFirstTime)) {
        Log("first time");
        prefs.SetInt(kFirstTime, 1);
        prefs.SetFloat(kMusicVolume, MusicVolume);
        prefs.SetFloat(kSfxVolume, SfxVolume);
        prefs.SetInt(kMusicStatus, 1);
        prefs.SetInt(kSfxStatus, 1);
    }
    MusicVolume = prefs.GetFloat(kMusicVolume);
    SfxVolume = prefs.GetFloat(kSfxVolume);
    // Just the number 1 reads as on.
    MusicOn = prefs.GetInt(kMusicStatus) == 1;
    SfxOn = prefs.GetInt(kSfxStatus) == 1;
    loaded_ = true;

    // The sliders must show the loaded volumes before SetMusicVolume and SetSfxVolume run, because
    // those read the sliders back and store what they find. The other way round, a slider's
    // authored position would overwrite the player's setting.
    ShowOnSlider(sliderMusic, MusicVolume);
    ShowOnSlider(sliderSfx, SfxVolume);
    // Set directly as well, because FollowSlider returns early when there is no slider.
    if (audioSourceMusic) {
        audioSourceMusic->SetVolume(MusicVolume);
    }
    if (audioSourceSfx) {
        audioSourceSfx->SetVolume(SfxVolume);
    }
    SetMusicVolume();
    SetSfxVolume();
    if (flagPlayMusic) {
        ApplyMusicSwitch();
    }
}

void SoundController::SetMusicVolume() {
    FollowSlider(sliderMusic, audioSourceMusic, MusicVolume, kMusicVolume);
}

void SoundController::SetSfxVolume() {
    FollowSlider(sliderSfx, audioSourceSfx, SfxVolume, kSfxVolume);
}

void SoundController::SetMusicOn(bool on) {
    MusicOn = on;
    preferences().SetInt(kMusicStatus, on ? 1 : 0);
    ApplyMusicSwitch();
}

void SoundController::ApplyMusicSwitch() {
    if (!audioSourceMusic) {
        return;
    }
    // Music that is already playing is left alone, so switching on twice does not restart it.
    if (!MusicOn) {
        audioSourceMusic->Stop();
    } else if (!audioSourceMusic->isPlaying()) {
        audioSourceMusic->volume = MusicVolume;
        audioSourceMusic->Play();
    }
}

void SoundController::AttachSliders(Slider* music, Slider* sfx) {
    // Listeners reach whichever controller is live when the slider moves.
    auto bind = [](Slider* slider, void (SoundController::*set)()) {
        if (slider) {
            // The listener captures the member function and not this, so it does not depend on
            // this controller's lifetime. Each call adds another listener, so attaching the same
            // slider twice stores every move twice.
            slider->onValueChanged.push_back([set](float) {
                if (SoundController* live = Live()) {
                    (live->*set)();
                }
            });
        }
    };
    if (music) {
        sliderMusic = Ref<Slider>(music);
        bind(music, &SoundController::SetMusicVolume);
    }
    if (sfx) {
        sliderSfx = Ref<Slider>(sfx);
        bind(sfx, &SoundController::SetSfxVolume);
    }
    // Before the start step the volumes are not loaded yet; the start step shows them then.
    if (loaded_) {
        ShowOnSlider(sliderMusic, MusicVolume);
        ShowOnSlider(sliderSfx, SfxVolume);
    }
}

}  // namespace zalvoria
