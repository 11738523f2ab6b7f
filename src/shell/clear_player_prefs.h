#pragma once

#include "platform/core/behaviour.h"

namespace zalvoria {

// Wipes the preference store when its object is first shown, and does nothing after. The
// install id lives outside the store, so the leaderboard account stays; the solved-list files
// are no preferences and stay too.
class ClearPlayerPrefs final : public Behaviour {
public:
    void Awake() override;
};

}  // namespace zalvoria
