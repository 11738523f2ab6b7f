#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

struct Slider;
struct TextLabel;

// The sound part of the settings screen: the two volume sliders and the music switch. When the
// screen starts it hands the sliders to the live SoundController (the one kept alive from an
// earlier scene, so its music runs on), and the sliders drive it from then on. Behaviours start
// after every creation step of their scene, so the controller of a scene opened first is there
// by then.
class SoundSettings final : public Behaviour {
public:
    Ref<Slider> sliderMusic;
    Ref<Slider> sliderSfx;
    Ref<TextLabel> textMusicSwitch;  // the switch's caption: "Music: on" / "Music: off"

    void Start() override;
    // Bound to the music switch: a parent turns the music off (or on again), remembered.
    void ToggleMusic();

private:
    void ShowSwitch();
};

}  // namespace zalvoria
