#pragma once

#include <string>

#include "scenes/practice_scene.h"

namespace zalvoria {

class GameObject;
class GameplayController;
class World;

// The set a practice scene plays: the one picked on this practice's level selection (its slot
// still holds it); otherwise the set given on the command line or as text; otherwise the
// operation's first easy set, with that set's own progress. Returns the scene the way back
// goes to.
std::string OpenChosenSet(World& world, const PracticeSceneSettings& settings);

// The practice scene's rewards and ways out: the experience bar and the gem counter with their
// managers, the completion panel's rewards and compliment, the reveal for gems, the back
// button and the back key.
void AddPracticeRewardParts(World& world, GameObject& canvas, GameplayController& controller,
                            const std::string& backScene);

}  // namespace zalvoria
