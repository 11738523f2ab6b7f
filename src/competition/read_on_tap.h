#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace zalvoria {

// On a figure that carries a sum: a touch reads the sum aloud (at the touch, not the release,
// as the figure keeps moving).
class ReadOnTap final : public Behaviour {
public:
    std::string spoken;

    void OnPointerDown(const PointerEvent&) override;
};

}  // namespace zalvoria
