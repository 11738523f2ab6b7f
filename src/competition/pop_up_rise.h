#pragma once

#include "platform/core/behaviour.h"

namespace zalvoria {

// Plays its object's "rise" animation as soon as the object is made: how a score pop-up floats
// up and fades during its short life.
class PopUpRise final : public Behaviour {
public:
    void Start() override;
};

}  // namespace zalvoria
