/*
 * Keeps the choice as a stored integer and shows it: Toggle saves the opposite of On, then Show
 * rewrites the label.
 */
#include "practice/step_by_step_setting.h"

#include "platform/engine/services.h"

namespace zalvoria {

void StepByStepSetting::Start() {
    Show();
}

bool StepByStepSetting::On() const {
    // Without services the switch reads as off.
    return HasServices() && preferences().GetInt(prefName) != 0;
}

void StepByStepSetting::Toggle() {
    if (!HasServices()) {
        return;
    }
    preferences().SetInt(prefName, On() ? 0 : 1);
    preferences().Save();
    Show();
}

void StepByStepSetting::Show() {
    if (textSwitch) {
        textSwitch->text = On() ? "Step by step: on" : "Step by step: off";
    }
}

}  // namespace zalvoria
