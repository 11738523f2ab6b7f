/*
 * Passes on whichever sliders are set, null for a missing one, and does nothing when no controller
 * is live.
 */
#include "shell/sound_settings_sliders.h"

#include "platform/ui/widgets.h"
#include "shell/sound_controller.h"

namespace zalvoria {

void SoundSettingsSliders::Start() {
    if (SoundController* live = SoundController::Live()) {
        live->AttachSliders(sliderMusic ? sliderMusic.get() : nullptr,
                            sliderSfx ? sliderSfx.get() : nullptr);
    }
}

}  // namespace zalvoria
