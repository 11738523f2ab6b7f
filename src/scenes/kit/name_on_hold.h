#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace zalvoria::kit {

// On a key: held down for half a second, the key says its name aloud ("erase", "check"), and
// letting go then does not press it, so a child can find out what a key does without doing it.
class NameOnHold final : public Behaviour {
public:
    std::string spoken;
    float holdSeconds = 0.5f;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnDisable() override;
    // Whether the press that just ended said the name, so its click is to be let go; asking
    // clears it.
    bool TakeSaid();

private:
    Routine IEHold();
    RoutineId hold_ = 0;
    bool said_ = false;
};

}  // namespace zalvoria::kit
