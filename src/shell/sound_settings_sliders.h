#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

struct Slider;

// Hands a screen's two volume sliders to the live SoundController when the screen starts, so
// the controller kept alive from an earlier scene (and its music) stays, and the sliders drive
// it. Behaviours start after every creation step of their scene, so the controller a scene
// opened first brings along is there by then.
class SoundSettingsSliders final : public Behaviour {
public:
    Ref<Slider> sliderMusic;
    Ref<Slider> sliderSfx;

    void Start() override;
};

}  // namespace zalvoria
