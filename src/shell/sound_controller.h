#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"

namespace zalvoria {

class AudioSource;
struct Slider;

// The sound settings of the whole game: the music and effect volumes with their sliders, the
// music itself, and the defaults stored at the very first start.
//
// Stored (preference keys): "First Time" (1 once the defaults are stored), "Music Volume" and
// "Sfx Volume" (0 to 1; every effect reads "Sfx Volume" when it starts), "Music Status" and
// "Sfx Status" (1: on).
//
// One controller lives at a time. A newcomer finding a live one gives way (its object is
// removed at once, before it starts) or, with `flagDestroyOtherWhenExist`, removes the other and
// takes over. With `flagDontDestroy` its object survives scene loads, so one controller (and its
// music) carries on through every scene while each scene brings its own copy for the case it
// opens first.
class SoundController final : public Behaviour, public InstanceSlot<SoundController> {
public:
    float MusicVolume = 0.4f;  // stored at the first start, then loaded
    float SfxVolume = 1.0f;
    bool MusicOn = true;
    bool SfxOn = true;
    Ref<Slider> sliderMusic;  // optional
    Ref<Slider> sliderSfx;
    Ref<AudioSource> audioSourceMusic;  // the music player; optional
    Ref<AudioSource> audioSourceSfx;    // a scene-level effect source; optional
    bool flagDestroyOtherWhenExist = false;
    bool flagDontDestroy = false;
    // The music source starts at the start step, while the music is on.
    bool flagPlayMusic = false;

    void Awake() override;
    // First start: "first time" in the debug log and the defaults stored. Then the volumes and
    // switches are loaded and handed to the sliders and sources.
    void Start() override;

    // Bound to the sliders: the slider's value becomes the source's volume and is stored. Each
    // does nothing without its slider.
    void SetMusicVolume();
    void SetSfxVolume();

    // Switches the music on or off and remembers it ("Music Status"), for the parent's switch
    // on the settings screen.
    void SetMusicOn(bool on);

    // Gives a kept-alive controller the sliders of the screen that shows them: the sliders get
    // the volumes, and moving them sets the volumes through the live controller. A slider left
    // null is not touched.
    void AttachSliders(Slider* music, Slider* sfx);

    // The live controller; nullptr when none is there.
    static SoundController* Live();

private:
    void ApplyMusicSwitch();
    bool gaveWay_ = false;
    bool loaded_ = false;
};

}  // namespace zalvoria
