#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"

namespace zalvoria {

// The set's progress store, as far as the practice needs it: the name of the preference key
// that holds the question to open.
//
// A stand-in with that field alone until the solved lists exist.
class LevelSelectionUnlock final : public Behaviour, public InstanceSlot<LevelSelectionUnlock> {
public:
    std::string fileName;
    std::string playerPrefName;

    void Awake() override { TakeInstanceSlot(); }
};

}  // namespace zalvoria
