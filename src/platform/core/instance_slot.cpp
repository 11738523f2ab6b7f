/*
 * Collects callbacks that empty the class-wide slots.
 */
#include "platform/core/instance_slot.h"

namespace zalvoria {

namespace {
std::vector<std::function<void()>>& Slots() {
    static std::vector<std::function<void()>> slots;
    return slots;
}
}  // namespace

void RegisterInstanceSlot(std::function<void()> clear) {
    Slots().push_back(std::move(clear));
}

void ClearInstanceSlots() {
    // The callbacks stay listed after the run, since TakeInstanceSlot registers each class only
    // once.
    for (auto& clear : Slots()) {
        clear();
    }
}

}  // namespace zalvoria
