#include "scenes/kit/name_on_hold.h"

#include "shell/stage/read_aloud.h"

namespace zalvoria::kit {

void NameOnHold::OnPointerDown(const PointerEvent&) {
    said_ = false;
    if (hold_ != 0) {
        StopCoroutine(hold_);
    }
    hold_ = StartCoroutine(IEHold());
}

void NameOnHold::OnPointerUp(const PointerEvent&) {
    if (hold_ != 0) {
        StopCoroutine(hold_);
        hold_ = 0;
    }
}

void NameOnHold::OnDisable() {
    hold_ = 0;
    said_ = false;
}

bool NameOnHold::TakeSaid() {
    const bool said = said_;
    said_ = false;
    return said;
}

Routine NameOnHold::IEHold() {
    co_await WaitForSeconds{holdSeconds};
    hold_ = 0;
    said_ = true;
    ReadAloud(spoken);
}

}  // namespace zalvoria::kit
