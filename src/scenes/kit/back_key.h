#pragma once

#include "platform/core/behaviour.h"

namespace zalvoria::kit {

// Lets the back key (Escape, a phone's back button) press the button on its object, while
// that button is shown and clickable.
class BackKey final : public Behaviour {
public:
    void Update() override;
};

}  // namespace zalvoria::kit
