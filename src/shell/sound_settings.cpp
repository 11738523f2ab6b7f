/*
 * Looks the live controller up afresh at each step and keeps no pointer to it; with none live, no
 * slider is attached, a toggle changes nothing and the caption keeps its text.
 */
#include "shell/sound_settings.h"

#include "platform/ui/widgets.h"
#include "shell/sound_controller.h"

namespace zalvoria {

void SoundSettings::Start() {
    if (SoundController* live = SoundController::Live()) {
        live->AttachSliders(sliderMusic ? sliderMusic.get() : nullptr,
                            sliderSfx ? sliderSfx.get() : nullptr);
    }
    ShowSwitch();
}

void SoundSettings::ToggleMusic() {
    if (SoundController* live = SoundController::Live()) {
        live->SetMusicOn(!live->MusicOn);
    }
    // Read back from the controller, so the caption shows the state it holds after the switch.
    ShowSwitch();
}

void SoundSettings::ShowSwitch() {
    const SoundController* live = SoundController::Live();
    if (textMusicSwitch && live) {
        textMusicSwitch->text = live->MusicOn ? "Music: on" : "Music: off";
    }
}

}  // namespace zalvoria
