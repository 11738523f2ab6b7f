#pragma once

#include "platform/core/behaviour.h"

namespace zalvoria {

// On every enemy figure: its place in its wave, and what happens when it reaches the line at
// the player's side (an object tagged "Destroyer"): its question card goes, it walks over to
// the player and the run ends.
//
// The figure's children 0 to 2 are what it carries (child 2 is the question text); they are
// hidden when it gets through. Whatever comes after them (the monster itself) stays in sight.
class CompetitionMove final : public Behaviour {
public:
    static constexpr const char* kLineTag = "Destroyer";
    // World units per second of the walk to the player.
    static constexpr float kWalkSpeed = 2.0f;

    int id = 0;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace zalvoria
