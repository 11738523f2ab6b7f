#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// The settings' switch for children who want every practice question step by step: the stored
// integer under prefName (1 on, missing or 0 off) that WorkedStepsController reads. A reset of
// progress leaves it, as it leaves the sounds.
class StepByStepSetting final : public Behaviour {
public:
    Ref<TextLabel> textSwitch;  // "Step by step: on" or "Step by step: off"
    std::string prefName = "Step By Step";

    void Start() override;
    void Toggle();
    bool On() const;

private:
    void Show();
};

}  // namespace zalvoria
