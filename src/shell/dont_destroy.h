#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"

namespace zalvoria {

// Keeps its object alive across scene loads, and makes sure only one such object lives: a
// scene loaded again brings a new copy, and either the survivor or the newcomer remains.
//
// Rules: the slot is shared by every object carrying the behaviour. A newcomer that finds the
// slot held by a live copy removes itself, or, with `flagDestroyOtherWhenExist`, removes the
// older copy and takes its place. A copy that gives way is hidden at once and removed at the
// frame's removal point, so it never starts or updates.
class DontDestroy final : public Behaviour, public InstanceSlot<DontDestroy> {
public:
    // Authored with the scene.
    bool flagDestroyOtherWhenExist = false;
    bool flagDontDestroy = true;

    void Awake() override;
};

}  // namespace zalvoria
