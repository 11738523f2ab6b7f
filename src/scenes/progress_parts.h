#pragma once

#include "scenes/kit/kit.h"

namespace zalvoria {

class GemManager;
class PlayerExpController;

// The player's progress as every screen shows it, each piece with the manager behind it.

// The experience card: "Level 3", the rank's name, the total beside a star and the bar from
// the level's start to its end. Carries the scene's PlayerExpManager (with the rank ladder)
// unless `withManager` is false (a second view on a screen that already has one).
// Objects: "<name>/Level", "<name>/Rank", "<name>/Total/Value", "<name>/Bar/Fill".
PlayerExpController& MakeExperienceCard(World& world, GameObject* parent, std::string name,
                                        const kit::Box& box, bool withManager = true);

// The gem balance beside a gem, with the scene's GemManager; the counter is what shakes when a
// price is refused. Objects: "<name>/Icon", "<name>/Value".
GemManager& MakeGemCounter(World& world, GameObject* parent, std::string name, const kit::Box& box);

}  // namespace zalvoria
